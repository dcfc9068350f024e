// The scene tree and the component lifecycle. A scene is built first (by the loader or
// the builder) with activation held back, then started: the roots that are active
// become active in the hierarchy and their components are created in tree order.
// Destruction is deferred to the end of the frame, so nothing disappears while a pass
// is iterating.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Component;
class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }

    // New objects are active; under an active parent in a started scene their
    // components are created as they are added.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Makes the active roots active in the hierarchy; before this nothing is created.
    void start();
    bool started() const { return started_; }

    std::size_t rootCount() const { return roots_.size(); }
    GameObject* root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    // "Root/Child/Grandchild", inactive objects included.
    GameObject* find(std::string_view path) const;
    // First object in tree order that is active in the hierarchy.
    GameObject* findActiveByName(std::string_view name) const;
    GameObject* findActiveWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const;  // first in tree order, active or not

    // Deferred to the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);

    // Every component in tree order (cached; rebuilt after structural changes). Each
    // component's index in it is available as treeIndex() once the list is current.
    const std::vector<Component*>& componentsInTreeOrder();
    // Counts any change that can alter what is drawn; the front end compares it
    // between frames to skip presenting unchanged ones.
    std::uint64_t changeCount() const { return changes_; }
    void markChanged() { ++changes_; }
    void markStructureChanged() {
        ++changes_;
        structure_ = nextStructureStamp();
        treeDirty_ = true;
    }
    // A transform moved: a change, counted as a move too. Each transform that moves
    // or whose world placement goes stale (those under a moved one) is logged, so
    // that a list kept over frames (the draw list) can follow just what moved. The
    // log keeps the last kMovedLogSize entries: entry n (counted from the start) is
    // movedAt(n) while movedLogEnd() - n <= kMovedLogSize. An entry logged before the
    // last change of the tree may name a transform that is gone: lists read only the
    // entries logged since they were last made, with the tree unchanged since.
    void markMoved() {
        ++changes_;
        ++moves_;
    }
    void transformStale(Transform& transform) {
        moved_[static_cast<std::size_t>(movedEnd_ % kMovedLogSize)] = &transform;
        ++movedEnd_;
    }
    std::uint64_t moveCount() const { return moves_; }
    std::uint64_t movedLogEnd() const { return movedEnd_; }
    Transform* movedAt(std::uint64_t n) const { return moved_[static_cast<std::size_t>(n % kMovedLogSize)]; }
    static constexpr std::size_t kMovedLogSize = 4096;
    // Moves with every change of the tree (objects and components added, removed,
    // moved); lists kept in tree order are rebuilt when it moves. Its values are
    // unique across all scenes of the process, so a list kept for a scene that is
    // gone is never taken for one of a new scene at the same address.
    std::uint64_t structureCount() const { return structure_; }
    // Moves whenever a component is enabled, disabled or started.
    std::uint64_t activityCount() const { return activity_; }

    // Frame passes, called by Engine::step.
    void runStarts();
    void runUpdates();
    void flushDestroyed();

    // Lifecycle plumbing for GameObject and Component.
    void refreshActive(GameObject& object);
    void componentEnabledChanged(Component& component);
    void componentAdded(Component& component);
    void reparent(GameObject& object, GameObject* newParent);

private:
    void setHierarchyActive(GameObject& object, bool active);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    template <class F>
    void guarded(Component& c, const char* hook, F&& f);

    Engine& engine_;
    std::string name_;
    bool started_ = false;
    bool tearingDown_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<Component*> treeOrder_;
    // Stacks of the snapshots setHierarchyActive takes, kept to reuse their storage.
    std::vector<Component*> activationComponents_;
    std::vector<GameObject*> activationChildren_;
    // The started, enabled components whose type updates, in tree order; rebuilt when
    // the tree or a component's activity changes.
    std::vector<Component*> updaters_;
    std::uint64_t updatersBuilt_ = ~std::uint64_t{0};
    std::uint64_t updatersActivity_ = 0;
    std::uint64_t activity_ = 0;  // components enabled, disabled or started
    bool treeDirty_ = true;
    std::uint64_t changes_ = 1;
    std::uint64_t moves_ = 0;
    std::vector<Transform*> moved_ = std::vector<Transform*>(kMovedLogSize, nullptr);  // a ring
    std::uint64_t movedEnd_ = 0;
    std::uint64_t structure_ = nextStructureStamp();
    static std::uint64_t nextStructureStamp();
};

template <class T>
T* Scene::findComponent() const {
    for (auto& r : roots_)
        if (T* t = r->getComponentInChildren<T>(true)) return t;
    return nullptr;
}

}  // namespace engine
