#include "engine/scene/engine_types.h"

#include "engine/scene/registry.h"

namespace engine {

void registerAnimationTypes(TypeRegistry& types);
void registerAudioTypes(TypeRegistry& types);

void registerEngineTypes(TypeRegistry& types) {
    registerAnimationTypes(types);
    registerAudioTypes(types);
}

}  // namespace engine
