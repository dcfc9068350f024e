// Touch areas: shapes in an object's local space, tested against world points through
// the object's full world transform (position, rotation about z, scale). A disabled
// collider, or one on an inactive object, is never hit.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Collider2D : public Component {
public:
    Vec2 offset{0.0f, 0.0f};

    // Whether the world point (x, y; z ignored) lies inside the shape.
    bool overlapPoint(Vec2 world) const;
    virtual bool containsLocal(Vec2 local) const = 0;
    // A point inside the shape, in local space (what a tap aims at).
    virtual Vec2 localCenter() const = 0;
    Vec3 worldCenter() const;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1.0f, 1.0f};

    bool containsLocal(Vec2 local) const override;
    Vec2 localCenter() const override { return offset; }
};

class PolygonCollider2D : public Collider2D {
public:
    // Outline in local space, either winding; offset is added to every point.
    std::vector<Vec2> points;

    bool containsLocal(Vec2 local) const override;
    Vec2 localCenter() const override;
};

// The local point of a transform's plane z = 0 that lands on a world (x, y).
// False when the transform is degenerate (a zero scale).
bool worldToLocal2D(const Mat4& localToWorld, Vec2 world, Vec2& local);

}  // namespace engine
