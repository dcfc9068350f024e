/*
 * Ties text names to the members of the two button classes, so that scene data can set their
 * fields and bind their operations. Each chain describes one class.
 */
#include "puzzles/button_types.h"

#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "puzzles/arrow_button.h"
#include "puzzles/button_controller.h"

void registerButtonTypes(engine::TypeRegistry& types) {
    // The strings are separate from the C++ names: renaming a member leaves its string alone,
    // while changing a string breaks scenes that use it. Case matters here, as buttonEnabled is a
    // field and ButtonEnabled an operation.
    types.add<ButtonController>("ButtonController")
        .field("buttonEnabled", &ButtonController::buttonEnabled)
        .field("image", &ButtonController::image)
        .field("spriteRenderer", &ButtonController::spriteRenderer)
        .field("pressedSprite", &ButtonController::pressedSprite)
        .field("pressOffsetY", &ButtonController::pressOffsetY)
        .field("defaultColor", &ButtonController::defaultColor)
        .field("pressColor", &ButtonController::pressColor)
        .field("up", &ButtonController::up)
        .field("click", &ButtonController::click)
        .method("ButtonEnabled", &ButtonController::ButtonEnabled);

    // The arrow exposes no renderer, enabled flag or up field, unlike the button above.
    types.add<ArrowButton>("ArrowButton")
        .field("image", &ArrowButton::image)
        .field("pressedSprite", &ArrowButton::pressedSprite)
        .field("pressOffsetY", &ArrowButton::pressOffsetY)
        .field("defaultColor", &ArrowButton::defaultColor)
        .field("pressColor", &ArrowButton::pressColor)
        .field("click", &ArrowButton::click)
        .method("buttonONOFF", &ArrowButton::buttonONOFF);
}
