// The after-change gimmick: item use with an optional returned item, the parent's key
// written to the clear and after lists (Save_After), and the hand-over at the
// animation's end to GameManager::AfterChange_Clear, which runs on the game manager so
// that it outlives this object. Without an open close-up view that sequence would do
// nothing and input would stay blocked, so the block is lifted here instead.
#include "puzzles/after_change_clear.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "progress/view.h"
#include "puzzles/gimmick_support.h"

void AfterChange_Clear::onCreate() { gimmick::createItemAnimation(*this, "after-change gimmick"); }

void AfterChange_Clear::Play() {
    if (!gm) {
        reportNoGameManager(*this, "the item is not used");
        return;
    }
    ItemManager* items = gm->ItemMGR();
    SaveManager* save = gm->SaveMGR();
    if (!items || !save) {
        log().error("after-change gimmick " + gameObject().path() + " cannot reach the inventory or the save store");
        return;
    }
    if (!gimmick::playable(*this, animator, animationName)) return;
    if (!items->ItemUse(useItemName, std::nullopt, gimmick::nonEmpty(getItemName), std::nullopt)) return;
    gm->Block(true);
    hold_ = gm->HoldInput();
    const std::string key = gimmick::parentKey(*this);
    if (!key.empty()) save->Save_After(key);
    for (auto& v : view)
        if (v) v->ViewON();
    animator->play(animationName);
}

void AfterChange_Clear::AnimationEnd() {
    Action();
    if (!gm) {
        hold_.release();
        return;
    }
    if (!gimmick::closeUpViewOpen(*gm)) {
        log().error("after-change gimmick " + gameObject().path() +
                    " ended with no close-up view open; nothing to change, input is released");
        hold_.release();
        gm->Block(false);
        // The returned item is already recorded; it still has to reach a slot.
        if (!getItemName.empty())
            if (ItemManager* items = gm->ItemMGR()) items->ItemGet(getItemName, std::nullopt);
        return;
    }
    // The sequence takes its own hold before its first wait.
    gm->startRoutine(gm->AfterChange_Clear(getItemName), "AfterChange_Clear");
    hold_.release();
}

void AfterChange_Clear::Action() {
    if (collider2d) collider2d->setEnabled(false);
    if (animator) animator->setEnabled(false);
}

void AfterChange_Clear::SE(AudioManager::SE se) { gimmick::playSe(*this, gm.get(), se); }
