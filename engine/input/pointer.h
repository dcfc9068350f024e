// What components implement to receive taps, and what they receive. The pointer
// dispatch (input.h) sends each event to the enabled handlers on the object that was
// hit or, when it has none, on its nearest ancestor that has one.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Camera;
class GameObject;

struct PointerEvent {
    Vec2 screenPosition{0.0f};  // pixels, origin top-left, y down
    // Through the camera that saw the hit (a UI element's canvas camera); for a
    // screen-overlay canvas, the pixel position with z = 0.
    Vec3 worldPosition{0.0f};
    int pointerId = 0;
    GameObject* target = nullptr;  // the object hit (not necessarily the handler's)
    Camera* camera = nullptr;      // empty for a screen-overlay canvas or no hit
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    // Goes to the handler object that received the down, wherever the pointer is.
    virtual void onPointerUp(const PointerEvent&) {}
    // After the up, when the up hits the same handler object as the down.
    virtual void onPointerClick(const PointerEvent&) {}
    // Pointer moves while pressed, to the handler object that received the down.
    virtual void onPointerDrag(const PointerEvent&) {}
};

}  // namespace engine
