/*
 * Edits and searches one node of the scene tree. Layer, active-flag and parent changes, like added
 * components, are passed on to the scene, which runs the resulting hooks. Lookups walk the parent
 * and child links directly.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

// Marked dead first, so a Ref to this object already reads empty while its children, and after
// them its components, are destroyed.
GameObject::~GameObject() {
    markDead();
    children_.clear();
    components_.clear();
}

void GameObject::setLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    scene_.markChanged();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_.markChanged();
    scene_.refreshActive(*this);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isDescendantOf(*this))) return;  // would make a cycle
    // The world values must be read before reparent, because they depend on the old parent.
    Vec3 worldPos = transform_.position();
    Quat worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    scene_.reparent(*this, parent);
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1.0f);
        // Dividing by the new parent's scale keeps the world size: 2 under a parent of 4 becomes
        // 0.5 locally. An axis where the parent is 0 takes the world value undivided.
        transform_.setLocalScale(Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                      parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                      parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // The new parent may differ in activity from the old one, so hooks can run before setParent
    // returns.
    scene_.refreshActive(*this);
}

std::size_t GameObject::siblingIndex() const {
    if (!parent_) {
        for (std::size_t i = 0; i < scene_.rootCount(); ++i)
            if (scene_.root(i) == this) return i;
        return 0;
    }
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path yields this object. The first
// matching sibling is final: if it lacks the rest of the path, a later namesake is not tried.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // Comes last because it may run onCreate at once, which needs the owner set and the component
    // listed.
    scene_.componentAdded(*c);
    return c;
}

}  // namespace engine
