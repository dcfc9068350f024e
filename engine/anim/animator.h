// The animator component: named states, each a clip, one of them playing. The
// animation system advances it once a frame (Engine::step, after the updates) and
// dispatches its events after every animator has moved. Depends on the clip type and
// the scene core.
//
// Timing rule: play() only selects the state and rewinds it to 0. Each advance first
// moves the time on by dt, then applies the pose sampled at the new time; the events
// fired are those whose time lies in (previous time, new time], where the first advance
// after play() also includes time 0. A non-looping clip stops at its length (the events
// at exactly `length` fire, the last pose stays where it was put and is no longer
// rewritten); a looping clip wraps and fires each cycle's events in order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/clock.h"
#include "engine/core/component.h"

namespace engine {

class AnimationSystem;
class TypeRegistry;

// The states of an animator: state name -> clip.
struct AnimatorStates {
    std::map<std::string, ClipPtr, std::less<>> clips;
};

struct PendingAnimationEvent;

class Animator : public Component {
public:
    // How many loop cycles a single advance fires events for; the events of further
    // cycles in one long frame are skipped (the time itself still lands exactly).
    static constexpr int kMaxCyclesPerAdvance = 8;

    // Adds or replaces a state. A clip with unsorted events is copied and sorted.
    void addState(std::string name, ClipPtr clip);
    const AnimatorStates& states() const { return states_; }
    bool hasState(std::string_view name) const;

    // Played when the animator is first enabled, if nothing was played before.
    const std::string& defaultState() const { return defaultState_; }
    void setDefaultState(std::string name) { defaultState_ = std::move(name); }

    // Starts `state` from time 0. Allowed while disabled: it then runs once enabled.
    // An unknown state logs a warning and changes nothing.
    void play(std::string_view state);
    // The same, for bound calls (buttons, events).
    void playBound(const std::string& state) { play(state); }

    // "" when nothing was played.
    const std::string& currentState() const { return state_; }
    const ClipPtr& currentClip() const { return clip_; }
    // Seconds into the current state (within the current cycle for looping clips).
    float stateTime() const { return static_cast<float>(static_cast<double>(time_) / 1e6); }
    // True from play() until a non-looping clip reaches its end, whether or not the
    // animator is enabled at the moment.
    bool isPlaying() const { return clip_ && !finished_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;
    friend void registerAnimationTypes(TypeRegistry& types);

    // One frame: moves time on, appends the events passed to `out`, applies the pose.
    void advance(Micros dt, std::vector<PendingAnimationEvent>& out);
    void collectEvents(const ClipPtr& clip, Micros from, Micros to, bool includeFrom,
                       std::vector<PendingAnimationEvent>& out);
    void applyPose(const AnimationClip& clip, float t);
    // Where the targets of relative tracks stood when the state started.
    void captureRelativeBases(const AnimationClip& clip);
    // Joins or leaves the animation system's list as enabled and playing say.
    void syncRunning();

    AnimatorStates states_;
    std::string defaultState_;
    std::string state_;
    ClipPtr clip_;
    Micros time_ = 0;  // whole microseconds into the state
    bool fresh_ = false;     // no advance since play(): time 0 is still to be passed
    bool finished_ = false;  // a non-looping clip reached its end
    bool everPlayed_ = false;
    bool registered_ = false;  // in the animation system's list of running animators
    std::vector<Vec3> relativeBases_;  // one per track of the clip; used by relative tracks
};

// Registers "Animator" (fields "states", "defaultState"; operation "play").
void registerAnimationTypes(TypeRegistry& types);

// An event collected during an advance, dispatched later by the animation system.
struct PendingAnimationEvent {
    Ref<Animator> animator;
    ClipPtr clip;  // keeps the event alive even if the state is replaced meanwhile
    std::size_t eventIndex = 0;
};

}  // namespace engine
