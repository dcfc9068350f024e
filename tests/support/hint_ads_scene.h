// A small game scene, built in code, for the hint window, the ad controller and the
// ending: a game manager (not started) with its block panel, save store, audio manager
// (music playing, twelve effect clips), fade panel and ending screen; the hint window
// with its panels, four buttons and the hand; the ad controller with its banner retry
// and start-up gate, both off until the gate switches them on; and hint pictures in a
// throwaway content folder. The game part is activated after the scene has started,
// as the game's content is.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/headless_runner.h"
#include "hints/hint_data.h"

class AudioManager;
class ButtonController;
class FadePanel;
class GameManager;
class GMA_Update;
class GoogleAdMobController;
class Hand;
class HintManager;
class IDFA;
class SaveManager;

struct HintAdsScene {
    struct Setup {
        std::vector<HintData> datas;
        engine::AdNetworkOptions network;  // latency 300 ms, ad time 3000 ms unless changed
        std::string bannerID_Android;
        std::string rewardID_Android;
        std::string interstitialID_Android;
        int interstitial_TimeOut = 5;
        float bannerCheckSeconds = 2.0f;
        bool bgmMuted = false;
    };
    // Two sets: "Key_A" with every hint as picture and text, "Key_B" with a text-only
    // first hint, a second hint with a picture but no text, and a text-only answer.
    static std::vector<HintData> twoSets();
    static Setup defaults();

    explicit HintAdsScene(Setup setup = defaults());
    ~HintAdsScene();
    HintAdsScene(const HintAdsScene&) = delete;
    HintAdsScene& operator=(const HintAdsScene&) = delete;

    std::filesystem::path dir;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::LogCapture> logs;
    engine::SimulatedAdNetwork* net = nullptr;

    GameManager* gm = nullptr;
    SaveManager* save = nullptr;
    AudioManager* audio = nullptr;
    FadePanel* fade = nullptr;
    HintManager* hints = nullptr;
    Hand* hand = nullptr;
    std::vector<ButtonController*> buttons;  // hint1, hint2, pos, answer
    GoogleAdMobController* ads = nullptr;
    GMA_Update* update = nullptr;
    IDFA* idfa = nullptr;
    engine::GameObject* game = nullptr;
    engine::GameObject* adCheckPanel = nullptr;
    engine::GameObject* adCheckText = nullptr;
    engine::GameObject* finish = nullptr;

    void advance(int ms) { runner->advance(ms); }
    void frames(int n) { runner->frames(n); }
    bool blocked() const;
    engine::AudioSource& bgm() const;
    bool musicPaused() const;
    // Which of the four buttons are on, as "1" / "2" / "P" / "A" in that order.
    std::string enabledButtons() const;
    // The image panel stands at the shown marker.
    bool imageShown() const;
    bool handShown() const;
    bool panel(const char* which) const;  // "hint", "select", "check", "error"
    std::string errorText() const;
    std::string shownSprite() const;  // name of the hint picture, "" for none
    engine::Vec2 textPosition() const;
    // Log lines from the first one equal to `from` on (all of them for nullptr).
    std::vector<std::string> lines(const char* from = nullptr) const;
    int count(const std::string& line) const { return logs->count(line); }
};
