// Registers the hint window and the hand, with the scene format of the hint sets.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerHintTypes(engine::TypeRegistry& types);
