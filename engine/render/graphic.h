// What sprite views (in the world) and UI images (in the user interface) share: a
// sprite and a tint colour. Animation tracks and the game's tint and sprite changes
// go through this base, whichever kind of picture it is.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite);
    Color color() const { return color_; }
    void setColor(Color color);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    SpritePtr sprite_;
    Color color_{};
};

}  // namespace engine
