/*
 * Places a sprite in the world: the corners are laid out in local space around the pivot, then
 * carried through the object's transform.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

void SpriteRenderer::setSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    scene().markChanged();
}

bool SpriteRenderer::worldCorners(std::array<Vec3, 4>& out) const {
    const SpritePtr& s = sprite();
    if (!s) return false;
    // The pivot is a fraction of the sprite measured from its bottom-left corner.
    Vec2 size = s->size();
    Vec2 pivot = s->pivot();
    // Size (2, 1) with pivot (0.5, 0) gives left -1, right 1, bottom 0, top 1.
    float left = -pivot.x * size.x;
    float bottom = -pivot.y * size.y;
    float right = left + size.x;
    float top = bottom + size.y;
    Mat4 m = transform().localToWorld();
    // w is 1 so that the matrix's translation applies to the point.
    auto at = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    out = {at(left, top), at(right, top), at(right, bottom), at(left, bottom)};
    return true;
}

}  // namespace engine
