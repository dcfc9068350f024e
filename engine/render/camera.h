// An orthographic camera of the 2D world. It looks down the z axis from its object's
// position (rotation and scale of the camera object are not used), sees
// 2 x orthographicSize world units of height, and draws into its viewport, a
// rectangle in fractions of the screen measured from the bottom-left corner.
//
// Screen pixels everywhere in the engine have their origin at the top-left corner of
// the screen with y growing downwards (as the platform reports pointer positions);
// world y grows upwards. The conversions below are the one place where that flip
// happens for the world.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/platform/platform.h"

namespace engine {

class GameObject;

// World to screen pixels for one camera and screen size, worked out once for the many
// points of a frame.
struct ScreenProjection {
    Vec2 center;      // the viewport's centre, pixels
    Vec3 eye;         // the camera's world position
    float ppu = 0.0f;  // pixels per world unit
    Vec2 operator()(Vec3 world) const { return {center.x + (world.x - eye.x) * ppu, center.y - (world.y - eye.y) * ppu}; }
};

class Camera : public Component {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size);
    // (x, y, width, height) in fractions of the screen, y from the bottom.
    Rect viewport() const { return viewport_; }
    void setViewport(Rect viewport);
    float depth() const { return depth_; }
    void setDepth(float depth);
    std::uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(std::uint32_t mask);
    bool seesLayer(int layer) const;
    bool sees(const GameObject& object) const;
    Color clearColor() const { return clearColor_; }
    void setClearColor(Color c);
    bool clears() const { return clears_; }
    void setClears(bool on);

    // Drawing and hit testing use a camera only while it is enabled and active.
    bool rendering() const { return isActiveAndEnabled(); }

    // The viewport in screen pixels (origin top-left, y down), clamped to the screen.
    Rect viewportPixels(ScreenSize screen) const;
    bool containsScreenPoint(Vec2 pixel, ScreenSize screen) const;
    // Pixels per world unit on this screen (0 for an empty viewport).
    float pixelsPerUnit(ScreenSize screen) const;
    Vec2 worldToScreen(Vec3 world, ScreenSize screen) const { return projection(screen)(world); }
    ScreenProjection projection(ScreenSize screen) const;
    // The world point (z = 0) seen at a screen pixel; the pixel may lie outside the
    // viewport, the mapping simply extends.
    Vec3 screenToWorld(Vec2 pixel, ScreenSize screen) const;

private:
    void changed();

    float orthographicSize_ = 5.0f;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = kAllLayers;
    Color clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    bool clears_ = true;
};

}  // namespace engine
