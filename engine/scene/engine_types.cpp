#include "engine/scene/engine_types.h"

#include "engine/scene/registry.h"

namespace engine {

void registerEngineTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace engine
