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
    // A multiplier applied when drawing, owned by a controlling element (a button's
    // interactable state), so that it never overwrites the colour the game and the
    // animations set.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color tint);
    // color() x stateTint(), what is drawn.
    Color drawnColor() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    SpritePtr sprite_;
    Color color_{};
    Color stateTint_{};
};

}  // namespace engine
