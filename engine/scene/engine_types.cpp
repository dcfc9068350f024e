/*
 * Runs the render, UI, input, animation and audio registrations on one registry, in an order that
 * matters because TypeBuilder::base looks the base up at once and stores null if it is not
 * registered yet.
 */
#include "engine/scene/engine_types.h"

#include "engine/scene/registry.h"

namespace engine {

void registerRenderTypes(TypeRegistry& types);
void registerUiTypes(TypeRegistry& types);
void registerInputTypes(TypeRegistry& types);
void registerAnimationTypes(TypeRegistry& types);
void registerAudioTypes(TypeRegistry& types);

void registerEngineTypes(TypeRegistry& types) {
    // Base types before the types derived from them.
    registerRenderTypes(types);
    registerUiTypes(types);
    registerInputTypes(types);
    registerAnimationTypes(types);
    registerAudioTypes(types);
}

}  // namespace engine
