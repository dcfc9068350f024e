// Field codecs for the engine's value and reference types: how a registered field is
// read from a scene file and copied when an object is instantiated. Asset types
// (sprites, atlases, clips) have their codecs beside the asset code and follow the
// same pattern.
//
// Registration files include this header for every field they name, so it holds
// declarations only: the codecs of plain types are defined in codecs.cpp, and the
// templates (enumerations, integers, lists, component references) are thin shells
// around non-template readers there. Neither needs more than the JSON library's
// forward declarations; a file that writes a codec of its own and looks into the JSON
// value includes <nlohmann/json.hpp> itself.
//
// Reading throws ContentError with a short problem text; the loader adds the file,
// object path, component type and field name. Copying never throws for these types:
// references into the copied subtree are redirected through the CloneContext.
//
// Depends on the registry (FieldCodec, LoadContext, CloneContext), the core's value
// types and object references, and the action lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/action_list.h"
#include "engine/scene/registry.h"

namespace engine {

class Engine;
class GameObject;

namespace codec {

// "a string (\"abc\")", "an array", ... for messages about what was found instead.
std::string describe(const Json& j);

[[noreturn]] void fail(const std::string& problem);
[[noreturn]] void expected(const std::string& what, const Json& got);

// "Key_Oven=0, Key_Door=1" for messages about an unknown value.
std::string enumNames(const EnumInfo& info);

double number(const Json& j, const char* what = "a number");
float toFloat(const Json& j);

// Any integer type, range-checked. 3.0 counts as an integer (written by a tool that
// knows only doubles); 3.5 does not. Defined for every standard integer type.
template <class I>
I toInteger(const Json& j);

std::int32_t toInt32(const Json& j);

// A fixed-size array of numbers, as in [x, y, z].
void floats(const Json& j, const char* what, float* out, std::size_t n);
template <std::size_t N>
std::array<float, N> floats(const Json& j, const char* what) {
    std::array<float, N> out{};
    floats(j, what, out.data(), N);
    return out;
}

// Rethrows a problem with a position in front ("[2]: ...", "x: ...").
[[noreturn]] void failAt(std::size_t index, const ContentError& e);
[[noreturn]] void failAt(const char* key, const ContentError& e);

// Runs `f`, prefixing the problem with an element position ("[2]: ...").
template <class F>
void at(std::size_t index, F&& f) {
    try {
        f();
    } catch (const ContentError& e) {
        failAt(index, e);
    }
}

template <class F>
void at(const char* key, F&& f) {
    try {
        f();
    } catch (const ContentError& e) {
        failAt(key, e);
    }
}

// The registered name of a component type for messages.
std::string typeLabel(Engine& engine, const std::type_info& type);
template <class T>
std::string typeLabel(Engine& engine) {
    return typeLabel(engine, typeid(T));
}

std::string componentNames(Engine& engine, const GameObject& object);

// The value of an enumeration field: a name of `info` or a number (only numbers when
// the enumeration is not registered, `info` null).
std::int32_t readEnum(const Json& j, const EnumInfo* info);

// A list read into storage of any element type: null is the empty list, otherwise an
// array whose length is given to `resize` before `readAt` reads each element (so
// nothing an element's reader holds on to moves afterwards). Element problems are
// prefixed with their position.
using ResizeFn = void (*)(void* list, std::size_t size);
using ReadAtFn = void (*)(void* list, std::size_t index, const Json& element, LoadContext& ctx);
void readList(const Json& j, void* list, ResizeFn resize, ReadAtFn readAt, LoadContext& ctx);
// An array of exactly `size` elements.
void readFixedList(const Json& j, std::size_t size, void* list, ReadAtFn readAt, LoadContext& ctx);

// A component reference: null, an object path or {"path", "index"}; the n-th component
// there for which `cast` gives a non-null pointer is handed to `assign`.
using CastFn = void* (*)(Component& c);
using AssignFn = void (*)(void* ref, void* component);
void readComponentRef(const Json& j, LoadContext& ctx, const std::type_info& type, CastFn cast, AssignFn assign,
                      void* ref);

}  // namespace codec

// Plain values: the copy is the value.
template <class F>
struct ValueCodec {
    static void copy(const F& src, F& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const Json& j, LoadContext& ctx);
    static void copy(const bool& src, bool& dst, CloneContext& ctx);
};

// Every integer type but bool: a JSON integer within the type's range.
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> : ValueCodec<I> {
    static void read(I& v, const Json& j, LoadContext&) { v = codec::toInteger<I>(j); }
};

template <>
struct FieldCodec<float> {
    static void read(float& v, const Json& j, LoadContext& ctx);
    static void copy(const float& src, float& dst, CloneContext& ctx);
};

template <>
struct FieldCodec<double> {
    static void read(double& v, const Json& j, LoadContext& ctx);
    static void copy(const double& src, double& dst, CloneContext& ctx);
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, LoadContext& ctx);
    static void copy(const std::string& src, std::string& dst, CloneContext& ctx);
};

// Raw JSON, for components that interpret a value themselves.
template <>
struct FieldCodec<Json> {
    static void read(Json& v, const Json& j, LoadContext& ctx);
    static void copy(const Json& src, Json& dst, CloneContext& ctx);
};

// An enumeration: a registered value name ("Key_Oven") or its number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : ValueCodec<E> {
    static void read(E& v, const Json& j, LoadContext&) {
        v = static_cast<E>(codec::readEnum(j, EnumRegistration<E>::info));
    }
};

// [x, y], [x, y, z], [x, y, z, w].
template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& v, const Json& j, LoadContext& ctx);
    static void copy(const Vec2& src, Vec2& dst, CloneContext& ctx);
};

template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, const Json& j, LoadContext& ctx);
    static void copy(const Vec3& src, Vec3& dst, CloneContext& ctx);
};

template <>
struct FieldCodec<Vec4> {
    static void read(Vec4& v, const Json& j, LoadContext& ctx);
    static void copy(const Vec4& src, Vec4& dst, CloneContext& ctx);
};

// A rotation: degrees about z (the usual case in 2D), [x, y, z] Euler degrees (applied
// about x, then y, then z), or a quaternion {"x", "y", "z", "w"} (normalised).
template <>
struct FieldCodec<Quat> {
    static void read(Quat& v, const Json& j, LoadContext& ctx);
    static void copy(const Quat& src, Quat& dst, CloneContext& ctx);
};

// A colour: [r, g, b] or [r, g, b, a] in 0..1 (alpha defaults to 1), or "#RRGGBB" /
// "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void read(Color& v, const Json& j, LoadContext& ctx);
    static void copy(const Color& src, Color& dst, CloneContext& ctx);
};

// A rectangle: [x, y, width, height] or {"x", "y", "width", "height"}.
template <>
struct FieldCodec<Rect> {
    static void read(Rect& v, const Json& j, LoadContext& ctx);
    static void copy(const Rect& src, Rect& dst, CloneContext& ctx);
};

// A list: a JSON array of element values; null is the empty list.
template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    using List = std::vector<T, A>;

    static void read(List& v, const Json& j, LoadContext& ctx) { codec::readList(j, &v, &resize, &readAt, ctx); }
    static void copy(const List& src, List& dst, CloneContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            dst = src;
        } else {
            dst.clear();
            dst.resize(src.size());
            for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<T>::copy(src[i], dst[i], ctx);
        }
    }

    static void resize(void* list, std::size_t size) {
        List& v = *static_cast<List*>(list);
        v.clear();
        v.resize(size);
    }
    static void readAt(void* list, std::size_t i, const Json& element, LoadContext& ctx) {
        List& v = *static_cast<List*>(list);
        if constexpr (std::is_same_v<T, bool>) {  // elements are bit proxies
            bool b = false;
            FieldCodec<bool>::read(b, element, ctx);
            v[i] = b;
        } else {
            FieldCodec<T>::read(v[i], element, ctx);
        }
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void read(std::array<T, N>& v, const Json& j, LoadContext& ctx) {
        codec::readFixedList(j, N, &v, &readAt, ctx);
    }
    static void copy(const std::array<T, N>& src, std::array<T, N>& dst, CloneContext& ctx) {
        for (std::size_t i = 0; i < N; ++i) FieldCodec<T>::copy(src[i], dst[i], ctx);
    }

    static void readAt(void* list, std::size_t i, const Json& element, LoadContext& ctx) {
        FieldCodec<T>::read((*static_cast<std::array<T, N>*>(list))[i], element, ctx);
    }
};

// A scene object: null, or its path ("Root/Child").
template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(Ref<GameObject>& v, const Json& j, LoadContext& ctx);
    static void copy(const Ref<GameObject>& src, Ref<GameObject>& dst, CloneContext& ctx);
};

// A component: null, an object path (the first component of the field's type there),
// or {"path": ..., "index": n} (the n-th one, from 0).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        v.reset();
        codec::readComponentRef(j, ctx, typeid(T), &cast, &assign, &v);
    }
    static void copy(const Ref<T>& src, Ref<T>& dst, CloneContext& ctx) {
        T* c = src.get();
        // The copy of a T is a T: it was created from the same registered type.
        dst = Ref<T>(c ? static_cast<T*>(ctx.mapComponent(c)) : nullptr);
    }

    static void* cast(Component& c) { return dynamic_cast<T*>(&c); }
    static void assign(void* ref, void* component) { *static_cast<Ref<T>*>(ref) = Ref<T>(static_cast<T*>(component)); }
};

// Bound calls: [{"target": path, "component": type name (optional), "method": name,
// "arg": value (optional), "dynamic": bool (optional)}, ...].
template <>
struct FieldCodec<ActionList> {
    static void read(ActionList& list, const Json& j, LoadContext& ctx);
    static void copy(const ActionList& src, ActionList& dst, CloneContext& ctx);
};

}  // namespace engine
