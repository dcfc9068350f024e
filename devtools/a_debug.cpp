// The developer keys, the debug panel's operations and the registration with the game
// manager.
#include "devtools/a_debug.h"

#include <optional>

#include "devtools/screen_shot.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"

void A_DEBUG::onStart() {
    gm = findGameManager(*this, "the debug keys that need it do nothing");
    if (gm) gm->a_Debug = this;
    screenShot = gameObject().getComponent<ScreenShot>();
    if (!screenShot) log().warning("A_DEBUG has no ScreenShot beside it; the screenshot keys do nothing");
}

void A_DEBUG::onUpdate() {
    // The keys are for developers only (the app's --dev); a player's keyboard does nothing here.
    if (!engine().config().developer) return;
    const engine::Input& input = engine().input();
    // A key pressed in the same frame as an earlier one of the list is not kept for
    // later: it counts again only when pressed again.
    if (input.keyDown(engine::Key::O)) {
        AutoClear();
    } else if (input.keyDown(engine::Key::I)) {
        if (ItemManager* items = inventory()) items->Debug_ItemAll();
    } else if (input.keyDown(engine::Key::P)) {
        playSound(SE::Pi);
        if (screenShot) screenShot->startRoutine(screenShot->Shot(std::string()), "Shot");
    } else if (input.keyDown(engine::Key::C)) {
        if (!screenShot) return;
        screenShot->count += 1;
        log().info("スクリーンショット　カウント：" + std::to_string(screenShot->count));
    } else if (input.keyDown(engine::Key::S)) {
        if (screenShot) screenShot->TypeSwitch();
    } else if (input.keyDown(engine::Key::D)) {
        debugMode = !debugMode;
        playSound(SE::Pi);
        log().info(std::string("Debug Mode : ") + (debugMode ? "True" : "False"));
    }
}

void A_DEBUG::AutoClear() {
    if (!gm) {
        reportNoGameManager(*this, "AutoClear does nothing");
        return;
    }
    // The key bypasses the block panel; while a sequence runs, the view it would
    // solve may be on its way in or out, just as no tap would reach it.
    if (gm->InputBlocked()) {
        log().warning("AutoClear: ignored while input is blocked");
        return;
    }
    // Owned by the game manager: the sequence holds the input block and must run to
    // its end even if the debug object goes meanwhile.
    gm->startRoutine(gm->Back_Clear_NoChange(SE::Key_Oven, 500, std::nullopt), "Back_Clear_NoChange");
}

void A_DEBUG::ButtonSelect(std::string name) {
    if (name == "ItemAll") {
        if (ItemManager* items = inventory()) items->Debug_ItemAll();
    } else if (name == "AutoScreenShot") {
        autoScreenShot = !autoScreenShot;
    }
    playSound(SE::Pi);
}

void A_DEBUG::DebugText(std::string data) {
    if (!debugLog) {
        log().warning("DebugText: no debug log text set");
        return;
    }
    debugLog->setText(debugLog->text() + " - " + data);
}

void A_DEBUG::DebugPanel_ONOFF() {
    if (!debugPanel) {
        log().warning("DebugPanel_ONOFF: no debug panel set");
        return;
    }
    debugPanel->setActive(!debugPanel->activeSelf());
}

void A_DEBUG::playSound(SE se) {
    if (AudioManager* audio = gm ? gm->AudioMGR() : nullptr) audio->PlayOneShot(se);
}

ItemManager* A_DEBUG::inventory() {
    ItemManager* items = gm ? gm->ItemMGR() : nullptr;
    if (!items) log().warning("A_DEBUG cannot reach the inventory");
    return items;
}
