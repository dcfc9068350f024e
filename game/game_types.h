// Registers the game's component types, their scene fields and bindable operations.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerGameTypes(engine::TypeRegistry& types);
