// The ad controller: the banner at the bottom of the screen, the rewarded
// advertisement that opens a hint of the hint window, and the interstitial shown over
// the ending behind a waiting panel. It owns the three advertisements of the
// engine's advertising network, their unit identifiers (with the network's test
// units as fallback), the handlers of their events, and the pausing of the music
// around full-screen advertisements.
// It knows nothing of the hint window: the one who asks for a rewarded advertisement
// holds a RewardedWatch and hears of the reward and the end through it.
// Depends on the engine's advertising interface and the game manager (input block,
// audio manager).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ads.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"
#include "engine/core/task.h"

class GameManager;
class GMA_Update;

// A rewarded advertisement the player chose to watch, as its asker sees it.
struct RewardedWatch {
    // Why none can be shown now (the message for the player); empty when one can.
    std::string refusal;
    // Completes true when the reward is earned; false when the advertisement ends
    // without it.
    engine::AsyncOperation<bool> earned;
    // Completes when the advertisement is gone: empty when it was closed, else the
    // message of its failure to show.
    engine::AsyncOperation<std::string> ended;
};

class GoogleAdMobController : public engine::Component {
public:
    enum class InterstitialType : int { none = 0, End = 1 };

    // What the player is told when a rewarded advertisement cannot be shown (the
    // hint window's error text shows them; the content check sets them in its box).
    static constexpr const char* kOffline = "広告の読み込みに失敗しました。\nネットワークに接続されていません。";
    static constexpr const char* kStillLoading = "広告の読み込みに失敗しました.";
    static constexpr const char* kNotLoaded = "広告の読み込みに失敗しました,";
    static constexpr const char* kShowFailed = "広告の表示に失敗しました。";
    static constexpr const char* kErrorTexts[] = {kOffline, kStillLoading, kNotLoaded, kShowFailed};

    // Fields, in declared order.
    engine::Ref<GameManager> gm;                        // scene
    engine::Ref<GMA_Update> gma_Update;                 // scene
    engine::Ref<engine::GameObject> adCheckPanel;       // scene
    engine::Ref<engine::GameObject> adCheckText;        // scene
    std::string bannerID_Android;                       // scene, may be empty
    std::string bannerID_iOS;                           // scene, may be empty
    std::string bannerID_Android_TEST = "ca-app-pub-3940256099942544/6300978111";
    std::string bannerID_iOS_TEST = "ca-app-pub-3940256099942544/2934735716";
    std::unique_ptr<engine::BannerView> bannerView;
    bool banner_Loading = false;
    std::unique_ptr<engine::RewardedAd> rewardedAd;
    bool load = false;
    std::string rewardID_Android;                       // scene, may be empty
    std::string rewardID_iOS;                           // scene, may be empty
    std::string rewardID_Android_TEST = "ca-app-pub-3940256099942544/5224354917";
    std::string rewardID_iOS_TEST = "ca-app-pub-3940256099942544/1712485313";
    std::string interstitialID_Android;                 // scene, may be empty
    std::string interstitialID_iOS;                     // scene, may be empty
    std::string interstitialID_Android_TEST = "ca-app-pub-3940256099942544/1033173712";
    std::string interstitialID_iOS_TEST = "ca-app-pub-3940256099942544/4411468910";
    std::unique_ptr<engine::InterstitialAd> interstitial;
    int interstitial_TimeOut = 5;                       // scene: one-second checks

    void RequestBanner();
    bool BannerLoading() const { return banner_Loading; }
    void CreateAndLoadRewardedAd();
    std::string AdUnitId() const { return rewardID_Android; }
    // The player chose to watch: with an advertisement loaded, blocks input and pauses
    // the music; the asker prepares its reward and then calls ShowRewarded. Without
    // one, the watch carries the refusal (and a new load starts when none is under
    // way). Input stays blocked until the advertisement's end.
    RewardedWatch UserChoseToWatchAd();
    // Shows the loaded rewarded advertisement of the current watch; false (with a
    // warning) when it went away meanwhile.
    bool ShowRewarded();
    bool RewardIsLoaded() const;
    void RequestInterstitial();
    void RequestInterstitialShow(InterstitialType type);
    void PauseBGM(bool b);

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const engine::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleOnPaidEvent(const engine::AdValue& value);
    // Rewarded events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::AdError& error);
    void HandleUserEarnedReward(const engine::Reward& reward);
    void HandleRewardedAdClosed();
    // Interstitial events.
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const engine::AdError& error);
    void HandleOnAdOpening();
    void HandleOnAdClosed();
    // An interstitial that loaded but could not be shown: without this the ad check
    // panel would stay over the ending and the music paused for good.
    void HandleOnAdFailedToShow(const engine::AdError& error);

protected:
    void onCreate() override;
    void onStart() override;

private:
    // The wait of the ending for its interstitial: interstitial_TimeOut checks, one
    // second apart.
    engine::Task<> InterstitialWait();
    bool reachable() const;
    // Tells the current watch that its advertisement is gone.
    void endWatch(std::string failure);

    std::optional<RewardedWatch> watch_;
    // An event handler that does nothing once this component is gone.
    template <class... A>
    auto handler(void (GoogleAdMobController::*fn)(A...));
};
