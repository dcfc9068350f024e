/*
 * Turns pointer events into a pressed look and scene actions for either a sprite view or a UI
 * image. Creation picks up the resting sprite, and all three pointer handlers then do nothing
 * while buttonEnabled is false.
 */
#include "puzzles/button_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"

void ButtonController::onCreate() {
    gm = findGameManager(scene());
    if (spriteRenderer) {
        defaultSprite = spriteRenderer->sprite();
        if (gm && defaultSprite) spriteRenderer->setSprite(gm->SpriteAtlasLoad(defaultSprite->name()));
    } else if (image) {
        defaultSprite = image->sprite();
    }
    look_.rest(picture(), pressOffsetY);
    // A button the scene switches off looks switched off from the start.
    if (!buttonEnabled) ButtonEnabled(false);
}

engine::Graphic* ButtonController::picture() const {
    if (spriteRenderer) return spriteRenderer.get();
    return image.get();
}

void ButtonController::onPointerDown(const engine::PointerEvent&) {
    if (!buttonEnabled) return;
    look_.press(picture(), style());
    log().info("Down" + gameObject().name());
}

void ButtonController::onPointerUp(const engine::PointerEvent&) {
    if (!buttonEnabled) return;
    // These actions run before the look is restored. The flag was tested on entry, so an action
    // that disables the button does not stop the release below.
    up.invoke();
    look_.release(picture(), style());
    log().info("Up" + gameObject().name());
}

void ButtonController::onPointerClick(const engine::PointerEvent&) {
    if (!buttonEnabled) return;
    click.invoke();
    log().info("Click" + gameObject().name());
}

void ButtonController::ButtonEnabled(bool b) {
    // Dims the UI image only; a world button without one just switches.
    if (image) {
        engine::Color c = image->color();
        // Only alpha changes, to 0.3 when off and 1 when on; the tint's other channels are kept.
        c.a = b ? 1.0f : 0.3f;
        image->setColor(c);
    }
    buttonEnabled = b;
}
