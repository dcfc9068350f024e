// The back key: which close button it taps.
#include "game/back_key.h"

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/tap_point.h"
#include "game/game_manager.h"

void BackKey::onUpdate() {
    engine::Input& input = engine().input();
    if (!input.keyDown(engine::Key::Escape)) return;
    // Above the game: a full-screen advertisement keeps its own close button; an open
    // banner page closes, as a phone's back key leaves a browser page.
    if (engine::SimulatedAdNetwork* network = engine::simulatedAdNetwork(engine())) {
        if (network->fullScreen()) return;
        if (auto banner = network->shownBanner(); banner && banner->pageOpen) {
            network->closeBannerPage();
            return;
        }
    }
    // A finger on the screen owns the single touch; a sequence owns the input.
    if (input.pointerHeld(0)) return;
    if (GameManager* gm = findGameManager(scene()); gm && gm->InputBlocked()) return;
    const engine::ScreenSize screen = engine().platform().screenSize();
    for (const engine::Ref<engine::GameObject>& ref : buttons) {
        engine::GameObject* button = ref.get();
        if (!button || !button->activeInHierarchy()) continue;
        const auto point = engine::tapPointOf(scene(), screen, *button);
        if (!point) continue;
        const engine::HitResult hit = input.hitTest(scene(), *point);
        if (engine::Input::handlerObjectFor(hit.object) != button) continue;
        input.pointerDown(*point);
        input.pointerUp(*point);
        log().info("Back key: " + button->name());
        return;
    }
}
