// Registers the end of the game and the scene change.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerEndingTypes(engine::TypeRegistry& types);
