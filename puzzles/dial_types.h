// Registers the dial puzzle and the sequence puzzle: their enumerations, scene fields
// and the operations their keys bind.
#pragma once

namespace engine {
class TypeRegistry;
}

// Called from the game's registration; its scene fields use the SE enumeration and
// ButtonController registered there.
void registerDialTypes(engine::TypeRegistry& types);
