// Field codecs for the engine's value and reference types: how a registered field is
// read from a scene file and copied when an object is instantiated. Header-only so
// that every module can register fields of these types; asset types (sprites, atlases,
// clips) have their codecs beside the asset code and follow the same pattern.
//
// Reading throws ContentError with a short problem text; the loader adds the file,
// object path, component type and field name. Copying never throws for these types:
// references into the copied subtree are redirected through the CloneContext.
//
// Depends on the registry (FieldCodec, LoadContext, CloneContext), the core's value
// types and scene tree, and the engine (for the type registry behind action lists).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/action_list.h"
#include "engine/scene/registry.h"

namespace engine {

namespace codec {

// "a string (\"abc\")", "an array", ... for messages about what was found instead.
inline std::string describe(const Json& j) {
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
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return kind + " (" + text + ")";
}

[[noreturn]] inline void fail(const std::string& problem) { throw ContentError(problem); }

[[noreturn]] inline void expected(const std::string& what, const Json& got) {
    fail("expected " + what + ", got " + describe(got));
}

// "Key_Oven=0, Key_Door=1" for messages about an unknown value.
inline std::string enumNames(const EnumInfo& info) {
    std::string out;
    for (auto& [name, value] : info.values) {
        if (!out.empty()) out += ", ";
        out += name + "=" + std::to_string(value);
    }
    return out;
}

inline double number(const Json& j, const char* what = "a number") {
    if (!j.is_number()) expected(what, j);
    double v = j.get<double>();
    if (!std::isfinite(v)) expected(what, j);
    return v;
}

inline float toFloat(const Json& j) {
    double v = number(j);
    if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) fail("number out of range: " + j.dump());
    return static_cast<float>(v);
}

// Any integer type, range-checked. 3.0 counts as an integer (written by a tool that
// knows only doubles); 3.5 does not.
template <class I>
I toInteger(const Json& j) {
    using Limits = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
        std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) fail("integer out of range: " + j.dump());
        return static_cast<I>(u);
    }
    if (j.is_number_integer()) {
        std::int64_t s = j.get<std::int64_t>();
        bool inRange;
        if constexpr (std::is_unsigned_v<I>)
            inRange = s >= 0 && static_cast<std::uint64_t>(s) <= static_cast<std::uint64_t>(Limits::max());
        else
            inRange = s >= static_cast<std::int64_t>(Limits::min()) && s <= static_cast<std::int64_t>(Limits::max());
        if (!inRange) fail("integer out of range: " + j.dump());
        return static_cast<I>(s);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d) {
            // Bounds as exact powers of two, so the comparison itself cannot round.
            double low = std::is_unsigned_v<I> ? 0.0 : static_cast<double>(Limits::min());
            double high = std::is_unsigned_v<I> ? static_cast<double>(Limits::max()) + 1.0 : -low;
            if (d >= low && d < high) return static_cast<I>(d);
            fail("integer out of range: " + j.dump());
        }
    }
    expected("an integer", j);
}

inline std::int32_t toInt32(const Json& j) { return toInteger<std::int32_t>(j); }

// A fixed-size array of numbers, as in [x, y, z].
template <std::size_t N>
std::array<float, N> floats(const Json& j, const char* what) {
    if (!j.is_array() || j.size() != N) expected(what, j);
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        if (!j[i].is_number()) expected(what, j);
        out[i] = toFloat(j[i]);
    }
    return out;
}

// Runs `f`, prefixing the problem with an element position ("[2]: ...").
template <class F>
void at(std::size_t index, F&& f) {
    try {
        f();
    } catch (const ContentError& e) {
        fail("[" + std::to_string(index) + "]: " + e.what());
    }
}

template <class F>
void at(const char* key, F&& f) {
    try {
        f();
    } catch (const ContentError& e) {
        fail(std::string(key) + ": " + e.what());
    }
}

// The registered name of a component type for messages.
template <class T>
std::string typeLabel(Engine& engine) {
    if (const ComponentType* t = engine.types().template find<T>()) return t->name;
    return "(unregistered component type)";
}

inline std::string componentNames(Engine& engine, const GameObject& object) {
    std::string out;
    for (auto& c : object.components()) {
        if (!c->alive()) continue;
        if (!out.empty()) out += ", ";
        std::string_view n = engine.types().nameOf(*c);
        out += n.empty() ? std::string("(unregistered)") : std::string(n);
    }
    return out.empty() ? "none" : out;
}

}  // namespace codec

// Plain values: the copy is the value.
template <class F>
struct ValueCodec {
    static void copy(const F& src, F& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : ValueCodec<bool> {
    static void read(bool& v, const Json& j, LoadContext&) {
        if (!j.is_boolean()) codec::expected("true or false", j);
        v = j.get<bool>();
    }
};

// Every integer type but bool: a JSON integer within the type's range.
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> : ValueCodec<I> {
    static void read(I& v, const Json& j, LoadContext&) { v = codec::toInteger<I>(j); }
};

template <>
struct FieldCodec<float> : ValueCodec<float> {
    static void read(float& v, const Json& j, LoadContext&) { v = codec::toFloat(j); }
};

template <>
struct FieldCodec<double> : ValueCodec<double> {
    static void read(double& v, const Json& j, LoadContext&) { v = codec::number(j); }
};

template <>
struct FieldCodec<std::string> : ValueCodec<std::string> {
    static void read(std::string& v, const Json& j, LoadContext&) {
        if (!j.is_string()) codec::expected("a string", j);
        v = j.get<std::string>();
    }
};

// Raw JSON, for components that interpret a value themselves.
template <>
struct FieldCodec<Json> : ValueCodec<Json> {
    static void read(Json& v, const Json& j, LoadContext&) { v = j; }
};

// An enumeration: a registered value name ("Key_Oven") or its number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCodec<E> {
    static void read(E& v, const Json& j, LoadContext&) {
        const EnumInfo* info = EnumRegistration<E>::info;
        if (j.is_string()) {
            if (!info) codec::fail("enumeration is not registered, so the name \"" + j.get<std::string>() +
                                   "\" cannot be read; use its number");
            const int* value = info->valueOf(j.get_ref<const std::string&>());
            if (!value) codec::fail("unknown " + info->name + " value \"" + j.get<std::string>() + "\" (valid: " +
                                    codec::enumNames(*info) + ")");
            v = static_cast<E>(*value);
            return;
        }
        if (!j.is_number()) codec::expected(info ? "a name of " + info->name + " or its number" : std::string("a number"), j);
        std::int32_t n = codec::toInt32(j);
        if (info && !info->nameOf(n))
            codec::fail(std::to_string(n) + " is not a value of " + info->name + " (valid: " + codec::enumNames(*info) + ")");
        v = static_cast<E>(n);
    }
};

template <>
struct FieldCodec<Vec2> : ValueCodec<Vec2> {
    static void read(Vec2& v, const Json& j, LoadContext&) {
        auto a = codec::floats<2>(j, "[x, y]");
        v = Vec2(a[0], a[1]);
    }
};

template <>
struct FieldCodec<Vec3> : ValueCodec<Vec3> {
    static void read(Vec3& v, const Json& j, LoadContext&) {
        auto a = codec::floats<3>(j, "[x, y, z]");
        v = Vec3(a[0], a[1], a[2]);
    }
};

template <>
struct FieldCodec<Vec4> : ValueCodec<Vec4> {
    static void read(Vec4& v, const Json& j, LoadContext&) {
        auto a = codec::floats<4>(j, "[x, y, z, w]");
        v = Vec4(a[0], a[1], a[2], a[3]);
    }
};

// A rotation: degrees about z (the usual case in 2D), [x, y, z] Euler degrees (applied
// about x, then y, then z), or a quaternion {"x", "y", "z", "w"} (normalised).
template <>
struct FieldCodec<Quat> : ValueCodec<Quat> {
    static void read(Quat& v, const Json& j, LoadContext&) {
        if (j.is_number()) {
            v = rotationZ(codec::toFloat(j));
        } else if (j.is_array()) {
            auto a = codec::floats<3>(j, "degrees, [x, y, z] Euler degrees or {\"x\", \"y\", \"z\", \"w\"}");
            v = Quat(glm::radians(Vec3(a[0], a[1], a[2])));
        } else if (j.is_object()) {
            float c[4] = {};
            const char* keys[4] = {"x", "y", "z", "w"};
            for (int i = 0; i < 4; ++i) {
                auto it = j.find(keys[i]);
                if (it == j.end()) codec::fail(std::string("quaternion lacks \"") + keys[i] + "\"");
                codec::at(keys[i], [&] { c[i] = codec::toFloat(*it); });
            }
            if (j.size() != 4) codec::fail("a quaternion has only the keys x, y, z, w");
            Quat q(c[3], c[0], c[1], c[2]);
            float len = glm::length(q);
            if (!(len > 1e-6f)) codec::fail("quaternion of zero length");
            v = q / len;
        } else {
            codec::expected("degrees, [x, y, z] Euler degrees or {\"x\", \"y\", \"z\", \"w\"}", j);
        }
    }
};

// A colour: [r, g, b] or [r, g, b, a] in 0..1 (alpha defaults to 1), or "#RRGGBB" /
// "#RRGGBBAA".
template <>
struct FieldCodec<Color> : ValueCodec<Color> {
    static void read(Color& v, const Json& j, LoadContext&) {
        constexpr const char* what = "[r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\"";
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') codec::expected(what, j);
            float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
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
            if (!(x >= 0.0 && x <= 1.0)) codec::fail("colour component " + j[i].dump() + " is outside 0..1");
            c[i] = static_cast<float>(x);
        }
        v = Color{c[0], c[1], c[2], c[3]};
    }

    static int hex(char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    }
};

// A rectangle: [x, y, width, height] or {"x", "y", "width", "height"}.
template <>
struct FieldCodec<Rect> : ValueCodec<Rect> {
    static void read(Rect& v, const Json& j, LoadContext&) {
        if (j.is_object()) {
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
};

// A list: a JSON array of element values; null is the empty list.
template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    static void read(std::vector<T, A>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_array()) codec::expected("an array", j);
        // Sized before any element is read, so nothing that an element's reader holds on
        // to moves afterwards.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            codec::at(i, [&] {
                if constexpr (std::is_same_v<T, bool>) {  // elements are bit proxies
                    bool b = false;
                    FieldCodec<bool>::read(b, j[i], ctx);
                    v[i] = b;
                } else {
                    FieldCodec<T>::read(v[i], j[i], ctx);
                }
            });
    }
    static void copy(const std::vector<T, A>& src, std::vector<T, A>& dst, CloneContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            dst = src;
        } else {
            dst.clear();
            dst.resize(src.size());
            for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::copy(src[i], dst[i], ctx);
        }
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(std::array<T, N>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N) codec::expected("an array of " + std::to_string(N), j);
        for (std::size_t i = 0; i < N; ++i) codec::at(i, [&] { FieldCodec<T>::read(v[i], j[i], ctx); });
    }
    static void copy(const std::array<T, N>& src, std::array<T, N>& dst, CloneContext& ctx) {
        for (std::size_t i = 0; i < N; ++i) FieldCodec<T>::copy(src[i], dst[i], ctx);
    }
};

// A scene object: null, or its path ("Root/Child").
template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(Ref<GameObject>& v, const Json& j, LoadContext& ctx) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string()) codec::expected("null or an object path", j);
        ctx.resolveObject(j, [&v](GameObject& object, int) { v = Ref<GameObject>(&object); });
    }
    static void copy(const Ref<GameObject>& src, Ref<GameObject>& dst, CloneContext& ctx) {
        GameObject* o = src.get();
        dst = Ref<GameObject>(o ? ctx.mapObject(o) : nullptr);
    }
};

// A component: null, an object path (the first component of the field's type there),
// or {"path": ..., "index": n} (the n-th one, from 0).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        v.reset();
        if (j.is_null()) return;
        if (!j.is_string() && !j.is_object()) codec::expected("null, an object path or {\"path\", \"index\"}", j);
        Engine& engine = ctx.engine();
        ctx.resolveObject(j, [&v, &engine](GameObject& object, int index) {
            std::vector<T*> found = object.getComponents<T>();
            if (found.empty())
                codec::fail(object.path() + " has no " + codec::typeLabel<T>(engine) +
                            " (its components: " + codec::componentNames(engine, object) + ")");
            if (index < 0 || static_cast<std::size_t>(index) >= found.size())
                codec::fail(object.path() + " has " + std::to_string(found.size()) + " " + codec::typeLabel<T>(engine) +
                            ", index " + std::to_string(index) + " is out of range");
            v = Ref<T>(found[static_cast<std::size_t>(index)]);
        });
    }
    static void copy(const Ref<T>& src, Ref<T>& dst, CloneContext& ctx) {
        T* c = src.get();
        // The copy of a T is a T: it was created from the same registered type.
        dst = Ref<T>(c ? static_cast<T*>(ctx.mapComponent(c)) : nullptr);
    }
};

// Bound calls: [{"target": path, "component": type name (optional), "method": name,
// "arg": value (optional), "dynamic": bool (optional)}, ...].
template <>
struct FieldCodec<ActionList> {
    static void read(ActionList& list, const Json& j, LoadContext& ctx) {
        list.clear();
        if (j.is_null()) return;
        if (!j.is_array()) codec::expected("an array of bound calls", j);
        for (std::size_t i = 0; i < j.size(); ++i) codec::at(i, [&] { list.add(readCall(j[i], ctx)); });
    }

    static void copy(const ActionList& src, ActionList& dst, CloneContext& ctx) {
        dst.clear();
        for (const BoundCall& call : src.calls()) {
            BoundCall c = call;
            Component* target = call.target.get();
            c.target = Ref<Component>(target ? ctx.mapComponent(target) : nullptr);
            dst.add(std::move(c));
        }
    }

    static BoundCall readCall(const Json& j, LoadContext& ctx) {
        if (!j.is_object()) codec::expected("a bound call {\"target\", \"method\", ...}", j);
        for (auto& [key, value] : j.items()) {
            (void)value;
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
        ctx.resolveObject(*target, [&](GameObject& object, int) {
            for (auto& comp : object.components()) {
                if (!comp->alive()) continue;
                const ComponentType* type = types.typeOf(*comp);
                if (!type) continue;
                if (wanted ? wanted->isInstance(*comp) : type->findMethod(methodName) != nullptr) {
                    call.target = Ref<Component>(comp.get());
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
        if (m.arg == ArgKind::None) {
            if (arg != j.end()) codec::fail(m.name + " takes no argument");
            if (dynamic) codec::fail(m.name + " takes no argument, so it cannot take the invoker's value");
            return call;
        }
        if (arg == j.end()) {
            if (!dynamic) codec::fail(m.name + " needs an argument (" + kindName(m) + ")");
            return call;
        }
        codec::at("arg", [&] { call.arg = readArg(m, *arg, types); });
        return call;
    }

    static std::string kindName(const MethodInfo& m) {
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

    static CallArg readArg(const MethodInfo& m, const Json& a, TypeRegistry& types) {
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
                const EnumInfo* info = m.enumName.empty() ? nullptr : types.findEnum(m.enumName);
                if (a.is_string()) {
                    if (!info) codec::fail("the enumeration of " + m.name + " is not registered; use its number");
                    const int* v = info->valueOf(a.get_ref<const std::string&>());
                    if (!v)
                        codec::fail("unknown " + info->name + " value \"" + a.get<std::string>() + "\" (valid: " +
                                    codec::enumNames(*info) + ")");
                    return *v;
                }
                std::int32_t n = codec::toInt32(a);
                if (info && !info->nameOf(n))
                    codec::fail(std::to_string(n) + " is not a value of " + info->name + " (valid: " +
                                codec::enumNames(*info) + ")");
                return static_cast<int>(n);
            }
            case ArgKind::None: break;
        }
        return {};
    }
};

}  // namespace engine
