// Registers the scene items and progress views: their enumerations, scene fields and
// bindable operations.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerProgressTypes(engine::TypeRegistry& types);
