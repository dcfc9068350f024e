// Position, rotation and scale of a scene object relative to its parent. The world
// matrix is derived through the parent chain when first asked and kept until this
// transform or one above it changes (a change marks the subtree below, stopping at
// parts already marked, so a move costs the objects it moves). The hierarchy itself
// lives in GameObject, and the transform's hierarchy calls forward to it.
#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    // The product of the local scales up the chain (exact without rotation).
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const;
    // Re-parents the scene object; with worldPositionStays the world position,
    // rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);

    // The parent changed: the world matrix of this subtree is worked out again.
    void parentChanged() { markWorldDirty(); }

private:
    void changed();
    void markWorldDirty();

    GameObject& owner_;
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1.0f};
};

}  // namespace engine
