// A picture that behaves like a push button: while held it sinks by pressOffsetY,
// may swap to a pressed sprite and takes a press tint; on release it returns to rest;
// a click runs the actions bound in the scene. Works on a UI image or on a sprite
// view in the world (through its touch area).
#pragma once

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/action_list.h"
#include "engine/ui/image.h"
#include "puzzles/press_look.h"

class GameManager;

class ButtonController : public engine::Component, public engine::PointerHandler {
public:
    // Scene.
    bool buttonEnabled = true;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::SpritePtr defaultSprite;
    engine::SpritePtr pressedSprite;
    float pressOffsetY = 0.0f;
    engine::Color defaultColor{1, 1, 1, 1};
    engine::Color pressColor{0.8f, 0.8f, 0.8f, 1};
    engine::ActionList up;
    engine::ActionList click;

    // Creation.
    engine::Ref<GameManager> gm;

    void ButtonEnabled(bool b);
    engine::Color DefaultColor() const { return defaultColor; }

protected:
    void onCreate() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onPointerClick(const engine::PointerEvent& e) override;

private:
    // The picture that takes sprite, tint and offset: the sprite view when there is one.
    engine::Graphic* picture() const;
    PressLook::Style style() const { return {pressedSprite, defaultSprite, pressOffsetY, pressColor, defaultColor}; }

    PressLook look_;
};
