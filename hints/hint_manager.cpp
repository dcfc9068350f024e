/*
 * Drives the hint window from the list of hint sets to an opened hint. Window finds the first set
 * whose puzzle is not cleared and resets the state when that set changed; Select then either shows
 * a hint already opened or raises the confirmation panel. A "Yes" there starts WatchAd, which
 * prepares the picture and text through ImageLoad, shows the advertisement and calls ImageOpen
 * once the reward is reported. selectMode carries the pick across these steps, and the four sprite
 * slots double as the record of what is opened: a slot that is not null means opened.
 */
#include "hints/hint_manager.h"

#include "ads/google_admob_controller.h"
#include "audio/audio_manager.h"
#include "engine/core/log.h"
#include "game/game_manager.h"
#include "hints/hand.h"
#include "hints/hint_button_look.h"
#include "progress/save_manager.h"
#include "puzzles/button_controller.h"

namespace {

enum class Step { Hint1, Hint2, Pos, Answer };

// Decides whether a set offers a hint at all. A second hint with a picture but no text counts as
// absent, so its button is passed over.
bool has(const HintData& d, Step s) {
    switch (s) {
        case Step::Hint1: return !d.hint1.empty() || !d.hint1text.empty();
        case Step::Hint2: return !d.hint2text.empty();  // only the text decides
        case Step::Pos: return !d.pos.empty();
        case Step::Answer: return !d.answer.empty() || !d.answerText.empty();
    }
    return false;
}

}  // namespace

// Null when the label has no rectangle; placeText then leaves the text where it is.
engine::RectTransform* HintManager::textRect() const {
    auto* rect = text->gameObject().getComponent<engine::RectTransform>();
    if (!rect) log().warning("the hint text label has no UI rectangle");
    return rect;
}

// The panel is shown and hidden by moving it between two marker positions, not by its active flag,
// so ImageLoad can fill it while it is parked at the hide marker.
void HintManager::showImagePanel(bool shown) {
    const engine::Ref<engine::RectTransform>& marker = shown ? image_Pos_Def : image_Pos_Hide;
    imageClose_Rect->setAnchoredPosition(marker->anchoredPosition());
}

void HintManager::placeText(const engine::Ref<engine::RectTransform>& marker) {
    if (engine::RectTransform* rect = textRect()) rect->setAnchoredPosition(marker->anchoredPosition());
}

// Only switches a button on, never off, so a caller that starts a new set must disable all four
// first. An unknown step name gives an empty order and changes nothing.
void HintManager::enableNext(const char* from) {
    const std::string f = from;
    // The order in which hints become available after each step; a set that starts
    // afresh skips the second hint, which only ever follows the first.
    std::vector<Step> order;
    if (f == "Start")
        order = {Step::Hint1, Step::Pos, Step::Answer};
    else if (f == "Hint1")
        order = {Step::Hint2, Step::Pos, Step::Answer};
    else if (f == "Hint2")
        order = {Step::Pos, Step::Answer};
    else if (f == "Pos")
        order = {Step::Answer};
    // Stops at the first hint the set has. For example, after "Hint1" with an empty hint2text and
    // a pos name, Hint2 is skipped and only the position button is enabled.
    for (Step s : order) {
        if (!has(keep, s)) continue;
        const engine::Ref<ButtonController>& button = s == Step::Hint1   ? hint1_Button
                                                     : s == Step::Hint2 ? hint2_Button
                                                     : s == Step::Pos   ? pos_Button
                                                                        : answer_Button;
        button->ButtonEnabled(true);
        return;
    }
}

// Empties the slot even when nothing is released, because a slot left set would make the hint of
// the next set count as opened.
void HintManager::releaseUnlocked(engine::SpritePtr& sprite) {
    // The transparent sprite of text-only hints is the scene's and is never released.
    const std::string clear = toumei ? toumei->name() : std::string();
    if (sprite && sprite->name() != clear) gm->SpriteRelease(sprite);
    sprite.reset();
}

void HintManager::showButtonLooks() {
    const std::pair<const engine::Ref<ButtonController>*, const engine::SpritePtr*> buttons[] = {
        {&hint1_Button, &hint1_Sprite}, {&hint2_Button, &hint2_Sprite}, {&pos_Button, &pos_Sprite},
        {&answer_Button, &answer_Sprite}};
    for (const auto& [button, opened] : buttons) {
        if (!*button) continue;
        auto* look = (*button)->gameObject().getComponent<HintButtonLook>();
        if (!look) continue;
        using State = HintButtonLook::State;
        // Opened is tested before the button's enabled state, so an opened hint keeps its check
        // mark whatever that state is.
        look->Show(*opened ? State::Opened : (*button)->buttonEnabled ? State::Offer : State::Locked);
    }
}

void HintManager::cursorSound() {
    if (AudioManager* audio = gm->AudioMGR())
        audio->PlayOneShot(SE::Cursor);
    else
        log().warning("the hint window finds no audio manager");
}

void HintManager::Window() {
    cursorSound();
    if (hintPanel->activeSelf()) {
        hintPanel->setActive(false);
        return;
    }
    // Returns before the search for a set, so keep, keepIndex_ and the opened slots stay as they
    // were.
    if (gm->gameClear) {
        hint1_Button->ButtonEnabled(false);
        showButtonLooks();
        hintPanel->setActive(true);
        log().info("ゲームクリア済み");
        return;
    }
    if (check->activeSelf()) check->setActive(false);
    if (errorMessage->activeSelf()) errorMessage->setActive(false);
    if (!select->activeSelf()) select->setActive(true);
    log().info("ヒントウィンドウ初期化");

    const SaveManager* save = gm->SaveMGR();
    if (!save) log().warning("the hint window finds no save store; it cannot tell which puzzle is current");
    // The first set not cleared is the current one. With keepIndex_ 0 and set 0 now cleared, i
    // reaches 1, differs from 0 and set 1 is taken over. The starting value -1 matches no index,
    // so the first set found is always initialised. When every set is cleared, or there is no save
    // store, the previous state stays.
    for (std::size_t i = 0; save && i < datas.size(); ++i) {
        if (save->Check_Clear(datas[i].name)) continue;
        if (static_cast<int>(i) == keepIndex_) break;  // the same set: everything stays
        log().info("新しいヒントが見つかりました");
        showImagePanel(false);
        hand->HandOFF();
        keep = datas[i];
        keepIndex_ = static_cast<int>(i);
        for (auto* b : {&hint1_Button, &hint2_Button, &pos_Button, &answer_Button}) (*b)->ButtonEnabled(false);
        enableNext("Start");
        releaseUnlocked(hint1_Sprite);
        releaseUnlocked(hint2_Sprite);
        releaseUnlocked(pos_Sprite);
        releaseUnlocked(answer_Sprite);
        hint1_text.clear();
        hint2_text.clear();
        handPos = HandPos{};
        answer_text.clear();
        break;
    }
    showButtonLooks();
    hintPanel->setActive(true);
}

// Hides the list for every pick; ImageClose, a "No" in Check or ErrorMessageClose brings it back.
void HintManager::Select(std::string type) {
    selectMode = type;
    cursorSound();
    select->setActive(false);
    // The hand belongs to the opened position picture alone; any other pick (a
    // question, another hint) shows without it.
    if (type != "Pos" || !pos_Sprite) hand->HandOFF();

    const engine::SpritePtr* opened = nullptr;
    const std::string* picture = nullptr;
    const std::string* stored = nullptr;
    if (type == "Hint1") {
        opened = &hint1_Sprite, picture = &keep.hint1, stored = &hint1_text;
    } else if (type == "Hint2") {
        opened = &hint2_Sprite, picture = &keep.hint2, stored = &hint2_text;
    } else if (type == "Answer") {
        opened = &answer_Sprite, picture = &keep.answer, stored = &answer_text;
    } else if (type == "Pos") {
        if (!pos_Sprite) {
            check->setActive(true);
            return;
        }
        image->setSprite(pos_Sprite);
        text->setEnabled(false);
        hand->Request(keep.handPos);
        showImagePanel(true);
        return;
    } else {
        return;
    }
    if (!*opened) {
        check->setActive(true);
        return;
    }
    image->setSprite(*opened);
    // A hint without a picture has its text in the centre; with one, the text moves to the bottom
    // marker. ImageLoad places it by the same rule.
    placeText(picture->empty() ? text_Pos_Center : text_Pos_Bottom);
    text->setText(*stored);
    text->setEnabled(true);
    showImagePanel(true);
}

void HintManager::Check(bool yes) {
    if (yes) {
        startRoutine(WatchAd(), "WatchAd");
        log().info("Yes");
        return;
    }
    // Only a "No" forgets the pick; after a "Yes" ImageLoad and ImageOpen still need it.
    selectMode.clear();
    cursorSound();
    check->setActive(false);
    select->setActive(true);
    log().info("No");
}

engine::Task<> HintManager::WatchAd() {
    if (!googleAdMobController) {
        log().warning("WatchAd: the hint window has no ad controller");
        co_return;
    }
    RewardedWatch watch = googleAdMobController->UserChoseToWatchAd();
    CheckPanel(false);
    if (!watch.refusal.empty()) {
        ErrorMessage(watch.refusal);
        co_return;
    }
    // The hint is prepared before the advertisement is shown, so ImageOpen has only to reveal it
    // when the reward arrives.
    co_await ImageLoad();
    // The controller reference is tested again because the routine was suspended during the load
    // and the object may be gone by now.
    if (!googleAdMobController || !googleAdMobController->ShowRewarded()) co_return;
    // The controller reports in order: the reward (or its absence), then the end.
    if (co_await watch.earned) ImageOpen();
    std::string failure = co_await watch.ended;
    // An empty text means the advertisement ended without an error, with or without the reward.
    if (failure.empty())
        SelectPanel(true);
    else
        ErrorMessage(std::move(failure));
}

engine::Task<> HintManager::ImageLoad() {
    // Also serves text-only hints: ImageOpen stores this transparent sprite in their slot, which
    // marks them as opened though no picture was loaded.
    image->setSprite(toumei);
    // The pick of this opening; it must not change under the loads below.
    const std::string mode = selectMode;
    if (mode != "Pos") hand->HandOFF();

    if (mode == "Hint1") {
        enableNext("Hint1");
        text->setText(keep.hint1text);
        hint1_text = keep.hint1text;
        if (keep.hint1.empty()) {
            placeText(text_Pos_Center);
        } else {
            co_await LoadPicture(keep.hint1);
            placeText(text_Pos_Bottom);
        }
        text->setEnabled(true);
    } else if (mode == "Hint2") {
        if (keep.hint2.empty()) {
            placeText(text_Pos_Center);
        } else {
            co_await LoadPicture(keep.hint2);
            placeText(text_Pos_Bottom);
        }
        enableNext("Hint2");
        text->setText(keep.hint2text);
        hint2_text = keep.hint2text;
        text->setEnabled(true);
    } else if (mode == "Pos") {
        co_await LoadPicture(keep.pos);
        text->setEnabled(false);
        // The hand comes up with the opened picture (ImageOpen): an advertisement that
        // fails or is closed early must not leave it over the dialog or list that follows.
        handPos = keep.handPos;
        enableNext("Pos");
    } else if (mode == "Answer") {
        if (keep.answer.empty()) {
            placeText(text_Pos_Center);
        } else {
            co_await LoadPicture(keep.answer);
            placeText(text_Pos_Bottom);
        }
        text->setText(keep.answerText);
        answer_text = keep.answerText;
        text->setEnabled(true);
    }
    // Comes after enableNext, so that a button just switched on shows its offer mark.
    showButtonLooks();
    // Turns off only the block switch; a hold taken by another sequence keeps input blocked.
    gm->Block(false);
}

// The name is taken by value, so the coroutine owns its copy and does not depend on keep, which
// Window may replace during the wait.
engine::Task<> HintManager::LoadPicture(std::string name) {
    if (name.empty()) co_return;  // keeps the transparent sprite
    engine::SpritePtr s = co_await gm->SpriteLoad(std::move(name), SpritePackage::none);
    image->setSprite(s);
}

// Records whatever sprite the image holds now, so it must run after ImageLoad has finished.
void HintManager::ImageOpen() {
    showImagePanel(true);
    const engine::SpritePtr& shown = image->sprite();
    if (selectMode == "Hint1")
        hint1_Sprite = shown;
    else if (selectMode == "Hint2")
        hint2_Sprite = shown;
    else if (selectMode == "Pos") {
        pos_Sprite = shown;
        hand->Request(handPos);
    }
    else if (selectMode == "Answer")
        answer_Sprite = shown;
    showButtonLooks();
}

// The opened slots are kept, so Select can show the same hint again without an advertisement.
void HintManager::ImageClose() {
    showImagePanel(false);
    hand->HandOFF();
    select->setActive(true);
}

void HintManager::CheckPanel(bool b) { check->setActive(b); }

void HintManager::ErrorMessage(std::string tex) {
    errorText->setText(std::move(tex));
    errorMessage->setActive(true);
}

// Restores the list here because Select hid it and the failing paths of WatchAd show only the
// message.
void HintManager::ErrorMessageClose() {
    errorMessage->setActive(false);
    select->setActive(true);
}

void HintManager::SelectPanel(bool b) { select->setActive(b); }
