// Registers the row layout.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerLayoutTypes(engine::TypeRegistry& types);
