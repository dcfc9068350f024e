// Field codecs for the plain values the animation and audio registrations use: bool,
// float, std::string and Ref<T>. The scene file module provides these in
// engine/scene/codecs.h; until that header exists, the stand-ins below keep the
// registrations buildable and testable. Once it has landed, only the include remains
// (the #else branch can go).
#pragma once

#if __has_include("engine/scene/codecs.h")
#include "engine/scene/codecs.h"
#else

#include <string>

#include "engine/core/game_object.h"
#include "engine/scene/registry.h"

namespace engine {

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const Json& j, LoadContext&) {
        if (!j.is_boolean()) throw ContentError("expected true or false, not " + j.dump());
        v = j.get<bool>();
    }
    static void copy(const bool& src, bool& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<float> {
    static void read(float& v, const Json& j, LoadContext&) {
        if (!j.is_number()) throw ContentError("expected a number, not " + j.dump());
        v = j.get<float>();
    }
    static void copy(const float& src, float& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, LoadContext&) {
        if (!j.is_string()) throw ContentError("expected a string, not " + j.dump());
        v = j.get<std::string>();
    }
    static void copy(const std::string& src, std::string& dst, CloneContext&) { dst = src; }
};

// A reference to the index-th component of type T on the referenced object. The
// assignment happens once every object of the scene exists, so the field must be a
// member (TypeBuilder::field), not a property.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        ctx.resolveObject(j, [&v](GameObject& object, int index) {
            int n = 0;
            for (const auto& c : object.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive() && n++ == index) {
                    v = Ref<T>(t);
                    return;
                }
            throw ContentError("no component of the referenced type at index " + std::to_string(index) + " on " +
                               object.path());
        });
    }
    static void copy(const Ref<T>& src, Ref<T>& dst, CloneContext& ctx) {
        T* original = src.get();
        Component* mapped = original ? ctx.mapComponent(original) : nullptr;
        T* t = mapped ? dynamic_cast<T*>(mapped) : nullptr;
        dst = Ref<T>(t ? t : original);
    }
};

}  // namespace engine

#endif
