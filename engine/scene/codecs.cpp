/*
 * Turns JSON content into typed field values and duplicates such values when objects are cloned.
 * The codec helpers check and convert, throwing a ContentError that says what was expected and
 * what was found; failAt puts an index or key in front, so an error from nested data carries its
 * path. References go through the LoadContext, which finds the object and hands it to a callback.
 * Copies of references go through the CloneContext, which decides whether they point at the
 * original or its copy. Bound calls combine both: a target is resolved, a method found on it, and
 * the argument read to suit that method.
 */
#include "engine/scene/codecs.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace codec {

// Describes a value for an error message. Scalars show their text, as in "a number (3.5)", while
// arrays give just their length and objects just their kind, so large content does not flood the
// message.
std::string describe(const Json& j) {
    std::string kind;
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: kind = "a boolean"; break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: kind = "an integer"; break;
        case Json::value_t::number_float: kind = "a number"; break;
        case Json::value_t::string: kind = "a string"; break;
        case Json::value_t::array: return "an array of " + std::to_string(j.size());
        case Json::value_t::object: return "an object";
        default: return "an unreadable value";
    }
    std::string text = j.dump();
    // Keeps 37 characters plus three dots, so the shortened text is 40 long.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return kind + " (" + text + ")";
}

void fail(const std::string& problem) { throw ContentError(problem); }

void expected(const std::string& what, const Json& got) { fail("expected " + what + ", got " + describe(got)); }

// Builds a list such as "Low=0, High=1" for messages that name the valid choices.
std::string enumNames(const EnumInfo& info) {
    std::string out;
    for (auto& [name, value] : info.values) {
        if (!out.empty()) out += ", ";
        out += name + "=" + std::to_string(value);
    }
    return out;
}

// Json also counts NaN and infinity as numbers, so finiteness is checked separately and both are
// refused.
double number(const Json& j, const char* what) {
    if (!j.is_number()) expected(what, j);
    double v = j.get<double>();
    if (!std::isfinite(v)) expected(what, j);
    return v;
}

float toFloat(const Json& j) {
    double v = number(j);
    // Checked before the cast, because converting a double beyond float's range is undefined. 1e39
    // is a finite double but fails here, the largest float being about 3.4e38.
    if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) fail("number out of range: " + j.dump());
    return static_cast<float>(v);
}

// Reads a whole number in any of the three ways Json stores one and range-checks it before
// narrowing. The body lives in this source file, so other files can use just the types
// instantiated below; a new integer type needs a line there.
template <class I>
I toInteger(const Json& j) {
    using Limits = std::numeric_limits<I>;
    // Must come before the is_number_integer test, which is also true for unsigned values: 2^63
    // read as a signed 64-bit integer would turn negative.
    if (j.is_number_unsigned()) {
        std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) fail("integer out of range: " + j.dump());
        return static_cast<I>(u);
    }
    if (j.is_number_integer()) {
        std::int64_t s = j.get<std::int64_t>();
        bool inRange;
        // For an unsigned target the sign is tested first; otherwise -1 cast to 64-bit unsigned
        // would become a huge value instead of a plain negative.
        if constexpr (std::is_unsigned_v<I>)
            inRange = s >= 0 && static_cast<std::uint64_t>(s) <= static_cast<std::uint64_t>(Limits::max());
        else
            inRange = s >= static_cast<std::int64_t>(Limits::min()) && s <= static_cast<std::int64_t>(Limits::max());
        if (!inRange) fail("integer out of range: " + j.dump());
        return static_cast<I>(s);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // A float without a fraction is accepted, so 3.0 reads as 3, while 3.5 falls through to
        // the "expected an integer" error.
        if (std::isfinite(d) && std::trunc(d) == d) {
            // Bounds as exact powers of two, so the comparison itself cannot round.
            double low = std::is_unsigned_v<I> ? 0.0 : static_cast<double>(Limits::min());
            // The upper bound is exclusive. For a 32-bit int the range is -2^31 up to but not
            // including 2^31. For 64-bit unsigned the maximum already rounds to 2^64 as a double,
            // and adding 1.0 leaves it there.
            double high = std::is_unsigned_v<I> ? static_cast<double>(Limits::max()) + 1.0 : -low;
            if (d >= low && d < high) return static_cast<I>(d);
            fail("integer out of range: " + j.dump());
        }
    }
    expected("an integer", j);
}

// Every standard integer type a field may have (the fixed-width ones are among them).
template char toInteger<char>(const Json&);
template signed char toInteger<signed char>(const Json&);
template unsigned char toInteger<unsigned char>(const Json&);
template wchar_t toInteger<wchar_t>(const Json&);
template char8_t toInteger<char8_t>(const Json&);
template char16_t toInteger<char16_t>(const Json&);
template char32_t toInteger<char32_t>(const Json&);
template short toInteger<short>(const Json&);
template unsigned short toInteger<unsigned short>(const Json&);
template int toInteger<int>(const Json&);
template unsigned toInteger<unsigned>(const Json&);
template long toInteger<long>(const Json&);
template unsigned long toInteger<unsigned long>(const Json&);
template long long toInteger<long long>(const Json&);
template unsigned long long toInteger<unsigned long long>(const Json&);

std::int32_t toInt32(const Json& j) { return toInteger<std::int32_t>(j); }

// Fills out with exactly n numbers; out must have room for them. A shorter or longer array is an
// error, not padded or cut. On failure, elements before the bad one have already been written.
void floats(const Json& j, const char* what, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) expected(what, j);
    for (std::size_t i = 0; i < n; ++i) {
        // Tested here, ahead of toFloat, so that the message shows the whole expected shape, such
        // as [x, y], and not just "a number".
        if (!j[i].is_number()) expected(what, j);
        out[i] = toFloat(j[i]);
    }
}

// Throws a ContentError again, so an outer level can add its own prefix. Two levels give, for
// example, "[1]: arg: expected an integer, got a string ("x")".
void failAt(std::size_t index, const ContentError& e) { fail("[" + std::to_string(index) + "]: " + e.what()); }

void failAt(const char* key, const ContentError& e) { fail(std::string(key) + ": " + e.what()); }

// Used inside error messages, so an unregistered type gives a placeholder instead of a second
// failure.
std::string typeLabel(Engine& engine, const std::type_info& type) {
    if (const ComponentType* t = engine.types().find(std::type_index(type))) return t->name;
    return "(unregistered component type)";
}

// Lists the live components by registered name, so a failed lookup can show what the object does
// have. An object without live components gives "none".
std::string componentNames(Engine& engine, const GameObject& object) {
    std::string out;
    for (auto& c : object.components()) {
        if (!c->alive()) continue;
        if (!out.empty()) out += ", ";
        std::string_view n = engine.types().nameOf(*c);
        out += n.empty() ? std::string("(unregistered)") : std::string(n);
    }
    return out.empty() ? "none" : out;
}

// Accepts a name or a number. A name needs the enumeration's registration to be translated. A
// number is accepted without one, but once info is present it has to be one of the registered
// values.
std::int32_t readEnum(const Json& j, const EnumInfo* info) {
    if (j.is_string()) {
        if (!info)
            fail("enumeration is not registered, so the name \"" + j.get<std::string>() +
                 "\" cannot be read; use its number");
        const int* value = info->valueOf(j.get_ref<const std::string&>());
        if (!value)
            fail("unknown " + info->name + " value \"" + j.get<std::string>() + "\" (valid: " + enumNames(*info) + ")");
        return *value;
    }
    if (!j.is_number()) expected(info ? "a name of " + info->name + " or its number" : std::string("a number"), j);
    std::int32_t n = toInt32(j);
    if (info && !info->nameOf(n))
        fail(std::to_string(n) + " is not a value of " + info->name + " (valid: " + enumNames(*info) + ")");
    return n;
}

// Reads a list of any element type through the resize and readAt callbacks. The list is sized
// first, so that readAt has an element to write at index i. If element 2 fails, elements 0 and 1
// keep their new values and the list keeps its new size. null means an empty list.
void readList(const Json& j, void* list, ResizeFn resize, ReadAtFn readAt, LoadContext& ctx) {
    if (j.is_null()) {
        resize(list, 0);
        return;
    }
    if (!j.is_array()) expected("an array", j);
    resize(list, j.size());
    for (std::size_t i = 0; i < j.size(); ++i) at(i, [&] { readAt(list, i, j[i], ctx); });
}

// The size is fixed by the field, so null is refused here, unlike in readList.
void readFixedList(const Json& j, std::size_t size, void* list, ReadAtFn readAt, LoadContext& ctx) {
    if (!j.is_array() || j.size() != size) expected("an array of " + std::to_string(size), j);
    for (std::size_t i = 0; i < size; ++i) at(i, [&] { readAt(list, i, j[i], ctx); });
}

// Works on any component reference type: cast returns null for a component that does not match,
// and assign stores the chosen pointer in ref. null in the content assigns nothing and leaves ref
// as it was.
void readComponentRef(const Json& j, LoadContext& ctx, const std::type_info& type, CastFn cast, AssignFn assign,
                      void* ref) {
    if (j.is_null()) return;
    if (!j.is_string() && !j.is_object()) expected("null, an object path or {\"path\", \"index\"}", j);
    Engine& engine = ctx.engine();
    // The callback captures no local variable of this function by reference, but ref has to be
    // alive when it runs.
    ctx.resolveObject(j, [&engine, &type, cast, assign, ref](GameObject& object, int index) {
        std::vector<void*> found;
        // The index counts live matching components, not positions on the object. With matches at
        // positions 0 and 2, index 1 picks the one at position 2.
        for (auto& c : object.components())
            if (void* t = cast(*c); t && c->alive()) found.push_back(t);
        if (found.empty())
            fail(object.path() + " has no " + typeLabel(engine, type) +
                 " (its components: " + componentNames(engine, object) + ")");
        if (index < 0 || static_cast<std::size_t>(index) >= found.size())
            fail(object.path() + " has " + std::to_string(found.size()) + " " + typeLabel(engine, type) + ", index " +
                 std::to_string(index) + " is out of range");
        assign(ref, found[static_cast<std::size_t>(index)]);
    });
}

}  // namespace codec

namespace {

// Value of one hexadecimal digit in either case, or -1 for another character, which the colour
// reader turns into an error.
int hex(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

std::string kindName(const MethodInfo& m) {
    switch (m.arg) {
        case ArgKind::Bool: return "true or false";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Enum: return m.enumName.empty() ? "an enumeration number" : "a name of " + m.enumName;
        case ArgKind::None: break;
    }
    return "nothing";
}

// Converts the JSON argument according to the kind the method declares. An enumeration argument
// ends up as an int, whether written as a name or a number; a method without an argument gives an
// empty CallArg.
CallArg readArg(const MethodInfo& m, const Json& a, TypeRegistry& types) {
    switch (m.arg) {
        case ArgKind::Bool:
            if (!a.is_boolean()) codec::expected("true or false", a);
            return a.get<bool>();
        case ArgKind::Int: return static_cast<int>(codec::toInt32(a));
        case ArgKind::Float: return codec::toFloat(a);
        case ArgKind::String:
            if (!a.is_string()) codec::expected("a string", a);
            return a.get<std::string>();
        case ArgKind::Enum: {
            // Without a registered enumeration a number still passes unchecked, but a name cannot
            // be translated and fails.
            const EnumInfo* info = m.enumName.empty() ? nullptr : types.findEnum(m.enumName);
            if (a.is_string()) {
                if (!info) codec::fail("the enumeration of " + m.name + " is not registered; use its number");
                const int* v = info->valueOf(a.get_ref<const std::string&>());
                if (!v)
                    codec::fail("unknown " + info->name + " value \"" + a.get<std::string>() +
                                "\" (valid: " + codec::enumNames(*info) + ")");
                return *v;
            }
            std::int32_t n = codec::toInt32(a);
            if (info && !info->nameOf(n))
                codec::fail(std::to_string(n) + " is not a value of " + info->name +
                            " (valid: " + codec::enumNames(*info) + ")");
            return static_cast<int>(n);
        }
        case ArgKind::None: break;
    }
    return {};
}

// Reads one bound call. Shape and key names are checked first, then the target is resolved to a
// component and method, and the argument comes last because its expected type is known just from
// the method found.
BoundCall readCall(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::expected("a bound call {\"target\", \"method\", ...}", j);
    for (auto& [key, value] : j.items()) {
        (void)value;
        // An unknown key is an error, so a misspelt "dynamc" is reported instead of leaving the
        // call silently non-dynamic.
        if (key != "target" && key != "component" && key != "method" && key != "arg" && key != "dynamic")
            codec::fail("unknown key \"" + key + "\" in a bound call (valid: target, component, method, arg, dynamic)");
    }
    auto target = j.find("target");
    if (target == j.end() || !target->is_string()) codec::fail("a bound call needs \"target\": an object path");
    auto method = j.find("method");
    if (method == j.end() || !method->is_string()) codec::fail("a bound call needs \"method\": an operation name");
    const std::string& methodName = method->get_ref<const std::string&>();
    bool dynamic = false;
    if (auto d = j.find("dynamic"); d != j.end()) {
        if (!d->is_boolean()) codec::fail("\"dynamic\" must be true or false");
        dynamic = d->get<bool>();
    }

    TypeRegistry& types = ctx.engine().types();
    const ComponentType* wanted = nullptr;
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) codec::fail("\"component\" must be a registered type name");
        wanted = types.find(c->get_ref<const std::string&>());
        if (!wanted) codec::fail("unknown component type \"" + c->get<std::string>() + "\"");
    }

    BoundCall call;
    call.dynamicArg = dynamic;
    // The callback fills call through a reference and call.method is dereferenced below, so it has
    // to run before resolveObject returns.
    ctx.resolveObject(*target, [&](GameObject& object, int) {
        for (auto& comp : object.components()) {
            if (!comp->alive()) continue;
            const ComponentType* type = types.typeOf(*comp);
            if (!type) continue;
            // With "component" given, the first live instance of that type is taken, whether or
            // not it has the method. Without it, the first live component whose type has the
            // method wins, so component order decides when several offer it.
            if (wanted ? wanted->isInstance(*comp) : type->findMethod(methodName) != nullptr) {
                call.target = Ref<Component>(comp.get());
                // Looked up on the component's own type, not on the named one, so operations found
                // there can be bound through a base type's name. It may be null when "component"
                // was given, which is reported below.
                call.method = type->findMethod(methodName);
                break;
            }
        }
        if (!call.target) {
            if (wanted) codec::fail(object.path() + " has no " + wanted->name);
            codec::fail("no component on " + object.path() + " has an operation \"" + methodName +
                        "\" (its components: " + codec::componentNames(ctx.engine(), object) + ")");
        }
        if (!call.method)
            codec::fail(std::string(types.nameOf(*call.target.get())) + " has no operation \"" + methodName + "\"");
    });

    auto arg = j.find("arg");
    const MethodInfo& m = *call.method;
    // Here an "arg" key is an error even when its value is null, since its presence is what
    // counts.
    if (m.arg == ArgKind::None) {
        if (arg != j.end()) codec::fail(m.name + " takes no argument");
        if (dynamic) codec::fail(m.name + " takes no argument, so it cannot take the invoker's value");
        return call;
    }
    // A dynamic call may leave out "arg", and call.arg then stays empty. If it gives both, the
    // stored argument is what invoke passes when no value is supplied.
    if (arg == j.end()) {
        if (!dynamic) codec::fail(m.name + " needs an argument (" + kindName(m) + ")");
        return call;
    }
    codec::at("arg", [&] { call.arg = readArg(m, *arg, types); });
    return call;
}

}  // namespace

void FieldCodec<bool>::read(bool& v, const Json& j, LoadContext&) {
    // 0 and 1 are not taken as booleans.
    if (!j.is_boolean()) codec::expected("true or false", j);
    v = j.get<bool>();
}
void FieldCodec<bool>::copy(const bool& src, bool& dst, CloneContext&) { dst = src; }

void FieldCodec<float>::read(float& v, const Json& j, LoadContext&) { v = codec::toFloat(j); }
void FieldCodec<float>::copy(const float& src, float& dst, CloneContext&) { dst = src; }

// Unlike float, a double needs no range check beyond being finite.
void FieldCodec<double>::read(double& v, const Json& j, LoadContext&) { v = codec::number(j); }
void FieldCodec<double>::copy(const double& src, double& dst, CloneContext&) { dst = src; }

void FieldCodec<std::string>::read(std::string& v, const Json& j, LoadContext&) {
    if (!j.is_string()) codec::expected("a string", j);
    v = j.get<std::string>();
}
void FieldCodec<std::string>::copy(const std::string& src, std::string& dst, CloneContext&) { dst = src; }

void FieldCodec<Json>::read(Json& v, const Json& j, LoadContext&) { v = j; }
void FieldCodec<Json>::copy(const Json& src, Json& dst, CloneContext&) { dst = src; }

void FieldCodec<Vec2>::read(Vec2& v, const Json& j, LoadContext&) {
    // Read into a temporary array first, so a bad element leaves v unchanged. The other vector
    // readers work the same way.
    auto a = codec::floats<2>(j, "[x, y]");
    v = Vec2(a[0], a[1]);
}
void FieldCodec<Vec2>::copy(const Vec2& src, Vec2& dst, CloneContext&) { dst = src; }

void FieldCodec<Vec3>::read(Vec3& v, const Json& j, LoadContext&) {
    auto a = codec::floats<3>(j, "[x, y, z]");
    v = Vec3(a[0], a[1], a[2]);
}
void FieldCodec<Vec3>::copy(const Vec3& src, Vec3& dst, CloneContext&) { dst = src; }

void FieldCodec<Vec4>::read(Vec4& v, const Json& j, LoadContext&) {
    auto a = codec::floats<4>(j, "[x, y, z, w]");
    v = Vec4(a[0], a[1], a[2], a[3]);
}
void FieldCodec<Vec4>::copy(const Vec4& src, Vec4& dst, CloneContext&) { dst = src; }

// Accepts three forms: one number is degrees about z, an array of three is Euler degrees, and an
// object holds the quaternion's own components.
void FieldCodec<Quat>::read(Quat& v, const Json& j, LoadContext&) {
    if (j.is_number()) {
        v = rotationZ(codec::toFloat(j));
    } else if (j.is_array()) {
        auto a = codec::floats<3>(j, "degrees, [x, y, z] Euler degrees or {\"x\", \"y\", \"z\", \"w\"}");
        // glm builds a quaternion from Euler angles in radians, while the content holds degrees.
        v = Quat(glm::radians(Vec3(a[0], a[1], a[2])));
    } else if (j.is_object()) {
        float c[4] = {};
        const char* keys[4] = {"x", "y", "z", "w"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) codec::fail(std::string("quaternion lacks \"") + keys[i] + "\"");
            codec::at(keys[i], [&] { c[i] = codec::toFloat(*it); });
        }
        // The four keys were found above, so a different count means there is an extra one.
        if (j.size() != 4) codec::fail("a quaternion has only the keys x, y, z, w");
        // The constructor takes w first, while c is stored as x, y, z, w.
        Quat q(c[3], c[0], c[1], c[2]);
        float len = glm::length(q);
        // Dividing by a length near zero would give no usable rotation. Other lengths are
        // normalised: x, y, z = 0 with w = 2 has length 2 and becomes w = 1.
        if (!(len > 1e-6f)) codec::fail("quaternion of zero length");
        v = q / len;
    } else {
        codec::expected("degrees, [x, y, z] Euler degrees or {\"x\", \"y\", \"z\", \"w\"}", j);
    }
}
void FieldCodec<Quat>::copy(const Quat& src, Quat& dst, CloneContext&) { dst = src; }

void FieldCodec<Color>::read(Color& v, const Json& j, LoadContext&) {
    constexpr const char* what = "[r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\"";
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') codec::expected(what, j);
        // Starts at 1, so a colour written without alpha is opaque.
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Takes two digits per channel after the '#': a string of 7 characters gives i = 0 to 2,
        // one of 9 gives i = 0 to 3. "#FF8000" becomes 1, 128/255 (about 0.502), 0 and alpha 1.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
            if (hi < 0 || lo < 0) codec::expected(what, j);
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = Color{c[0], c[1], c[2], c[3]};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) codec::expected(what, j);
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) codec::expected(what, j);
        double x = j[i].get<double>();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(x >= 0.0 && x <= 1.0)) codec::fail("colour component " + j[i].dump() + " is outside 0..1");
        c[i] = static_cast<float>(x);
    }
    v = Color{c[0], c[1], c[2], c[3]};
}
void FieldCodec<Color>::copy(const Color& src, Color& dst, CloneContext&) { dst = src; }

void FieldCodec<Rect>::read(Rect& v, const Json& j, LoadContext&) {
    if (j.is_object()) {
        // Filled apart from v, so a missing or bad key leaves the field with its old value.
        Rect r;
        float* dst[4] = {&r.x, &r.y, &r.width, &r.height};
        const char* keys[4] = {"x", "y", "width", "height"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) codec::fail(std::string("rectangle lacks \"") + keys[i] + "\"");
            codec::at(keys[i], [&] { *dst[i] = codec::toFloat(*it); });
        }
        if (j.size() != 4) codec::fail("a rectangle has only the keys x, y, width, height");
        v = r;
        return;
    }
    auto a = codec::floats<4>(j, "[x, y, width, height]");
    v = Rect{a[0], a[1], a[2], a[3]};
}
void FieldCodec<Rect>::copy(const Rect& src, Rect& dst, CloneContext&) { dst = src; }

void FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& v, const Json& j, LoadContext& ctx) {
    // Cleared before anything can fail, so null or a bad path leaves an empty reference, not the
    // previous one.
    v.reset();
    if (j.is_null()) return;
    if (!j.is_string()) codec::expected("null or an object path", j);
    ctx.resolveObject(j, [&v](GameObject& object, int) { v = Ref<GameObject>(&object); });
}
void FieldCodec<Ref<GameObject>>::copy(const Ref<GameObject>& src, Ref<GameObject>& dst, CloneContext& ctx) {
    // An empty or expired source gives an empty copy without asking the context.
    GameObject* o = src.get();
    dst = Ref<GameObject>(o ? ctx.mapObject(o) : nullptr);
}

void FieldCodec<ActionList>::read(ActionList& list, const Json& j, LoadContext& ctx) {
    // The new calls replace the old ones. If entry 2 is bad, the list is left with entries 0 and
    // 1.
    list.clear();
    if (j.is_null()) return;
    if (!j.is_array()) codec::expected("an array of bound calls", j);
    for (std::size_t i = 0; i < j.size(); ++i) codec::at(i, [&] { list.add(readCall(j[i], ctx)); });
}
void FieldCodec<ActionList>::copy(const ActionList& src, ActionList& dst, CloneContext& ctx) {
    // Clearing dst comes first, so src and dst must be different lists.
    dst.clear();
    for (const BoundCall& call : src.calls()) {
        BoundCall c = call;
        Component* target = call.target.get();
        // Method, argument and dynamic flag are carried over unchanged; just the target is
        // redirected. A call whose target is gone is kept with an empty target, so the number and
        // order of calls stay the same, and invoke skips it.
        c.target = Ref<Component>(target ? ctx.mapComponent(target) : nullptr);
        dst.add(std::move(c));
    }
}

}  // namespace engine
