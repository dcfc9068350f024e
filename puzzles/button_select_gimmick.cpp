/*
 * Collects key presses into a row of slots and checks the row once it is full. Button validates
 * the key and the slot before it changes anything, then either adds an entry or wipes the row and
 * starts again. That choice rests on count, which tells how many slots hold a real entry; select
 * alone cannot, because a reset slot holds 0 and so does a slot filled by key 0.
 */
#include "puzzles/button_select_gimmick.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/game_manager.h"
#include "puzzles/button_controller.h"
#include "puzzles/gimmick_support.h"

void ButtonSelectGimmick::onCreate() {
    gm = findGameManager(*this, "the keys will not work");
    // Read before a press can tint the slot; Reset_ later gives this colour to every slot present.
    if (!points.empty() && points[0])
        point_DefaultColor = points[0]->color();
    else
        log().warning("ButtonSelectGimmick " + gameObject().path() + ": no first slot to take the empty tint from");
    // Only OneColor copies key pictures into the slots, so only it needs them substituted before
    // the first press.
    if (type != Type::OneColor || !gm) return;
    if (displayBar) gm->Sprites().Substitute(*displayBar, log());
    gimmick::substituteAll(*gm, positions, log());
}

bool ButtonSelectGimmick::keyReady(int i) const {
    const bool one = type == Type::OneColor;
    const std::size_t keys = one ? positions.size() : buttonControllers.size();
    const bool present = i >= 0 && static_cast<std::size_t>(i) < keys &&
                         (one ? static_cast<bool>(positions[static_cast<std::size_t>(i)])
                              : static_cast<bool>(buttonControllers[static_cast<std::size_t>(i)]));
    if (!present)
        log().warning("ButtonSelectGimmick " + gameObject().path() + ": key " + std::to_string(i) + " is not in " +
                      (one ? "positions" : "buttonControllers") + "; press ignored");
    return present;
}

bool ButtonSelectGimmick::slotReady(std::size_t n) const {
    const bool present = n < select.size() && n < points.size() && points[n];
    if (!present)
        log().warning("ButtonSelectGimmick " + gameObject().path() + ": slot " + std::to_string(n) +
                      " is not in points and select; press ignored");
    return present;
}

void ButtonSelectGimmick::fill(std::size_t n, std::size_t i) {
    select[n] = static_cast<int>(i);
    engine::SpriteRenderer& slot = *points[n];
    if (type == Type::OneColor) {
        const engine::SpriteRenderer& key = *positions[i];
        slot.setSprite(key.sprite());
        slot.transform().setRotation(key.transform().rotation());
        slot.transform().setLocalScale(key.transform().localScale());
        slot.setColor(pointColor);
    } else {
        slot.setColor(buttonControllers[i]->DefaultColor());
    }
}

// Only the tint is restored: in OneColor a slot keeps its last sprite, rotation and scale until
// fill overwrites them.
void ButtonSelectGimmick::Reset_() {
    count = 0;
    for (std::size_t k = 0; k < select.size(); ++k) {
        select[k] = 0;
        if (k < points.size() && points[k]) points[k]->setColor(point_DefaultColor);
    }
}

void ButtonSelectGimmick::Button(int i) {
    if (!knownType()) return;
    if (!gm) {
        reportNoGameManager(*this, "press ignored");
        return;
    }
    if (!keyReady(i)) return;
    const auto key = static_cast<std::size_t>(i);
    const bool entering = static_cast<std::size_t>(count) < answer.size();
    // A press on a full row starts a new try in the first slot.
    const std::size_t slot = entering ? static_cast<std::size_t>(count) : 0;
    // Tested before Reset_, so a refused press leaves a full row as it was.
    if (!slotReady(slot)) return;

    if (entering) {
        fill(slot, key);
        ++count;
        // The count test prevents an early solve: with answer {4, 0}, key 4 pressed after a reset
        // already makes select {4, 0}, but count is 1.
        if (static_cast<std::size_t>(count) == answer.size() && answer == select)
            gm->startRoutine(gm->Back_Clear_NoChange(SE::Key_Oven, 500, std::nullopt), "Back_Clear_NoChange");
    } else {
        // Reset_ zeroes every slot, so it must precede fill. With three slots, key 5 leaves select
        // at {5, 0, 0}.
        Reset_();
        fill(0, key);
        count = 1;
    }
    // After the clear sequence has blocked input and recorded the step.
    if (AudioManager* audio = gm->AudioMGR()) audio->PlayOneShot(type == Type::OneColor ? buttonSE : resetSE);
}

void ButtonSelectGimmick::ResetButton() {
    if (knownType()) {
        Reset_();
        // Without a game manager the row is still cleared, only silently.
        if (AudioManager* audio = gm ? gm->AudioMGR() : nullptr) audio->PlayOneShot(resetSE);
    }
    log().info("初期化");
}
