// Registers the game flow's own types: the game manager, the object calls that open
// views, the flags, the fade, the room turn's end event and the ending.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerFlowTypes(engine::TypeRegistry& types);
