/*
 * Turns a Setup into options for the shared GameWorld and reads back what the hint window, the
 * hand, the music and the log show. Building and activating happen in one step in the constructor,
 * so whatever a test wants different has to be in the Setup beforehand. The query methods keep no
 * state of their own and look at the live objects at each call, so a test advances the runner and
 * then asks again.
 */
#include "tests/support/hint_ads_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hints/hand.h"
#include "hints/hint_manager.h"
#include "puzzles/button_controller.h"

using namespace engine;

std::vector<HintData> HintAdsScene::twoSets() {
    return {
        HintData("Key_A", "Hint/A1", "A1 text", "Hint/A2", "A2 text", "Hint/APos",
                 HandPos("a", {120, -40}, rotationZ(30)), "Hint/AAns", "A answer"),
        HintData("Key_B", "", "B1 text", "Hint/B2", "", "Hint/BPos", HandPos("b", {-60, 80}, rotationZ(-15)), "",
                 "B answer"),
    };
}

// Tests usually start from this and change single fields; those not set here keep the initial
// values of the struct, such as 5 for interstitial_TimeOut.
HintAdsScene::Setup HintAdsScene::defaults() {
    Setup s;
    s.datas = twoSets();
    s.network.latencyMs = 300;
    s.network.adTimeMs = 3000;
    return s;
}

// Static because it runs while the base class is still being initialized, when no member of this
// object may be used yet.
GameWorld::Options HintAdsScene::worldOptions(const Setup& setup) {
    return {.clipSeconds = 0.0f,
            .fade = true,
            .music = true,
            .musicMuted = setup.bgmMuted,
            .hints = HintWindow{setup.datas, {"A1", "A2", "APos", "AAns", "B2", "BPos"}},
            .ads = Ads{.network = setup.network,
                       .bannerID_Android = setup.bannerID_Android,
                       .rewardID_Android = setup.rewardID_Android,
                       .interstitialID_Android = setup.interstitialID_Android,
                       .interstitial_TimeOut = setup.interstitial_TimeOut,
                       .bannerCheckSeconds = setup.bannerCheckSeconds},
            .sceneName = "hints"};
}

HintAdsScene::HintAdsScene() : HintAdsScene(defaults()) {}

// The base constructor has built the whole world by the time the body activates the content.
HintAdsScene::HintAdsScene(const Setup& setup) : GameWorld(worldOptions(setup)) { activate(); }

AudioSource& HintAdsScene::bgm() const { return *audio->bgm; }

bool HintAdsScene::musicPaused() const { return audio->bgm->isPaused(); }

// Marks are matched to hintButtons by index, so that list may hold four buttons at the most. With
// the first and the last one on, the result is "1A"; with none on, it is empty.
std::string HintAdsScene::enabledButtons() const {
    std::string out;
    const char* marks[] = {"1", "2", "P", "A"};
    for (std::size_t i = 0; i < hintButtons.size(); ++i)
        if (hintButtons[i]->buttonEnabled) out += marks[i];
    return out;
}

// Compares the two anchored positions directly, so a panel that is still on its way to the marker
// does not count as shown.
bool HintAdsScene::imageShown() const {
    return hints->imageClose_Rect->anchoredPosition() == hints->image_Pos_Def->anchoredPosition();
}

bool HintAdsScene::handShown() const { return hand->gameObject().activeSelf(); }

bool HintAdsScene::panel(const char* which) const {
    // Copied into a string so that == compares the characters and not two pointers.
    const std::string w = which;
    if (w == "hint") return hints->hintPanel->activeSelf();
    if (w == "select") return hints->select->activeSelf();
    if (w == "check") return hints->check->activeSelf();
    if (w == "error") return hints->errorMessage->activeSelf();
    // A mistyped name fails the test here; the false alone would look like a closed panel.
    ADD_FAILURE() << "no panel " << which;
    return false;
}

std::string HintAdsScene::errorText() const { return hints->errorText->text(); }

std::string HintAdsScene::shownSprite() const {
    return hints->image->sprite() ? hints->image->sprite()->name() : std::string();
}

Vec2 HintAdsScene::textPosition() const {
    return hints->text->gameObject().getComponent<RectTransform>()->anchoredPosition();
}

std::vector<std::string> HintAdsScene::lines(const char* from) const {
    std::vector<std::string> all = logs->texts(LogLevel::Info);
    if (!from) return all;
    auto it = std::find(all.begin(), all.end(), std::string(from));
    // When the line was never logged, find gives the end and the result is empty. For the log a,
    // b, c, b and the start "b" it is b, c, b, since the first match counts.
    return {it, all.end()};
}
