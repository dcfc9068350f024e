// Where UI elements land on the screen: the chain from an element's local space
// through its ancestors' transforms to canvas space, and from there to pixels. Used
// by the draw list, by the pointer dispatch and by the headless runner.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/platform/platform.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

// The outermost canvas on the object or its ancestors, or nullptr.
Canvas* rootCanvasOf(const GameObject& object);
// From the object's local space to the canvas space of `root` (the object must be
// `root`'s object or below it).
Mat4 localToCanvas(const GameObject& object, const Canvas& root);
// The element's rectangle on screen: top-left, top-right, bottom-right, bottom-left.
// False when the element is not under a canvas.
bool uiScreenCorners(RectTransform& rect, ScreenSize screen, std::array<Vec2, 4>& out);
// The screen pixel as a point in the element's local space. False when the element
// is not under a canvas or its transform is degenerate.
bool uiScreenToLocal(RectTransform& rect, ScreenSize screen, Vec2 pixel, Vec2& local);

// Whether a point lies inside a convex quad given in either winding (edges count).
bool quadContains(const std::array<Vec2, 4>& quad, Vec2 p);

}  // namespace engine
