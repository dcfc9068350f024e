/*
 * Takes the image's look at creation as the rest state, lets PressLook change and restore it on
 * pointer down and up, and runs the scene's actions on click.
 */
#include "puzzles/arrow_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"

void ArrowButton::onCreate() {
    gm = findGameManager(scene());
    if (!image) return;
    // Overwrites any scene values, so style() describes the image as it stood at creation.
    defaultColor = image->color();
    defaultSprite = image->sprite();
    look_.rest(image.get(), pressOffsetY);
}

void ArrowButton::onPointerDown(const engine::PointerEvent&) {
    look_.press(image.get(), style());
    log().info("Down" + gameObject().name());
}

void ArrowButton::onPointerUp(const engine::PointerEvent&) {
    look_.release(image.get(), style());
    log().info("Up" + gameObject().name());
}

void ArrowButton::onPointerClick(const engine::PointerEvent&) {
    click.invoke();
    log().info("Click" + gameObject().name());
}

void ArrowButton::buttonONOFF(bool b) { image->setEnabled(b); }
