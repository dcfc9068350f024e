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

void Graphic::onEnable() { scene().markChanged(); }
void Graphic::onDisable() { scene().markChanged(); }

}  // namespace engine
