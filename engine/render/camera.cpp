/*
 * Holds a camera's settings and converts between world units and screen pixels. Setters return
 * early on an equal value, so only a real change marks the scene. The conversions share
 * viewportPixels() and scale around the viewport's centre, which shows the camera's own position.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

void Camera::changed() { scene().markChanged(); }

void Camera::setOrthographicSize(float size) {
    if (size == orthographicSize_) return;
    orthographicSize_ = size;
    changed();
}

void Camera::setViewport(Rect viewport) {
    if (viewport == viewport_) return;
    viewport_ = viewport;
    changed();
}

void Camera::setDepth(float depth) {
    if (depth == depth_) return;
    depth_ = depth;
    changed();
}

void Camera::setCullingMask(std::uint32_t mask) {
    if (mask == cullingMask_) return;
    cullingMask_ = mask;
    changed();
}

// Layers are the 32 bits of the mask; the range check also keeps the shift below from being
// undefined.
bool Camera::seesLayer(int layer) const {
    if (layer < 0 || layer > 31) return false;
    return ((cullingMask_ >> layer) & 1u) != 0;
}

bool Camera::sees(const GameObject& object) const { return seesLayer(object.layer()); }

void Camera::setClearColor(Color c) {
    if (c == clearColor_) return;
    clearColor_ = c;
    changed();
}

void Camera::setClears(bool on) {
    if (on == clears_) return;
    clears_ = on;
    changed();
}

// The top half of the screen, (0, 0.5, 1, 0.5), on 800 x 600 gives y 0 and height 300.
Rect Camera::viewportPixels(ScreenSize screen) const {
    float w = static_cast<float>(screen.width);
    float h = static_cast<float>(screen.height);
    float x0 = std::clamp(viewport_.x, 0.0f, 1.0f);
    float y0 = std::clamp(viewport_.y, 0.0f, 1.0f);
    // Both edges are clamped, not the width: x -0.25 with width 0.5 leaves 0 to 0.25, the part
    // really on screen.
    float x1 = std::clamp(viewport_.x + viewport_.width, 0.0f, 1.0f);
    float y1 = std::clamp(viewport_.y + viewport_.height, 0.0f, 1.0f);
    // A negative size collapses to an empty rectangle instead of an inverted one.
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    // Fractions count from the bottom; pixels from the top.
    return Rect{x0 * w, (1.0f - y1) * h, (x1 - x0) * w, (y1 - y0) * h};
}

bool Camera::containsScreenPoint(Vec2 pixel, ScreenSize screen) const {
    Rect vp = viewportPixels(screen);
    return vp.width > 0.0f && vp.height > 0.0f && vp.contains(pixel);
}

float Camera::pixelsPerUnit(ScreenSize screen) const {
    Rect vp = viewportPixels(screen);
    // Zero marks a camera without a usable scale and avoids the division. Otherwise size 5 in a
    // viewport 600 high gives 60 pixels per unit.
    if (orthographicSize_ <= 0.0f) return 0.0f;
    return vp.height / (2.0f * orthographicSize_);
}

ScreenProjection Camera::projection(ScreenSize screen) const {
    const Rect vp = viewportPixels(screen);
    // The eye from the world matrix (its translation, as position() gives), which
    // leaves the transform fresh: a move of it or of a parent is then logged.
    const Vec3 eye(transform().localToWorld()[3]);
    return {vp.center(), eye, orthographicSize_ > 0.0f ? vp.height / (2.0f * orthographicSize_) : 0.0f};
}

Vec3 Camera::screenToWorld(Vec2 pixel, ScreenSize screen) const {
    Rect vp = viewportPixels(screen);
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit(screen);
    // Without a scale there is nothing to invert, so every pixel maps to the camera's own x and y.
    if (ppu <= 0.0f) return {eye.x, eye.y, 0.0f};
    Vec2 c = vp.center();
    // The inverse of ScreenProjection: at 60 pixels per unit, a pixel 120 above the centre lies 2
    // units above the eye.
    return {eye.x + (pixel.x - c.x) / ppu, eye.y - (pixel.y - c.y) / ppu, 0.0f};
}

}  // namespace engine
