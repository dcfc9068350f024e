// Registers the item-requesting characters and their speech bubbles.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerCharacterTypes(engine::TypeRegistry& types);
