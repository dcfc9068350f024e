/*
 * Turns local position, rotation and scale into world matrices on demand. A setter that alters a
 * value passes through changed(), which logs the transform as stale with the scene, marks its
 * subtree and notes the move; nothing is computed until localToWorld() is next called. The
 * world-space setters convert into the parent's space and end in the local setters, so they share
 * that path. World rotation and lossy scale have no cache and walk the parent chain on each call.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void Transform::changed() {
    // Stale already (its world not read since it last went stale): logged again, so
    // that what follows moves sees every move of it.
    if (worldDirty_) owner_.scene().transformStale(*this);
    // Returns at once if the flag was already set, so one change logs this transform once, not
    // twice.
    markWorldDirty();
    owner_.scene().markMoved();
}

void Transform::markWorldDirty() {
    // A clean transform has clean ancestors, so a dirty one has dirty descendants:
    // the walk ends where it finds one.
    if (worldDirty_) return;
    worldDirty_ = true;
    owner_.scene().transformStale(*this);
    for (std::size_t i = 0; i < owner_.childCount(); ++i) owner_.child(i)->transform().markWorldDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    changed();
}

Mat4 Transform::localMatrix() const {
    // Translation times rotation times scale: a point is scaled first and moved last. With scale 2
    // and position (10, 0, 0), local (1, 0, 0) lands on (12, 0, 0).
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorld() const {
    if (worldDirty_) {
        const Transform* p = parent();
        // The recursion cleans the ancestors first, which upholds the rule markWorldDirty() relies
        // on to stop early.
        world_ = p ? p->localToWorld() * localMatrix() : localMatrix();
        worldDirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
    Transform* p = parent();
    // The local position is already in the parent's space, so the parent's matrix applies, not
    // this transform's own.
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_.setParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

}  // namespace engine
