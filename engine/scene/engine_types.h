// Registers every component type of the engine layer.
#pragma once

namespace engine {
class TypeRegistry;
void registerEngineTypes(TypeRegistry& types);
}  // namespace engine
