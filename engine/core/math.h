// Value types shared by the engine: vectors and quaternions (glm, single precision),
// colours and rectangles.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Maps a point of the plane z = 0 back through the 2D affine part of `m` (its
// translation and the upper-left 2x2); false when that part cannot be inverted.
inline bool inverseAffine2D(const Mat4& m, Vec2 point, Vec2& out) {
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (det > -1e-12f && det < 1e-12f) return false;
    const float px = point.x - m[3][0];
    const float py = point.y - m[3][1];
    out = {(d * px - b * py) / det, (-c * px + a * py) / det};
    return true;
}

inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation about the screen's normal (z), in degrees.
inline Quat rotationZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace engine
