// The game world of the hint window, the ad controller and the ending: the game
// manager (not started) with its fade panel and ending screen, the music playing
// (effect clips of no length), the hint window with hint pictures in the content
// folder, and the ad controller on the simulated network (latency 300 ms, ad time
// 3000 ms unless changed), all activated after the scene has started, as the game's
// content is. The rest are looks at the hint window's state.
#pragma once

#include <string>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/audio/audio_source.h"
#include "hints/hint_data.h"
#include "tests/support/game_world.h"

struct HintAdsScene : GameWorld {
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

    HintAdsScene();
    explicit HintAdsScene(const Setup& setup);

    void advance(int ms) { runner->advance(ms); }
    void frames(int n) { runner->frames(n); }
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

private:
    static Options worldOptions(const Setup& setup);
};
