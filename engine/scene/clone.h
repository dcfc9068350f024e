// Copies a scene object with its children and components (what the row layout does
// with its template picture, and what the game calls "instantiate").
//
// Components are made through the type registry and their registered fields copied
// with each field's codec; references into the copied subtree are redirected to the
// copies, references elsewhere are kept. The copy is built inactive and activated
// last, so every copied field is in place before the first creation hook runs.
//
// Depends on the core's scene tree and the type registry.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

class GameObject;

// The copy of `original` (children, components, tag, layer, active and enabled flags,
// local transforms) under `parent` (nullptr: a root of the original's scene) at the
// given world position and rotation; its local scale is the original's. The name
// defaults to the original's name + "(Clone)". A component whose exact type is not
// registered is skipped with a warning. nullptr when `original` is gone.
GameObject* instantiate(GameObject& original, GameObject* parent, Vec3 worldPosition, Quat worldRotation,
                        std::string name = {});

}  // namespace engine
