/*
 * Tests world points against shapes by carrying the point into local space, where each shape
 * answers containsLocal() without regard to position, rotation or scale. The way back,
 * worldCenter(), takes the shape's localCenter() and sends it through the transform. Both shapes
 * apply offset in local space, so it turns and scales with the object.
 */
#include "engine/input/colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

bool worldToLocal2D(const Mat4& m, Vec2 world, Vec2& local) { return inverseAffine2D(m, world, local); }

bool Collider2D::overlapPoint(Vec2 world) const {
    Vec2 local;
    // A transform that cannot be inverted has no local point to test and counts as a miss.
    if (!worldToLocal2D(transform().localToWorld(), world, local)) return false;
    return containsLocal(local);
}

Vec3 Collider2D::worldCenter() const {
    Vec2 c = localCenter();
    return transform().transformPoint(Vec3(c.x, c.y, 0.0f));
}

bool BoxCollider2D::containsLocal(Vec2 local) const {
    Vec2 d = local - offset;
    // Points on the edge are inside, and a negative size acts like its absolute value.
    return std::fabs(d.x) <= 0.5f * std::fabs(size.x) && std::fabs(d.y) <= 0.5f * std::fabs(size.y);
}

bool PolygonCollider2D::containsLocal(Vec2 local) const {
    if (points.size() < 3) return false;
    Vec2 p = local - offset;
    bool inside = false;  // even-odd crossings of a ray towards +x
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vec2 a = points[i], b = points[j];
        // Strict on one end only, so a ray through a shared vertex is not counted twice.
        // Horizontal edges never pass, which keeps the division below away from zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

Vec2 PolygonCollider2D::localCenter() const {
    if (points.empty()) return offset;
    // Area centroid first; a concave outline may have it outside, so fall back to
    // the vertex average and then to a scan of the bounding box.
    float area = 0.0f;
    Vec2 c{0.0f};
    Vec2 avg{0.0f};
    Vec2 lo = points[0], hi = points[0];
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2 a = points[i], b = points[(i + 1) % points.size()];
        float cross = a.x * b.y - b.x * a.y;
        area += cross;
        c += (a + b) * cross;
        avg += a;
        lo = glm::min(lo, a);
        hi = glm::max(hi, a);
    }
    avg /= static_cast<float>(points.size());
    if (std::fabs(area) > 1e-12f) {
        // area holds twice the signed area, so the usual divisor of six areas is 3 * area; the
        // sign cancels for either winding. The unit square gives area 2 and c (3, 3), hence (0.5,
        // 0.5).
        Vec2 centroid = c / (3.0f * area) + offset;
        if (containsLocal(centroid)) return centroid;
    }
    if (containsLocal(avg + offset)) return avg + offset;
    constexpr int kSteps = 32;
    for (int iy = 1; iy < kSteps; ++iy)
        for (int ix = 1; ix < kSteps; ++ix) {
            // Steps 1 to 31 of 32 stay off the box's border; the first grid point inside wins,
            // lowest y first.
            Vec2 t{static_cast<float>(ix) / kSteps, static_cast<float>(iy) / kSteps};
            Vec2 p = lo + (hi - lo) * t + offset;
            if (containsLocal(p)) return p;
        }
    return avg + offset;
}

}  // namespace engine
