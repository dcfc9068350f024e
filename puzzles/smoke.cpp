// The smoke: atlas substitution at creation, the "Smoke" state restarted on enable.
#include "puzzles/smoke.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "puzzles/gimmick_support.h"

void Smoke::onCreate() {
    animator = gameObject().getComponent<engine::Animator>();
    if (!animator) log().warning("smoke " + gameObject().path() + " has no animator");
    gm = findGameManager(*this, "its pictures keep the scene's sprites");
    if (gm) gimmick::substituteAll(*gm, spriteRenderers, log());
}

void Smoke::onEnable() {
    if (animator) animator->play("Smoke");
}
