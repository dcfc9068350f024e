// TEMPORARY: stand-in field codecs used only by the render, UI and input type
// registrations, so that they build before the engine's shared codecs exist. When
// engine/scene/codecs.h (and engine/assets/asset_codecs.h) are present they are used
// instead and nothing here is compiled; this file can then be deleted and its
// includes replaced by those two headers.
//
// Formats accepted here: numbers and booleans as JSON scalars; Vec2 [x, y] or
// {"x","y"}; Color [r, g, b, a] or {"r","g","b","a"}; Rect [x, y, w, h] or
// {"x","y","width","height"}; lists as arrays; Ref<T> as what
// LoadContext::resolveObject takes (null for none); a sprite by its name; an action
// list as [{"target": ref, "component": "Type", "method": "Name", "arg": v,
// "dynamic": bool}].
#pragma once

#if __has_include("engine/scene/codecs.h")
#include "engine/scene/codecs.h"
#else

#include <memory>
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

namespace temporary_codecs {
// Whole and fractional numbers both pass, since is_number() covers the two. `what` only names the
// value in the error text.
inline float number(const Json& j, const char* what) {
    if (!j.is_number()) throw ContentError(std::string("expected a number for ") + what + ", got " + j.dump());
    return j.get<float>();
}
// Picks one component of a compound value by position in an array or by key in an object, so
// callers handle both forms with one call. Extra elements and keys are ignored: [1, 2, 3] read as
// a Vec2 gives (1, 2). Too few elements or a missing key throws.
inline float member(const Json& j, std::size_t i, const char* key, const char* what) {
    if (j.is_array()) {
        if (i >= j.size()) throw ContentError(std::string("too few numbers for ") + what + ": " + j.dump());
        return number(j[i], what);
    }
    if (j.is_object()) {
        auto it = j.find(key);
        if (it == j.end()) throw ContentError(std::string("missing ") + key + " in " + what + ": " + j.dump());
        return number(*it, what);
    }
    throw ContentError(std::string("expected an array or object for ") + what + ", got " + j.dump());
}
}  // namespace temporary_codecs

template <>
struct FieldCodec<bool> {
    static void read(bool& f, const Json& j, LoadContext&) {
        // There is no conversion from numbers: 0 and 1 are refused.
        if (!j.is_boolean()) throw ContentError("expected true or false, got " + j.dump());
        f = j.get<bool>();
    }
    static void copy(const bool& s, bool& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<int> {
    static void read(int& f, const Json& j, LoadContext&) {
        // The test looks at how the number was written: 3 passes, 3.0 is a floating-point value in
        // JSON and throws.
        if (!j.is_number_integer()) throw ContentError("expected a whole number, got " + j.dump());
        f = j.get<int>();
    }
    static void copy(const int& s, int& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<float> {
    static void read(float& f, const Json& j, LoadContext&) { f = temporary_codecs::number(j, "a float"); }
    static void copy(const float& s, float& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& f, const Json& j, LoadContext&) {
        if (!j.is_string()) throw ContentError("expected a text, got " + j.dump());
        f = j.get<std::string>();
    }
    static void copy(const std::string& s, std::string& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& f, const Json& j, LoadContext&) {
        // Both members are read before the assignment, so a bad y leaves the old vector untouched.
        f = {temporary_codecs::member(j, 0, "x", "a 2D vector"), temporary_codecs::member(j, 1, "y", "a 2D vector")};
    }
    static void copy(const Vec2& s, Vec2& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Color> {
    static void read(Color& f, const Json& j, LoadContext&) {
        f.r = temporary_codecs::member(j, 0, "r", "a colour");
        f.g = temporary_codecs::member(j, 1, "g", "a colour");
        f.b = temporary_codecs::member(j, 2, "b", "a colour");
        // Alpha may be left out and is then 1: [1, 0, 0] is opaque red. Shorter arrays and values
        // of another kind never get here, because the reads of r, g and b have already thrown.
        f.a = (j.is_array() && j.size() == 3) || (j.is_object() && !j.contains("a"))
                  ? 1.0f
                  : temporary_codecs::member(j, 3, "a", "a colour");
    }
    static void copy(const Color& s, Color& d, CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Rect> {
    static void read(Rect& f, const Json& j, LoadContext&) {
        // All four members are required. They are stored one at a time, so a throw on a later one
        // leaves the earlier ones already changed.
        f.x = temporary_codecs::member(j, 0, "x", "a rectangle");
        f.y = temporary_codecs::member(j, 1, "y", "a rectangle");
        f.width = temporary_codecs::member(j, 2, "width", "a rectangle");
        f.height = temporary_codecs::member(j, 3, "height", "a rectangle");
    }
    static void copy(const Rect& s, Rect& d, CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& f, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw ContentError("expected a list, got " + j.dump());
        // Clearing first makes every element start from its default instead of a value left by an
        // earlier read. The list gets its full size before any element is read because the Ref
        // codec keeps a reference to its element until the target resolves; growing the vector in
        // the loop could move the elements and break that reference.
        f.clear();
        f.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(f[i], j[i], ctx);
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, CloneContext& ctx) {
        d.resize(s.size());
        // Elements go through their own codec instead of a plain vector copy, so that links inside
        // a cloned list are mapped too.
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i], ctx);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& f, const Json& j, LoadContext& ctx) {
        // The link is emptied before anything else, so null means no target and a pending link
        // reads as empty until its callback runs.
        f.reset();
        if (j.is_null()) return;
        // The field is a member of a component that lives as long as the load.
        ctx.resolveObject(j, [&f](GameObject& o, int index) {
            // The index counts only the components of type T on the object, from 0: index 1 is the
            // second T. A negative index, or one past the last T, throws.
            std::vector<T*> all = o.getComponents<T>();
            if (index < 0 || static_cast<std::size_t>(index) >= all.size())
                throw ContentError("no matching component on " + o.path());
            f = Ref<T>(all[static_cast<std::size_t>(index)]);
        });
    }
    static void copy(const Ref<T>& s, Ref<T>& d, CloneContext& ctx) {
        T* original = s.get();
        // A link to a component that was cloned along moves to its copy. If there is no mapping,
        // or the mapped component is not a T, the link keeps pointing at the original, so links
        // that leave the cloned part stay shared. An empty link stays empty.
        T* mapped = original ? dynamic_cast<T*>(ctx.mapComponent(original)) : nullptr;
        d = Ref<T>(mapped ? mapped : original);
    }
};

template <>
struct FieldCodec<ActionList> {
    static void read(ActionList& f, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw ContentError("expected a list of calls, got " + j.dump());
        f.clear();
        // Targets resolve later, in any order; the list is rebuilt in file order.
        auto slots = std::make_shared<std::vector<BoundCall>>(j.size());
        // Counts the targets still to be resolved. It is shared, like the slots, because the
        // callbacks may run after this function has returned. With three calls it goes 3, 2, 1, 0
        // and the list is filled only at 0; an empty array starts no callback and leaves the list
        // empty.
        auto pending = std::make_shared<std::size_t>(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& call = j[i];
            if (!call.is_object() || !call.contains("target") || !call.contains("method"))
                throw ContentError("a call needs a target and a method: " + call.dump());
            // The component type is optional. Left empty, it lets the search below accept a
            // component of any registered type.
            std::string type = call.value("component", std::string());
            std::string method = call["method"].get<std::string>();
            BoundCall& slot = (*slots)[i];
            slot.dynamicArg = call.value("dynamic", false);
            if (auto a = call.find("arg"); a != call.end()) {
                // The whole-number test must come before is_number(), which is also true for
                // integers: otherwise 2 would be stored as a float. A null, list or object leaves
                // the argument at its default.
                if (a->is_boolean()) slot.arg = a->get<bool>();
                else if (a->is_number_integer()) slot.arg = a->get<int>();
                else if (a->is_number()) slot.arg = a->get<float>();
                else if (a->is_string()) slot.arg = a->get<std::string>();
            }
            // The callback captures the engine pointer and not the context, so it does not rely on
            // ctx when it runs later.
            Engine* engine = &ctx.engine();
            ctx.resolveObject(call["target"], [&f, slots, pending, i, type, method, engine](GameObject& o, int) {
                Component* target = nullptr;
                const MethodInfo* m = nullptr;
                // Takes the first component, in the object's order, that has a registered type,
                // matches the type name if one was given, and offers the method. When two
                // components share a method name, only naming the type selects the later one.
                for (auto& c : o.components()) {
                    const ComponentType* t = engine->types().typeOf(*c);
                    if (!t || (!type.empty() && t->name != type)) continue;
                    if ((m = t->findMethod(method))) {
                        target = c.get();
                        break;
                    }
                }
                // Thrown from the callback, so a wrong method name shows up when the target
                // resolves and not while the list is read.
                if (!target) throw ContentError("no operation " + method + " on " + o.path());
                (*slots)[i].target = Ref<Component>(target);
                (*slots)[i].method = m;
                // Whichever target resolves last fills the list. Each callback wrote to its own
                // slot, so adding the slots from first to last restores the file order whatever
                // order the targets came in.
                if (--*pending == 0) {
                    f.clear();
                    for (auto& resolved : *slots) f.add(resolved);
                }
            });
        }
    }
    static void copy(const ActionList& s, ActionList& d, CloneContext& ctx) {
        d.clear();
        // Each call is taken by value, so changing its target does not touch the source list. A
        // target without a mapping stays as it is; the method and argument carry over unchanged.
        for (BoundCall call : s.calls()) {
            if (Component* t = call.target.get())
                if (Component* mapped = ctx.mapComponent(t)) call.target = Ref<Component>(mapped);
            d.add(std::move(call));
        }
    }
};

}  // namespace engine

#endif

#if __has_include("engine/assets/asset_codecs.h")
#include "engine/assets/asset_codecs.h"
#else

#include "engine/assets/sprite.h"

namespace engine {

// A name-only sprite: atlas substitution or the asset loader gives the picture.
template <>
struct FieldCodec<SpritePtr> {
    static void read(SpritePtr& f, const Json& j, LoadContext&) {
        if (j.is_null()) {
            f.reset();
            return;
        }
        if (!j.is_string()) throw ContentError("expected a sprite name, got " + j.dump());
        // Each read makes a new Sprite with a null second argument and an empty rectangle, so two
        // fields with the same name hold separate objects.
        f = std::make_shared<Sprite>(j.get<std::string>(), nullptr, Rect{});
    }
    // Copies the pointer, not the sprite: source and clone share one Sprite, and a change made to
    // it shows in both.
    static void copy(const SpritePtr& s, SpritePtr& d, CloneContext&) { d = s; }
};

}  // namespace engine

#endif
