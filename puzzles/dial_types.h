// Registers the dial puzzle and the sequence puzzle: their enumerations, scene fields
// and the operations their keys bind.
#pragma once

namespace engine {
class TypeRegistry;
}

// Needs the SE enumeration and ButtonController registered before it.
void registerDialTypes(engine::TypeRegistry& types);
