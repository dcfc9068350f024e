// How a pressable picture looks while it is held, shared by the room arrows and the
// push buttons: it sinks by the press offset, shows the pressed sprite when there is
// one and takes the press tint; released, it returns to its rest place, rest sprite
// and rest tint. The buttons keep the settings as their own scene fields and pass them
// at every press, so changes made after creation count. Works on a UI image and on a
// sprite view alike (both are engine Graphics).
#pragma once

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/graphic.h"

class PressLook {
public:
    // The owning button's settings at the moment of the press.
    struct Style {
        const engine::SpritePtr& pressedSprite;  // none: the sprite is left as it is
        const engine::SpritePtr& defaultSprite;  // shown again on release
        float pressOffsetY;                      // 0: the picture does not move
        engine::Color pressColor;
        engine::Color defaultColor;
    };

    // Remembers where the picture rests, at the button's creation. Without a picture
    // or an offset there is nothing to move.
    void rest(engine::Graphic* picture, float pressOffsetY) {
        if (pressOffsetY == 0.0f || !picture) return;
        target_ = &picture->transform();
        defaultPos_ = target_->localPosition();
        movePos_ = {defaultPos_.x, defaultPos_.y - pressOffsetY, defaultPos_.z};
    }

    void press(engine::Graphic* picture, const Style& s) const {
        if (s.pressOffsetY != 0.0f && target_) target_->setLocalPosition(movePos_);
        if (!picture) return;
        if (s.pressedSprite) picture->setSprite(s.pressedSprite);
        picture->setColor(s.pressColor);
    }

    void release(engine::Graphic* picture, const Style& s) const {
        if (s.pressOffsetY != 0.0f && target_) target_->setLocalPosition(defaultPos_);
        if (!picture) return;
        if (s.pressedSprite) picture->setSprite(s.defaultSprite);
        picture->setColor(s.defaultColor);
    }

private:
    engine::Transform* target_ = nullptr;  // the picture's transform, when it sinks
    engine::Vec3 defaultPos_{0.0f};
    engine::Vec3 movePos_{0.0f};
};
