/*
 * Advances the enabled animators of a scene once per call and then delivers the animation events
 * their clips passed. The work runs in two phases: every pose is applied first, in tree order,
 * while events collect in a pending list; only then are they dispatched, so a handler sees the
 * whole scene already posed. Dispatch looks up the event's operation by name on the components of
 * the animator's object and converts the argument to the type that operation takes. Animators must
 * report being enabled and disabled, since the system finds them through that list alone.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// Strings are put in quotes so that a warning tells the text "1" from the number 1.
std::string describeArg(const CallArg& arg) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "no argument"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return std::to_string(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(Visitor{}, arg);
}

namespace {

}  // namespace

// Converts an event's argument to the kind the method declares. `out` is written only when the
// result is true; a method without a parameter accepts an event with any argument and drops it.
bool fitEventArgument(const MethodInfo& method, const CallArg& in, const TypeRegistry& types, CallArg& out) {
    const int* i = std::get_if<int>(&in);
    const float* f = std::get_if<float>(&in);
    const std::string* s = std::get_if<std::string>(&in);
    switch (method.arg) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Bool:
            if (const bool* b = std::get_if<bool>(&in)) out = *b;
            else if (i) out = *i != 0;
            else return false;
            return true;
        case ArgKind::Int:
            // Only whole floats pass: 3.0 becomes 3, while 2.5 is refused. The bound stays below
            // the largest int, about 2.147e9, so the cast is defined; it also stops infinity, and
            // NaN fails the comparison with itself.
            if (i) out = *i;
            else if (f && std::trunc(*f) == *f && std::fabs(*f) < 2.0e9f) out = static_cast<int>(*f);
            else return false;
            return true;
        case ArgKind::Float:
            if (f) out = *f;
            else if (i) out = static_cast<float>(*i);
            else return false;
            return true;
        case ArgKind::String:
            if (!s) return false;
            out = *s;
            return true;
        case ArgKind::Enum:
            // A number is taken as the enum's value as it stands; a string must name a value of
            // the registered enum, so an unknown enum or name does not fit.
            if (i) {
                out = *i;
                return true;
            }
            if (s) {
                const EnumInfo* info = types.findEnum(method.enumName);
                const int* v = info ? info->valueOf(*s) : nullptr;
                if (!v) return false;
                out = *v;
                return true;
            }
            return false;
    }
    return false;
}

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}

void AnimationSystem::warn(const std::string& text) { engine_.log().warning(text); }

void AnimationSystem::animatorEnabled(Animator& a) {
    // Adds without looking for an existing entry, so each enabling needs one matching disabling,
    // which removes a single entry.
    enabled_.push_back(&a);
    orderDirty_ = true;
}

void AnimationSystem::animatorDisabled(Animator& a) {
    // The last entry fills the gap, which avoids shifting the rest but scrambles the list; the
    // tree order comes from the sort in advance().
    if (auto it = std::find(enabled_.begin(), enabled_.end(), &a); it != enabled_.end()) {
        *it = enabled_.back();
        enabled_.pop_back();
    }
    // Needed even if the others keep their order: `ordered_` holds raw pointers and would still
    // contain this animator.
    orderDirty_ = true;
}

void AnimationSystem::advance(Scene& scene, Micros dt) {
    if (enabled_.empty()) return;
    // The sorted list is kept between frames and rebuilt only after an animator was switched on or
    // off, for another scene, or when the scene's structure count has moved.
    if (orderDirty_ || orderedScene_ != &scene || orderedStructure_ != scene.structureCount()) {
        scene.componentsInTreeOrder();  // brings every treeIndex() up to date
        ordered_.clear();
        for (Animator* a : enabled_)
            if (&a->scene() == &scene) ordered_.push_back(a);
        std::sort(ordered_.begin(), ordered_.end(),
                  [](const Animator* x, const Animator* y) { return x->treeIndex() < y->treeIndex(); });
        orderDirty_ = false;
        orderedScene_ = &scene;
        orderedStructure_ = scene.structureCount();
    }
    // Snapshot first: applying a pose can run hooks (an "active" track) that change the
    // tree and which animators are enabled.
    work_.clear();
    for (Animator* a : ordered_) work_.emplace_back(a);

    pending_.clear();
    for (const Ref<Animator>& ref : work_) {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;  // switched off by an earlier pose
        try {
            a->advance(dt, pending_);
        } catch (const std::exception& e) {
            // A failing animator is logged and the loop goes on, so the others still advance;
            // events it had already queued are still dispatched.
            engine_.log().error("Animator on " + a->gameObject().path() + " failed: " + e.what());
        }
    }
    work_.clear();

    // Handlers may play animators (which only rewinds them) but never add to the list
    // being dispatched: new events belong to the next frame's advance.
    dispatching_.swap(pending_);
    for (const PendingAnimationEvent& p : dispatching_) dispatch(p);
    dispatching_.clear();
}

void AnimationSystem::dispatch(const PendingAnimationEvent& p) {
    Animator* animator = p.animator.get();
    // An earlier handler in the same pass may have destroyed the animator, so its event is dropped
    // here.
    if (!animator || !p.clip || p.eventIndex >= p.clip->events.size()) return;
    const AnimationClip& clip = *p.clip;
    const AnimationEvent& event = clip.events[p.eventIndex];
    GameObject& object = animator->gameObject();
    const TypeRegistry& types = engine_.types();

    // Snapshot: a handler may add or destroy components of this object.
    receivers_.clear();
    for (const auto& c : object.components()) receivers_.emplace_back(c.get());

    bool reached = false;
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].get();
        if (!c) continue;
        const ComponentType* type = types.typeOf(*c);
        const MethodInfo* method = type ? type->findMethod(event.function) : nullptr;
        if (!method) continue;
        // Set before the argument is checked, so a misfit gives its own warning and not also the
        // one about reaching no component.
        reached = true;
        CallArg arg;
        if (!fitEventArgument(*method, event.arg, types, arg)) {
            warnOnce(&event, method, [&] {
                return "animation event " + event.function + " of clip '" + clip.name + "' on " + object.path() +
                       ": " + describeArg(event.arg) + " does not fit the parameter of " + type->name + "." +
                       method->name;
            });
            continue;
        }
        try {
            method->invoke(*c, arg);
        } catch (const std::exception& e) {
            engine_.log().error("animation event " + event.function + " of clip '" + clip.name + "' on " +
                                object.path() + " failed: " + e.what());
        } catch (...) {
            engine_.log().error("animation event " + event.function + " of clip '" + clip.name + "' on " +
                                object.path() + " failed");
        }
    }
    receivers_.clear();
    if (!reached)
        warnOnce(&clip, &event, [&] {
            return "animation event " + event.function + " of clip '" + clip.name + "' on " + object.path() +
                   " reached no component with that operation";
        });
}

}  // namespace engine
