// Registers the pressable buttons: the room's turn arrows and the general button.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerButtonTypes(engine::TypeRegistry& types);
