// Row layout: lays out a row of equal UI images or of equal sprite views. It can copy
// the first element, spaces the elements evenly, centres the row and gives every
// element the size (or scale) of its own object. It acts once a frame and only on a
// change of the count, the gap or its own size or scale since the last frame.
// Depends on the UI rectangles, transforms and the engine's object copying.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class AutoPosition : public engine::Component {
public:
    // Scene. Element 0 of the row is the model that copies are made of; images are
    // used when present, the sprite views otherwise.
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    std::int32_t count = 0;
    std::int32_t count_keep = 0;
    float space = 0.0f;
    float space_keep = 0.0f;
    engine::Vec2 size_keep_Image{0.0f, 0.0f};
    engine::Vec3 size_keep_SpriteRenderer{0.0f, 0.0f, 0.0f};
    engine::Vec2 def_pos{0.0f, 0.0f};
    engine::Ref<engine::RectTransform> rectTransform_Image;  // own rectangle, image rows
    engine::Transform* transform_SpriteRenderer = nullptr;   // own transform, sprite rows

    // Vectors closer than this (squared length of the difference) count as equal.
    static constexpr float kSameVector = 9.9999994e-11f;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void rebuild();
    void layOut();
    // True when the frame's work ends here (the images took a new size).
    bool sizeImages();
    void scaleSprites();
    // Whether the first `count` elements exist; warns once per shortfall.
    bool rowComplete(std::size_t listSize);

    bool warnedShort_ = false;
};
