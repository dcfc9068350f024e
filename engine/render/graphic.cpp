/*
 * Holds the setters behind the picture state: a changed sprite, colour or state tint marks the
 * scene changed, while writing an equal value returns early and marks nothing.
 */
#include "engine/render/graphic.h"

#include "engine/core/scene.h"

namespace engine {

void Graphic::setSprite(SpritePtr sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    scene().markChanged();
}

void Graphic::setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    scene().markChanged();
}

void Graphic::setStateTint(Color tint) {
    if (tint == stateTint_) return;
    stateTint_ = tint;
    scene().markChanged();
}

// Multiplies per channel: alpha 0.5 under a state alpha of 0.5 draws at 0.25.
Color Graphic::drawnColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
}

void Graphic::onEnable() { scene().markChanged(); }
void Graphic::onDisable() { scene().markChanged(); }

}  // namespace engine
