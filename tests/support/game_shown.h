// Waiting for the game screen after a start from the title, on the engine's clock: the
// loading behind the bar takes one frame or more per picture the game loads, so how
// long it runs depends on the content. Tests that play on from the first room wait for
// the screen itself rather than for a fixed time.
#pragma once

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/fade_panel.h"
#include "game/game_manager.h"

// Whether the start has run to its end: the loading finished, the game screen active
// and the fade-in over (its panel hidden).
inline bool gameShown(engine::Scene& scene) {
    GameManager* gm = findGameManager(scene);
    if (!gm || gm->starting() || !gm->game || !gm->game->activeInHierarchy()) return false;
    return !gm->fadePanel || !gm->fadePanel->gameObject().activeSelf();
}

// Runs frames of `runner` (headless or SDL) until gameShown(), at most `limitMs` of
// engine time; false when the game screen never came up.
template <class Runner>
bool runUntilGameShown(Runner& runner, int limitMs = 30000) {
    engine::Engine& e = runner.engine();
    const engine::Micros end = e.clock().now() + engine::millis(limitMs);
    while (!(runner.scene() && gameShown(*runner.scene()))) {
        if (e.clock().now() >= end) return false;
        runner.frames(1);
    }
    return true;
}
