/*
 * Ties a component to the engine around it: scene, engine and log are looked up through the game
 * object on each call, so gameObject_ must be set first. Routines start and are cancelled under
 * the component's life token. Missing references are logged with the object's path.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
Engine& Component::engine() const { return gameObject_->scene().engine(); }
Log& Component::log() const { return engine().log(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the scene is told, so code it runs in response already sees the new state.
    enabled_ = enabled;
    gameObject_->scene().componentEnabledChanged(*this);
}

RoutineHandle Component::startRoutine(Task<> task, std::string label) {
    // A component on its way out gets an empty handle, and the task never reaches the scheduler.
    if (destroyPending_ || !alive()) return {};
    return engine().scheduler().start(std::move(task), lifeToken(), std::move(label));
}

void Component::stopAllRoutines() { engine().scheduler().cancelOwnedBy(lifeToken().get()); }

std::string_view Component::typeName() const { return engine().types().nameOf(*this); }

void Component::reportMissing(std::string_view field, std::string_view type, std::string_view consequence) const {
    std::string owner(typeName());
    // An unregistered type falls back to its dynamic C++ type name.
    if (owner.empty()) owner = readableTypeName(typeid(*this));
    std::string line = gameObject().path() + ": " + MissingReference::describe(owner, field, type);
    if (!consequence.empty()) line += "; " + std::string(consequence);
    log().error(line);
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; on failure the raw name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace engine
