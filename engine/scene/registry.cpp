/*
 * Stores what TypeBuilder and the add templates register, and answers lookups by name, by C++ type
 * or by live component. Types and enums are held through unique_ptr, so the map entries, base
 * links and enum slots that point at them survive growth of the owning vectors. Fields and methods
 * sit directly in vectors, so a pointer from findField or findMethod may dangle once that type
 * gains another entry. Lookups that find nothing return null.
 */
#include "engine/scene/registry.h"

namespace engine {

namespace detail {

void addField(ComponentType& type, std::string_view name, FieldInfo::ReadFn read, FieldInfo::CopyFn copy,
              MemberBits member, std::shared_ptr<const void> state) {
    FieldInfo f;
    f.name = std::string(name);
    f.readFn = read;
    f.copyFn = copy;
    f.member = member;
    f.state = std::move(state);
    type.fields.push_back(std::move(f));
}

void addMethod(ComponentType& type, std::string_view name, ArgKind arg, const EnumInfo* enumInfo,
               MethodInfo::CallFn call, MemberBits function) {
    MethodInfo m;
    m.name = std::string(name);
    m.arg = arg;
    // The name is copied now: if the enumeration is registered after the method, enumInfo is null
    // here and enumName stays empty.
    if (enumInfo) m.enumName = enumInfo->name;
    m.callFn = call;
    m.function = function;
    type.methods.push_back(std::move(m));
}

}  // namespace detail

TypeRegistry::~TypeRegistry() {
    // A second registry may have registered the same enumeration and taken over the slot, so a
    // slot is cleared only while it still holds this registry's pointer.
    for (auto& [slot, info] : enumSlots_)
        if (*slot == info) *slot = nullptr;
}

ComponentType& TypeRegistry::addType(std::string_view name, std::type_index type,
                                     std::unique_ptr<Component> (*create)(), bool (*isInstance)(const Component&)) {
    auto t = std::make_unique<ComponentType>();
    t->name = std::string(name);
    t->type = type;
    t->create = create;
    t->isInstance = isInstance;
    ComponentType& ref = *t;
    // Registering a name again redirects the lookup to the newer type, while the older one stays
    // in types_ and is still scanned by typeOf.
    byName_[t->name] = t.get();
    byType_[type] = t.get();
    types_.push_back(std::move(t));
    return ref;
}

EnumInfo& TypeRegistry::addEnumInfo(std::string_view name, const EnumInfo** slot) {
    auto info = std::make_unique<EnumInfo>();
    info->name = std::string(name);
    *slot = info.get();
    enumSlots_.push_back({slot, info.get()});
    enums_.push_back(std::move(info));
    return *enums_.back();
}

void TypeRegistry::addEnumValue(EnumInfo& info, std::string_view name, int value) {
    info.values.emplace_back(std::string(name), value);
}

const FieldInfo* ComponentType::findField(std::string_view n) const {
    // The type's own fields come before its base's, so a derived field hides a base field of the
    // same name.
    for (const ComponentType* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::findMethod(std::string_view n) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool ComponentType::derivesFrom(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const int* EnumInfo::valueOf(std::string_view n) const {
    for (auto& [valueName, v] : values)
        if (valueName == n) return &v;
    return nullptr;
}

const std::string* EnumInfo::nameOf(int v) const {
    // When two names share a value, the one registered first is returned.
    for (auto& [valueName, value] : values)
        if (value == v) return &valueName;
    return nullptr;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::typeOf(const Component& c) const {
    if (auto* t = find(std::type_index(typeid(c)))) return t;
    // An unregistered subclass: the most derived registered base it is an instance of.
    const ComponentType* best = nullptr;
    // With A and B registered, B based on A, an object of an unregistered subclass of B matches
    // both; B wins in either order, since B derives from A but not the reverse. This relies on the
    // links set by base().
    for (auto& t : types_)
        if (t->isInstance(c) && (!best || t->derivesFrom(*best))) best = t.get();
    return best;
}

std::string_view TypeRegistry::nameOf(const Component& c) const {
    const ComponentType* t = typeOf(c);
    return t ? std::string_view(t->name) : std::string_view();
}

const EnumInfo* TypeRegistry::findEnum(std::string_view name) const {
    for (auto& e : enums_)
        if (e->name == name) return e.get();
    return nullptr;
}

}  // namespace engine
