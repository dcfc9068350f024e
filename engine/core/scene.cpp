#include "engine/core/scene.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

std::uint64_t Scene::nextStructureStamp() {
    static std::atomic<std::uint64_t> stamp{0};
    return ++stamp;
}

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
    // Unloading: every created component sees onDisable and onDestroy, then its
    // routines are cancelled; no hook may defer anything past this point.
    tearingDown_ = true;
    for (auto& r : roots_)
        if (r->activeInHierarchy_) setHierarchyActive(*r, false);
    for (Component* c : componentsInTreeOrder()) {
        if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        engine_.scheduler().cancelOwnedBy(c->lifeToken().get());
    }
    roots_.clear();
}

template <class F>
void Scene::guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::string type(c.typeName());
        engine_.log().error(std::string(hook) + " of " + (type.empty() ? "a component" : type) + " on " +
                            c.gameObject().path() + " failed: " + e.what());
    }
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    markStructureChanged();
    refreshActive(*raw);
    return raw;
}

void Scene::start() {
    if (started_) return;
    started_ = true;
    // Snapshot: creation hooks may add roots; those are handled as they are added.
    std::vector<GameObject*> roots;
    for (auto& r : roots_) roots.push_back(r.get());
    for (GameObject* r : roots)
        if (r->alive()) refreshActive(*r);
}

void Scene::refreshActive(GameObject& object) {
    bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : started_;
    bool want = object.activeSelf_ && parentActive && !object.destroyPending_;
    if (want != object.activeInHierarchy_) setHierarchyActive(object, want);
}

void Scene::setHierarchyActive(GameObject& o, bool active) {
    o.activeInHierarchy_ = active;
    markChanged();
    // Snapshots, taken on a stack kept by the scene (nested activations push above
    // this one's), so that turning a room allocates nothing: hooks may attach
    // components or children; added ones are handled by componentAdded /
    // createObject themselves.
    const std::size_t compBase = activationComponents_.size();
    for (auto& c : o.components_) activationComponents_.push_back(c.get());
    const std::size_t compEnd = activationComponents_.size();
    for (std::size_t i = compBase; i < compEnd; ++i) {
        Component* c = activationComponents_[i];
        if (!c->alive() || c->destroyPending_) continue;
        if (active) {
            if (!o.activeInHierarchy_) break;  // a hook deactivated the object again
            if (!c->created_) {
                c->created_ = true;
                guarded(*c, "onCreate", [&] { c->onCreate(); });
            }
            if (o.activeInHierarchy_ && c->enabled_ && !c->enabledState_) enableComponent(*c);
        } else if (c->enabledState_) {
            disableComponent(*c);
        }
    }
    activationComponents_.resize(compBase);
    const std::size_t kidBase = activationChildren_.size();
    for (auto& k : o.children_) activationChildren_.push_back(k.get());
    const std::size_t kidEnd = activationChildren_.size();
    for (std::size_t i = kidBase; i < kidEnd; ++i) {
        GameObject* k = activationChildren_[i];
        if (!k->alive() || k->parent_ != &o) continue;
        bool want = k->activeSelf_ && o.activeInHierarchy_ && !k->destroyPending_;
        if (want != k->activeInHierarchy_) setHierarchyActive(*k, want);
    }
    activationChildren_.resize(kidBase);
}

void Scene::enableComponent(Component& c) {
    c.enabledState_ = true;
    ++activity_;
    guarded(c, "onEnable", [&] { c.onEnable(); });
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void Scene::disableComponent(Component& c) {
    c.enabledState_ = false;
    ++activity_;
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Scene::componentEnabledChanged(Component& c) {
    markChanged();
    GameObject& o = c.gameObject();
    bool want = c.enabled_ && o.activeInHierarchy_ && c.created_ && !c.destroyPending_;
    if (want && !c.enabledState_)
        enableComponent(c);
    else if (!want && c.enabledState_)
        disableComponent(c);
}

void Scene::componentAdded(Component& c) {
    markStructureChanged();
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy_) return;  // created when the object is first activated
    c.created_ = true;
    guarded(c, "onCreate", [&] { c.onCreate(); });
    if (c.enabled_ && o.activeInHierarchy_ && !c.enabledState_) enableComponent(c);
}

void Scene::reparent(GameObject& object, GameObject* newParent) {
    auto& from = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &object; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    object.parent_ = newParent;
    (newParent ? newParent->children_ : roots_).push_back(std::move(owned));
    object.transform().parentChanged();
    markStructureChanged();
}

GameObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name_ != first || r->destroyPending_) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
template <class Pred>
GameObject* firstActive(GameObject& o, Pred& pred) {
    if (!o.activeInHierarchy()) return nullptr;
    if (pred(o)) return &o;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (GameObject* g = firstActive(*o.child(i), pred)) return g;
    return nullptr;
}
}  // namespace

GameObject* Scene::findActiveByName(std::string_view name) const {
    auto pred = [&](GameObject& o) { return o.name() == name; };
    for (auto& r : roots_)
        if (GameObject* g = firstActive(*r, pred)) return g;
    return nullptr;
}

GameObject* Scene::findActiveWithTag(std::string_view tag) const {
    auto pred = [&](GameObject& o) { return o.tag() == tag; };
    for (auto& r : roots_)
        if (GameObject* g = firstActive(*r, pred)) return g;
    return nullptr;
}

const std::vector<Component*>& Scene::componentsInTreeOrder() {
    if (!treeDirty_) return treeOrder_;
    treeOrder_.clear();
    auto walk = [&](auto& self, GameObject& o) -> void {
        for (auto& c : o.components_) {
            c->treeIndex_ = treeOrder_.size();
            treeOrder_.push_back(c.get());
        }
        for (auto& k : o.children_) self(self, *k);
    };
    for (auto& r : roots_) walk(walk, *r);
    treeDirty_ = false;
    return treeOrder_;
}

void Scene::runStarts() {
    if (pendingStart_.empty()) return;
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_ || c->destroyPending_) continue;
        if (!c->enabledState_) continue;  // queued again when next enabled
        c->started_ = true;
        ++activity_;
        guarded(*c, "onStart", [&] { c->onStart(); });
    }
}

void Scene::runUpdates() {
    // Only components that can update now are visited: started, enabled, and of a type
    // that overrides onUpdate (the base onUpdate clears the component's flag on its
    // first call). The list is rebuilt when the tree changes or a component is
    // enabled, disabled or started, so a still screen does not walk the components of
    // rooms not yet shown. It stays valid for the pass: destruction is deferred, and
    // components added or started during the pass are picked up next frame.
    // Whether a type overrides onUpdate is a fact of the program: once one component
    // of a type has run the base, the others of that type (in rooms not yet shown,
    // say) are left out of the list too.
    static std::unordered_set<std::type_index> notUpdating;
    if (updatersBuilt_ != structure_ || updatersActivity_ != activity_) {
        updaters_.clear();
        for (Component* c : componentsInTreeOrder()) {
            if (c->updates_ && notUpdating.count(std::type_index(typeid(*c)))) c->updates_ = false;
            if (c->updates_ && c->enabledState_ && c->started_ && c->alive() && !c->destroyPending_)
                updaters_.push_back(c);
        }
        updatersBuilt_ = structure_;
        updatersActivity_ = activity_;
    }
    bool dropped = false;
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (!c->alive() || c->destroyPending_ || !c->enabledState_ || !c->started_) continue;
        guarded(*c, "onUpdate", [&] { c->onUpdate(); });
        dropped |= !c->updates_;
    }
    if (dropped)
        std::erase_if(updaters_, [](Component* c) {
            if (c->updates_) return false;
            notUpdating.insert(std::type_index(typeid(*c)));
            return true;
        });
}

void Scene::destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    pendingDestroyObjects_.emplace_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    pendingDestroyComponents_.emplace_back(component);
}

void Scene::flushDestroyed() {
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.get()) destroyNow(*o);
    }
}

void Scene::destroyComponentNow(Component& c) {
    c.destroyPending_ = true;
    if (c.enabledState_) disableComponent(c);
    if (c.created_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    engine_.scheduler().cancelOwnedBy(c.lifeToken().get());
    c.markDead();
    auto& list = c.gameObject().components_;
    std::erase_if(list, [&](auto& p) { return p.get() == &c; });
    markStructureChanged();
}

void Scene::destroyNow(GameObject& o) {
    if (o.activeInHierarchy_) setHierarchyActive(o, false);
    o.destroyPending_ = true;
    auto walk = [&](auto& self, GameObject& g) -> void {
        g.destroyPending_ = true;
        for (auto& c : g.components_) {
            c->destroyPending_ = true;
            if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            engine_.scheduler().cancelOwnedBy(c->lifeToken().get());
            c->markDead();
        }
        for (auto& k : g.children_) self(self, *k);
        g.markDead();
    };
    walk(walk, o);
    auto& from = o.parent_ ? o.parent_->children_ : roots_;
    std::erase_if(from, [&](auto& p) { return p.get() == &o; });
    markStructureChanged();
}

}  // namespace engine
