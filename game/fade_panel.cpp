/*
 * Starts a named animator state, and in Finish stops the animator and carries out a pending hide.
 */
#include "game/fade_panel.h"

#include "engine/core/game_object.h"

void FadePanel::Fade(const std::string& name, AfterFade after) {
    if (after == AfterFade::Hide) gameObj_Hide = true;
    animator->play("Fade" + name);
    animator->setEnabled(true);
}

engine::Task<> FadePanel::WaitFade(std::string name) {
    // An earlier Hide fade may have left the object inactive, and Fade does not wake it.
    if (!gameObject().activeSelf()) gameObject().setActive(true);
    animator->play("Fade" + name);
    animator->setEnabled(true);
    co_await engine::waitMs(2000);
}

void FadePanel::Finish() {
    animator->setEnabled(false);
    if (gameObj_Hide) {
        gameObject().setActive(false);
        gameObj_Hide = false;
    }
}
