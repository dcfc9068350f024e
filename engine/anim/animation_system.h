// Advances every enabled animator of the scene once a frame and dispatches the
// animation events they passed. Engine::step calls advance() after the component
// updates and the frame routines.
//
// Order: animators advance in tree order and their poses are applied; only then are
// the collected events dispatched, in animator tree order and then event time, so no
// handler sees a half-advanced set of animations. An event calls its operation on
// every component of the animator's scene object whose registered type has it; it is
// dispatched even if an earlier handler of the same frame disabled the animator or
// played another state (it happened during this frame's advance). Depends on the
// animator, the scene core and the type registry.
#pragma once

#include "engine/core/clock.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"

namespace engine {

class Engine;
class Scene;
struct MethodInfo;
class TypeRegistry;

// Fits an animation event's argument to the parameter of the operation it calls, as a
// dispatch does: enum parameters take an int or the name of one of the enum's
// registered values. False when it does not fit (the call is then skipped). Tools that
// check content before it plays use the same rule.
bool fitEventArgument(const MethodInfo& method, const CallArg& in, const TypeRegistry& types, CallArg& out);
// An event's argument as log lines and content findings quote it ("no argument",
// "3", "\"Open\"").
std::string describeArg(const CallArg& arg);

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void advance(Scene& scene, Micros dt);

    // Logs `makeText()` as a warning the first time the pair (a, b) is seen: content
    // faults found while playing (a missing target, an event nobody receives) would
    // otherwise repeat every frame.
    template <class MakeText>
    void warnOnce(const void* a, const void* b, MakeText&& makeText) {
        if (warned_.insert({a, b}).second) warn(makeText());
    }

    // Animators enabled, active and playing right now (any scene); zero lets a frame
    // skip the pass. One whose non-looping clip has ended is not counted.
    int enabledAnimators() const { return static_cast<int>(enabled_.size()); }

private:
    friend class Animator;
    // Kept as a list, so a frame visits the animators that run, not every component
    // nor the animators whose clip has ended.
    void animatorEnabled(Animator& a);
    void animatorDisabled(Animator& a);
    void dispatch(const PendingAnimationEvent& pending);
    void warn(const std::string& text);

    Engine& engine_;
    // Running animators in the order they started, and the same in tree order for
    // the scene last advanced; the latter is sorted again when either list or the
    // scene's tree changes.
    std::vector<Animator*> enabled_;
    std::vector<Animator*> ordered_;
    bool orderDirty_ = true;
    const Scene* orderedScene_ = nullptr;
    std::uint64_t orderedStructure_ = 0;
    // Reused from frame to frame, so a steady frame does not allocate.
    std::vector<Ref<Animator>> work_;
    std::vector<PendingAnimationEvent> pending_;
    std::vector<PendingAnimationEvent> dispatching_;
    std::vector<Ref<Component>> receivers_;
    std::set<std::pair<const void*, const void*>> warned_;
};

}  // namespace engine
