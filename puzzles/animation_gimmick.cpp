// The animation gimmick: item use with the parent's key recorded in the clear list
// at once (before the animation has run), the animation held under an input hold
// that its end releases, and the inert state. Play refuses, before the item is spent,
// whatever would leave input blocked for ever (no game manager, no animator, no
// state, no end event).
#include "puzzles/animation_gimmick.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "progress/view.h"
#include "puzzles/gimmick_support.h"

void AnimationGimmick::onCreate() { gimmick::createItemAnimation(*this, "animation gimmick"); }

void AnimationGimmick::Play() {
    if (!gm) {
        reportNoGameManager(*this, "the item is not used");
        return;
    }
    ItemManager* items = gm->ItemMGR();
    if (!items) {
        log().error("animation gimmick " + gameObject().path() + " cannot reach the inventory");
        return;
    }
    if (!gimmick::playable(*this, animator, animationName)) return;
    if (!items->ItemUse(useItemName, std::nullopt, std::nullopt, gimmick::nonEmpty(gimmick::parentKey(*this)))) return;
    gm->Block(true);
    hold_ = gm->HoldInput();
    for (auto& v : view)
        if (v) v->ViewON();
    animator->play(animationName);
}

void AnimationGimmick::AnimationEnd() {
    hold_.release();
    if (gm) gm->Block(false);
    Action();
}

void AnimationGimmick::Action() {
    if (collider2d) collider2d->setEnabled(false);
    if (animator) animator->setEnabled(false);
}

void AnimationGimmick::SE(AudioManager::SE se) { gimmick::playSe(*this, gm.get(), se); }
