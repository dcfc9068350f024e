#include "puzzles/arrow_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"

void ArrowButton::onCreate() {
    gm = findGameManager(scene());
    if (!image) return;
    defaultColor = image->color();
    defaultSprite = image->sprite();
    if (pressOffsetY == 0.0f) return;
    target = &image->transform();
    defaultPos = target->localPosition();
    movePos = {defaultPos.x, defaultPos.y - pressOffsetY, defaultPos.z};
}

void ArrowButton::onPointerDown(const engine::PointerEvent&) {
    if (pressOffsetY != 0.0f && target) target->setLocalPosition(movePos);
    if (pressedSprite) image->setSprite(pressedSprite);
    image->setColor(pressColor);
    log().info("Down" + gameObject().name());
}

void ArrowButton::onPointerUp(const engine::PointerEvent&) {
    if (pressOffsetY != 0.0f && target) target->setLocalPosition(defaultPos);
    if (pressedSprite) image->setSprite(defaultSprite);
    image->setColor(defaultColor);
    log().info("Up" + gameObject().name());
}

void ArrowButton::onPointerClick(const engine::PointerEvent&) {
    click.invoke();
    log().info("Click" + gameObject().name());
}

void ArrowButton::buttonONOFF(bool b) { image->setEnabled(b); }
