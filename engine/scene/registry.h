// The registry of component types: declared once per type, it names the type's fields
// (what a scene file may set) and its bindable operations (what buttons, sliders and
// animation events may call). The scene loader, the action lists and object copying
// all go through it.
//
//     types.add<FadePanel>("FadePanel")
//         .field("animator", &FadePanel::animator)
//         .method("Finish", &FadePanel::Finish);
//
// Field values are read from JSON by FieldCodec<F>; codecs for the engine's own value
// and reference types live in codecs.h and beside the asset types.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace engine {

using Json = nlohmann::json;

class Engine;
class GameObject;

// A problem in content (a scene file, a clip, a bound call). The loader adds the file
// and object path to the message.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field codec may ask of the loader while a scene is read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual Engine& engine() = 0;
    // Resolves an object reference ("Root/Child", or {"path": ..., "index": n} for the
    // n-th component of the wanted type) once every object of the scene exists.
    // `assign` receives the object and the index; a missing object is a content error.
    virtual void resolveObject(const Json& ref, std::function<void(GameObject&, int index)> assign) = 0;
    // A named entry of a top-level section of the scene file (for example an
    // animation clip under "clips"), or nullptr when there is none.
    virtual const Json* definition(std::string_view section, std::string_view key) = 0;
};

// What a field codec may ask while an object is copied: references into the copied
// subtree are redirected to the copies.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual GameObject* mapObject(GameObject* original) = 0;
    virtual Component* mapComponent(Component* original) = 0;
};

template <class F, class Enable = void>
struct FieldCodec;  // static void read(F&, const Json&, LoadContext&); static void copy(const F&, F&, CloneContext&)

// The argument of a bound call.
using CallArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String, Enum };

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(const Component&, Component&, CloneContext&)> copy;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string enumName;  // for ArgKind::Enum
    std::function<void(Component&, const CallArg&)> invoke;
};

class TypeRegistry;

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    const ComponentType* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
    bool derivesFrom(const ComponentType& other) const;
};

// Names of an enumeration's values, for scene files and bound calls.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const int* valueOf(std::string_view n) const;
    const std::string* nameOf(int v) const;
};

template <class E>
struct EnumRegistration {
    static inline const EnumInfo* info = nullptr;
};

namespace detail {
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
};

template <class A>
using Plain = std::remove_cvref_t<A>;

// Converts a bound argument to the parameter type; mismatches were rejected at load.
template <class A>
A convertArg(const CallArg& arg) {
    using P = Plain<A>;
    if constexpr (std::is_enum_v<P>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<P>(*i);
        return P{};
    } else if constexpr (std::is_same_v<P, float>) {
        if (auto* f = std::get_if<float>(&arg)) return *f;
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        return 0.0f;
    } else {
        if (auto* v = std::get_if<P>(&arg)) return *v;
        return P{};
    }
}

template <class... A>
struct FirstArg {
    using type = void;
};
template <class A>
struct FirstArg<A> {
    using type = Plain<A>;
};

template <class R>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, ComponentType& type) : registry_(registry), type_(type) {}

    template <class B>
    TypeBuilder& base();

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](const Component& src, Component& dst, CloneContext& ctx) {
            FieldCodec<F>::copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, ctx);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and copied through setter/getter-like callables, for state that is
    // not a plain member (an engine component's private value).
    template <class F, class Get, class Set>
    TypeBuilder& property(std::string name, Get get, Set set) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [get, set](Component& c, const Json& j, LoadContext& ctx) {
            F value = get(static_cast<const T&>(c));
            FieldCodec<F>::read(value, j, ctx);
            set(static_cast<T&>(c), std::move(value));
        };
        f.copy = [get, set](const Component& src, Component& dst, CloneContext& ctx) {
            F value = get(static_cast<const T&>(dst));
            FieldCodec<F>::copy(get(static_cast<const T&>(src)), value, ctx);
            set(static_cast<T&>(dst), std::move(value));
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A bindable operation with no or one argument. Operations returning a Task are
    // started as routines owned by the component.
    template <class R, class... A>
    TypeBuilder& method(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "bindable operations take at most one argument");
        MethodInfo m;
        m.name = name;
        if constexpr (sizeof...(A) == 1) {
            using P = typename detail::FirstArg<A...>::type;
            if constexpr (std::is_enum_v<P>) {
                m.arg = ArgKind::Enum;
                if (EnumRegistration<P>::info) m.enumName = EnumRegistration<P>::info->name;
            } else {
                m.arg = detail::ArgTraits<P>::kind;
            }
        }
        m.invoke = [fn, name](Component& c, const CallArg& arg) {
            T& self = static_cast<T&>(c);
            if constexpr (detail::IsTask<R>::value) {
                if constexpr (sizeof...(A) == 1)
                    self.startRoutine((self.*fn)(detail::convertArg<typename detail::FirstArg<A...>::type>(arg)), name);
                else
                    self.startRoutine((self.*fn)(), name);
            } else {
                if constexpr (sizeof...(A) == 1)
                    (void)(self.*fn)(detail::convertArg<typename detail::FirstArg<A...>::type>(arg));
                else
                    (void)(self.*fn)();
            }
        };
        type_.methods.push_back(std::move(m));
        return *this;
    }

private:
    TypeRegistry& registry_;
    ComponentType& type_;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;
    // Enum names are reachable through a process-wide slot per enum type; a registry
    // that goes away empties the slots that still point into it.
    ~TypeRegistry();

    template <class T>
    TypeBuilder<T> add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->type = typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type->create = [] { return std::make_unique<T>(); };
        type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        ComponentType& ref = *type;
        byName_[name] = type.get();
        byType_[typeid(T)] = type.get();
        types_.push_back(std::move(type));
        return TypeBuilder<T>(*this, ref);
    }

    template <class E>
    void addEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
        auto info = std::make_unique<EnumInfo>();
        info->name = std::move(name);
        for (auto& [n, v] : values) info->values.emplace_back(n, static_cast<int>(v));
        EnumRegistration<E>::info = info.get();
        enumSlots_.push_back({&EnumRegistration<E>::info, info.get()});
        enums_.push_back(std::move(info));
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    template <class T>
    const ComponentType* find() const {
        return find(std::type_index(typeid(T)));
    }
    // The registered type of a component (its most derived registered class).
    const ComponentType* typeOf(const Component& c) const;
    std::string_view nameOf(const Component& c) const;
    const EnumInfo* findEnum(std::string_view name) const;

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::vector<std::pair<const EnumInfo**, const EnumInfo*>> enumSlots_;
    std::map<std::string, const ComponentType*, std::less<>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    type_.base = registry_.template find<B>();
    return *this;
}

}  // namespace engine
