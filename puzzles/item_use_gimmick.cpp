// The placement gimmick: counting of spots filled in an earlier game, placement by
// the spot itself (ItemOut::Out records the use), and the hand-over to the game
// manager's clear sequence once every spot is filled. The clear sequence runs on the
// game manager, so it outlives the view it closes.
#include "puzzles/item_use_gimmick.h"

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "progress/item.h"
#include "puzzles/gimmick_support.h"

void ItemUseGimmick::onCreate() {
    gm = findGameManager(*this);
    counted_.assign(items.size(), false);
    countFilledSpots();
}

void ItemUseGimmick::onStart() { countFilledSpots(); }

void ItemUseGimmick::countFilledSpots() {
    if (counted_.size() != items.size()) counted_.resize(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (counted_[i]) continue;
        Item* spot = items[i].get();
        if (!spot) {
            counted_[i] = true;  // nothing to count, and nothing to warn about twice
            log().warning("item-use gimmick " + gameObject().path() + ": spot " + std::to_string(i) + " is missing");
            continue;
        }
        if (!spot->created()) continue;
        counted_[i] = true;
        if (spot->ItemOut_Check()) ++count;
    }
}

void ItemUseGimmick::Action(int num) {
    if (num < 0 || num >= static_cast<int>(items.size())) {
        log().error("item-use gimmick " + gameObject().path() + ": no spot " + std::to_string(num) + " (it has " +
                    std::to_string(items.size()) + ")");
        return;
    }
    Item* spot = items[static_cast<std::size_t>(num)].get();
    if (!spot) {
        log().error("item-use gimmick " + gameObject().path() + ": spot " + std::to_string(num) + " is missing");
        return;
    }
    countFilledSpots();
    if (!spot->Out()) return;
    ++count;
    gimmick::playSe(*this, gm.get(), se);
    if (count < static_cast<int>(items.size()) || clearType != ClearType::Back_NoChange) return;
    if (!gm) return;
    gm->startRoutine(gm->Back_Clear_NoChange(clear_se, waitTime, std::nullopt), "Back_Clear_NoChange");
}
