// Base of everything attached to a scene object. The scene calls the hooks:
//   onCreate   once, when the object is first active in the hierarchy (an object that
//              starts inactive creates its components only when first activated);
//   onEnable   each time the component becomes enabled and active in the hierarchy;
//   onStart    once, before its first frame update;
//   onUpdate   once a frame while enabled and active;
//   onDisable  each time it stops being enabled and active;
//   onDestroy  when destroyed (only if it was created).
// Calls go in tree order, parents before children, components in attachment order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {

class Engine;
class GameObject;
class Log;
class Scene;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    Log& log() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }
    bool created() const { return created_; }
    bool started() const { return started_; }
    // Place in the scene's tree order, current after Scene::componentsInTreeOrder().
    std::size_t treeIndex() const { return treeIndex_; }

    // Starts a routine owned by this component: it is never resumed after the
    // component is destroyed.
    RoutineHandle startRoutine(Task<> task, std::string label = {});
    void stopAllRoutines();

    // Registered type name, for logs and errors ("" for unregistered types).
    std::string_view typeName() const;

    // The one report of a scene link this component needs and lacks, as an error: its
    // object's path, the MissingReference text (this component's type, `field`, the
    // `type` it should point to) and, when given, what follows from it.
    void reportMissing(std::string_view field, std::string_view type, std::string_view consequence = {}) const;

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The base does nothing, and says so: a component whose type does not override
    // this leaves the scene's update list after its first frame.
    virtual void onUpdate() { updates_ = false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Scene;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // onEnable ran and onDisable has not since
    bool destroyPending_ = false;
    bool updates_ = true;        // cleared by the base onUpdate: nothing to call each frame
    std::size_t treeIndex_ = 0;  // place in the scene's tree order, kept by the scene
};

}  // namespace engine
