// The room arrows' button: a UI image that sinks and tints while held and runs its
// click actions; the game manager shows and hides it with buttonONOFF.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/scene/action_list.h"
#include "engine/ui/image.h"
#include "puzzles/press_look.h"

class GameManager;

class ArrowButton : public engine::Component, public engine::PointerHandler {
public:
    // Scene.
    engine::Ref<engine::Image> image;
    engine::SpritePtr defaultSprite;
    engine::SpritePtr pressedSprite;
    float pressOffsetY = 0.0f;
    engine::Color defaultColor{1, 1, 1, 1};
    engine::Color pressColor{0.8f, 0.8f, 0.8f, 1};
    engine::ActionList click;

    // Creation.
    engine::Ref<GameManager> gm;

    void buttonONOFF(bool b);
    engine::Color DefaultColor() const { return defaultColor; }

protected:
    void onCreate() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onPointerClick(const engine::PointerEvent& e) override;

private:
    PressLook::Style style() const { return {pressedSprite, defaultSprite, pressOffsetY, pressColor, defaultColor}; }

    PressLook look_;
};
