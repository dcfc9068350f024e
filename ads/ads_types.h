// Registers the advertising components, their scene fields and bindable operations.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerAdsTypes(engine::TypeRegistry& types);
