// Where a finger would tap a scene object: the centre of its UI rectangle through its
// canvas, else the centre of its touch area or sprite through the top-most camera
// that sees it. Shared by every backend that taps objects by path (the headless
// runner, the script runner on the window front end). Depends on the scene, the
// cameras and the UI geometry.
#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/platform.h"

namespace engine {

class GameObject;
class Scene;

// Empty when the object is inactive or not on screen; `why` gets the reason.
std::optional<Vec2> tapPointOf(Scene& scene, ScreenSize screen, GameObject& object, std::string* why = nullptr);

}  // namespace engine
