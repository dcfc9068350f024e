// Registers the developer tools: the debug component and the screenshot taker.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerDevtoolsTypes(engine::TypeRegistry& types);
