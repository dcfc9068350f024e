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
//
// Registration is compiled in many files, so it costs little per field: a field keeps
// plain function pointers that depend on its value type only, and an operation one
// that depends on its type and signature. This header sees only the JSON library's
// forward declarations; code that looks into a Json value includes <nlohmann/json.hpp>.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

namespace detail {
// The bits of a pointer to a member of Component (data or function), kept untyped so
// that a field or operation is stored the same way whatever its type. Only the
// registration that stored it reads it back, with the type it was stored with.
struct MemberBits {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};

    template <class M>
    static MemberBits of(M member) {
        static_assert(std::is_member_pointer_v<M> && sizeof(M) <= sizeof(bytes));
        MemberBits bits;
        std::memcpy(bits.bytes, &member, sizeof(M));
        return bits;
    }
    template <class M>
    M as() const {
        M member;
        std::memcpy(&member, bytes, sizeof(M));
        return member;
    }
};
}  // namespace detail

// A registered field. Reading and copying go through two plain functions that depend
// only on the field's value type (or, for a property, on its accessors), so a type
// with many fields instantiates one reader per value type and nothing per field.
struct FieldInfo {
    using ReadFn = void (*)(const FieldInfo&, Component&, const Json&, LoadContext&);
    using CopyFn = void (*)(const FieldInfo&, const Component&, Component&, CloneContext&);

    std::string name;
    ReadFn readFn = nullptr;
    CopyFn copyFn = nullptr;
    detail::MemberBits member;          // a plain field: F Component::*
    std::shared_ptr<const void> state;  // a property with stateful accessors: a copy of them

    void read(Component& c, const Json& j, LoadContext& ctx) const { readFn(*this, c, j, ctx); }
    void copy(const Component& src, Component& dst, CloneContext& ctx) const { copyFn(*this, src, dst, ctx); }
};

// A bindable operation, called through `callFn` with the member function kept in
// `function`.
struct MethodInfo {
    using CallFn = void (*)(const MethodInfo&, Component&, const CallArg&);

    std::string name;
    ArgKind arg = ArgKind::None;
    std::string enumName;  // for ArgKind::Enum
    CallFn callFn = nullptr;
    detail::MemberBits function;  // R (T::*)(A...) of the registered type T

    void invoke(Component& c, const CallArg& a) const { callFn(*this, c, a); }
};

class TypeRegistry;

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    const ComponentType* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    bool (*isInstance)(const Component&) = nullptr;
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
// By value, so that a `const std::string&` parameter never binds to a temporary
// that is gone.
template <class P>
P convertArg(const CallArg& arg) {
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

// Field readers and copiers, one pair per value type: the member is stored as a
// pointer to a member of Component (the registered type's member, converted), which
// reaches the same field of any object of the registered type.
template <class F>
void readMember(const FieldInfo& f, Component& c, const Json& j, LoadContext& ctx) {
    FieldCodec<F>::read(c.*f.member.as<F Component::*>(), j, ctx);
}
template <class F>
void copyMember(const FieldInfo& f, const Component& src, Component& dst, CloneContext& ctx) {
    auto m = f.member.as<F Component::*>();
    FieldCodec<F>::copy(src.*m, dst.*m, ctx);
}

// Properties, one pair per accessor pair. Captureless accessors are made afresh; others
// are kept in the field's state.
template <class Get, class Set>
struct Accessors {
    Get get;
    Set set;
};
template <class Get, class Set>
inline constexpr bool kStatelessAccessors = std::is_empty_v<Get>&& std::is_default_constructible_v<Get>&&
    std::is_empty_v<Set>&& std::is_default_constructible_v<Set>;

template <class Get, class Set>
const Accessors<Get, Set>& accessorsOf(const FieldInfo& f) {
    if constexpr (kStatelessAccessors<Get, Set>) {
        static const Accessors<Get, Set> made{};
        return made;
    } else {
        return *static_cast<const Accessors<Get, Set>*>(f.state.get());
    }
}

template <class T, class F, class Get, class Set>
void readProperty(const FieldInfo& f, Component& c, const Json& j, LoadContext& ctx) {
    const auto& a = accessorsOf<Get, Set>(f);
    F value = a.get(static_cast<const T&>(c));
    FieldCodec<F>::read(value, j, ctx);
    a.set(static_cast<T&>(c), std::move(value));
}
template <class T, class F, class Get, class Set>
void copyProperty(const FieldInfo& f, const Component& src, Component& dst, CloneContext& ctx) {
    const auto& a = accessorsOf<Get, Set>(f);
    F value = a.get(static_cast<const T&>(dst));
    FieldCodec<F>::copy(a.get(static_cast<const T&>(src)), value, ctx);
    a.set(static_cast<T&>(dst), std::move(value));
}

// Operations, one per registered type and signature (a member function converted to
// one of Component would serve every type, but a call through it is not seen as a
// call on the component by the undefined-behaviour checks). Operations returning a
// Task are started as routines owned by the component, labelled with the operation's
// name.
template <class T, class R, class... A>
void callMethod(const MethodInfo& m, Component& c, const CallArg& arg) {
    auto fn = m.function.as<R (T::*)(A...)>();
    T& self = static_cast<T&>(c);
    if constexpr (IsTask<R>::value) {
        if constexpr (sizeof...(A) == 1)
            self.startRoutine((self.*fn)(convertArg<typename FirstArg<A...>::type>(arg)), m.name);
        else
            self.startRoutine((self.*fn)(), m.name);
    } else {
        if constexpr (sizeof...(A) == 1)
            (void)(self.*fn)(convertArg<typename FirstArg<A...>::type>(arg));
        else
            (void)(self.*fn)();
    }
}

template <class T>
std::unique_ptr<Component> createComponent() {
    return std::make_unique<T>();
}
template <class T>
bool isInstanceOf(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

// The non-template halves of TypeBuilder's registrations (registry.cpp).
void addField(ComponentType& type, std::string_view name, FieldInfo::ReadFn read, FieldInfo::CopyFn copy,
              MemberBits member, std::shared_ptr<const void> state);
void addMethod(ComponentType& type, std::string_view name, ArgKind arg, const EnumInfo* enumInfo,
               MethodInfo::CallFn call, MemberBits function);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, ComponentType& type) : registry_(registry), type_(type) {}

    template <class B>
    TypeBuilder& base();

    template <class F>
    TypeBuilder& field(std::string_view name, F T::*member) {
        // A member of T is a member of its Component base, reached through an object
        // whose type is T: one reader serves every registered type with an F field.
        auto asComponentMember = static_cast<F Component::*>(member);
        detail::addField(type_, name, &detail::readMember<F>, &detail::copyMember<F>,
                         detail::MemberBits::of(asComponentMember), nullptr);
        return *this;
    }

    // A field read and copied through setter/getter-like callables, for state that is
    // not a plain member (an engine component's private value).
    template <class F, class Get, class Set>
    TypeBuilder& property(std::string_view name, Get get, Set set) {
        std::shared_ptr<const void> state;
        if constexpr (!detail::kStatelessAccessors<Get, Set>)
            state = std::make_shared<detail::Accessors<Get, Set>>(
                detail::Accessors<Get, Set>{std::move(get), std::move(set)});
        detail::addField(type_, name, &detail::readProperty<T, F, Get, Set>, &detail::copyProperty<T, F, Get, Set>, {},
                         std::move(state));
        return *this;
    }

    // A bindable operation with no or one argument. Operations returning a Task are
    // started as routines owned by the component.
    template <class R, class... A>
    TypeBuilder& method(std::string_view name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "bindable operations take at most one argument");
        ArgKind kind = ArgKind::None;
        const EnumInfo* enumInfo = nullptr;
        if constexpr (sizeof...(A) == 1) {
            using P = typename detail::FirstArg<A...>::type;
            if constexpr (std::is_enum_v<P>) {
                kind = ArgKind::Enum;
                enumInfo = EnumRegistration<P>::info;
            } else {
                kind = detail::ArgTraits<P>::kind;
            }
        }
        detail::addMethod(type_, name, kind, enumInfo, &detail::callMethod<T, R, A...>, detail::MemberBits::of(fn));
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
    TypeBuilder<T> add(std::string_view name) {
        std::unique_ptr<Component> (*create)() = nullptr;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            create = &detail::createComponent<T>;
        return TypeBuilder<T>(*this, addType(name, typeid(T), create, &detail::isInstanceOf<T>));
    }

    // addEnum<E>("Name", {{"A", E::A}, ...}); a braced list takes the first form, which
    // builds no strings at the call site.
    template <class E>
    void addEnum(std::string_view name, std::initializer_list<std::pair<std::string_view, E>> values) {
        EnumInfo& info = addEnumInfo(name, &EnumRegistration<E>::info);
        for (auto& [n, v] : values) addEnumValue(info, n, static_cast<int>(v));
    }
    template <class E>
    void addEnum(std::string_view name, const std::vector<std::pair<std::string, E>>& values) {
        EnumInfo& info = addEnumInfo(name, &EnumRegistration<E>::info);
        for (auto& [n, v] : values) addEnumValue(info, n, static_cast<int>(v));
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
    // The non-template halves of add and addEnum.
    ComponentType& addType(std::string_view name, std::type_index type, std::unique_ptr<Component> (*create)(),
                           bool (*isInstance)(const Component&));
    EnumInfo& addEnumInfo(std::string_view name, const EnumInfo** slot);
    static void addEnumValue(EnumInfo& info, std::string_view name, int value);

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
