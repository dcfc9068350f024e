#include "engine/scene/engine_types.h"

#include "engine/scene/registry.h"

namespace engine {

void registerRenderTypes(TypeRegistry& types);
void registerUiTypes(TypeRegistry& types);
void registerInputTypes(TypeRegistry& types);

void registerEngineTypes(TypeRegistry& types) {
    registerRenderTypes(types);
    registerUiTypes(types);
    registerInputTypes(types);
}

}  // namespace engine
