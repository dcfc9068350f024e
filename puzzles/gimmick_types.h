// Registers the item-use, animation and room gimmicks: their enumeration, scene
// fields and bindable operations (taps, animation events). Call after the game's own
// types, so that the SE enumeration is known when SE(se) is bound.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerGimmickTypes(engine::TypeRegistry& types);
