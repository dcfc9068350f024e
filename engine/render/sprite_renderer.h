// A sprite view in the world: draws its sprite centred on the sprite's pivot at the
// object's world transform, one sprite pixel being 1 / pixelsPerUnit world units,
// scaled by the transform. Among the sprites a camera sees, a higher sortingOrder
// draws on top; equal orders draw in tree order.
#pragma once

#include <array>

#include "engine/render/graphic.h"

namespace engine {

class SpriteRenderer : public Graphic {
public:
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    // The sprite's corners in world space: top-left, top-right, bottom-right,
    // bottom-left of the picture. False without a sprite.
    bool worldCorners(std::array<Vec3, 4>& out) const;

private:
    int sortingOrder_ = 0;
};

}  // namespace engine
