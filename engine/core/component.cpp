/*
 * Forwards a component's requests to the scene and engine it reaches through its game object, so
 * these calls need gameObject_ to be set first.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
Engine& Component::engine() const { return gameObject_->scene().engine(); }
Log& Component::log() const { return engine().log(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the scene is told, so the scene can read the new value.
    enabled_ = enabled;
    gameObject_->scene().componentEnabledChanged(*this);
}

// A component being destroyed gets an empty handle and its task is not started. The life token
// marks the routine as this component's, and stopAllRoutines cancels by the same token.
RoutineHandle Component::startRoutine(Task<> task, std::string label) {
    if (destroyPending_ || !alive()) return {};
    return engine().scheduler().start(std::move(task), lifeToken(), std::move(label));
}

void Component::stopAllRoutines() { engine().scheduler().cancelOwnedBy(lifeToken().get()); }

std::string_view Component::typeName() const { return engine().types().nameOf(*this); }

}  // namespace engine
