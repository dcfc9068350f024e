/*
 * Runs three kinds of advertisement along one path: create the object, attach handlers, start the
 * load, and let events move the state on. GMA_Update consults banner_Loading and
 * UserChoseToWatchAd consults load before another request is made. A rewarded showing goes from
 * UserChoseToWatchAd to ShowRewarded and ends in the closed or failed-to-show handler, which
 * settles watch_, resumes the music and lifts the input block. An interstitial needs
 * RequestInterstitial first; InterstitialWait then polls for it.
 */
#include "ads/google_admob_controller.h"

#include <charconv>

#include "ads/gma_update.h"
#include "audio/audio_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"

namespace {

// A number as the game writes it into log lines: the shortest text that reads back
// as the same value ("1", "0.5", "162").
std::string numberText(double v) {
    // std::to_chars writes no terminator, so the text is bounded by end; the shortest form of a
    // double fits easily in 32 characters.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

}  // namespace

// The lambda holds a Ref instead of a bare this and resolves it at each call, so a late event
// finds null and is dropped. The return type is deduced, so this definition must stand above the
// first use.
template <class... A>
auto GoogleAdMobController::handler(void (GoogleAdMobController::*fn)(A...)) {
    return [self = engine::Ref<GoogleAdMobController>(this), fn](A... args) {
        if (GoogleAdMobController* c = self.get()) (c->*fn)(args...);
    };
}

// Has to run before onStart, whose requests read these identifiers. A unit the scene left empty
// takes its _TEST value; a filled one is kept.
void GoogleAdMobController::onCreate() {
    auto fallback = [](std::string& id, const std::string& test) {
        if (id.empty()) id = test;
    };
    fallback(bannerID_Android, bannerID_Android_TEST);
    fallback(bannerID_iOS, bannerID_iOS_TEST);
    fallback(rewardID_Android, rewardID_Android_TEST);
    fallback(rewardID_iOS, rewardID_iOS_TEST);
    fallback(interstitialID_Android, interstitialID_Android_TEST);
    fallback(interstitialID_iOS, interstitialID_iOS_TEST);
}

void GoogleAdMobController::onStart() {
    engine().ads().initialize([](const engine::InitializationStatus&) {});
    RequestBanner();
    CreateAndLoadRewardedAd();
    if (gma_Update) gma_Update->setEnabled(true);
}

bool GoogleAdMobController::reachable() const {
    return engine().platform().reachability() != engine::NetworkReachability::NotReachable;
}

void GoogleAdMobController::endWatch(std::string failure) {
    if (!watch_) return;
    // The watch is moved out and watch_ cleared before anything completes, so code resumed by a
    // completion can begin a new watch without losing it here. After an earned reward, this later
    // false has to leave the earlier true standing.
    RewardedWatch watch = std::move(*watch_);
    watch_.reset();
    watch.earned.complete(false);
    watch.ended.complete(std::move(failure));
}

void GoogleAdMobController::RequestBanner() {
    // Only HandleAdFailedToLoad clears this flag, so it stays true once a banner has loaded and
    // GMA_Update leaves that banner alone.
    banner_Loading = true;
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    engine::AdNetwork& ads = engine().ads();
    bannerView = ads.createBanner(bannerID_Android, ads.anchoredAdaptiveBannerSize(engine::AdSize::kFullWidth),
                                  engine::AdPosition::Bottom);
    engine::BannerEvents& e = bannerView->events;
    // The handlers go in before loadAd, so that no load result can arrive unheard.
    e.onAdLoaded = handler(&GoogleAdMobController::HandleAdLoaded);
    e.onAdFailedToLoad = handler(&GoogleAdMobController::HandleAdFailedToLoad);
    e.onAdOpening = handler(&GoogleAdMobController::HandleAdOpened);
    e.onAdClosed = handler(&GoogleAdMobController::HandleAdClosed);
    e.onPaidEvent = handler(&GoogleAdMobController::HandleOnPaidEvent);
    bannerView->loadAd(engine::AdRequest{});
    log().info("AdMob : RequestBanner");
}

void GoogleAdMobController::CreateAndLoadRewardedAd() {
    // This too returns to false only after a failed load. The assignment below releases the
    // previous advertisement, loaded or not.
    load = true;
    rewardedAd = engine().ads().createRewarded(AdUnitId());
    engine::RewardedEvents& e = rewardedAd->events;
    e.onAdLoaded = handler(&GoogleAdMobController::HandleRewardedAdLoaded);
    e.onAdFailedToLoad = handler(&GoogleAdMobController::HandleRewardedAdFailedToLoad);
    e.onAdOpening = handler(&GoogleAdMobController::HandleRewardedAdOpening);
    e.onAdFailedToShow = handler(&GoogleAdMobController::HandleRewardedAdFailedToShow);
    e.onUserEarnedReward = handler(&GoogleAdMobController::HandleUserEarnedReward);
    e.onAdClosed = handler(&GoogleAdMobController::HandleRewardedAdClosed);
    rewardedAd->loadAd(engine::AdRequest{});
    log().info("AdMob : CreateAndLoadRewardedAd");
}

bool GoogleAdMobController::RewardIsLoaded() const { return rewardedAd && rewardedAd->isLoaded(); }

RewardedWatch GoogleAdMobController::UserChoseToWatchAd() {
    RewardedWatch watch;
    // Tested before load, because load stays true after a successful load and would otherwise
    // refuse an advertisement that is ready.
    if (RewardIsLoaded()) {
        gm->Block(true);
        PauseBGM(false);
        // The stored and the returned watch must share their operations, since completing them
        // through watch_ is how the asker hears the outcome.
        watch_ = watch;
        return watch;
    }
    // Without a network the answer is kOffline whatever load says, and no new load is started.
    if (!reachable()) {
        watch.refusal = kOffline;
    } else if (load) {
        watch.refusal = kStillLoading;
    } else {
        // Reached once a failed load has cleared load. This attempt is still refused, but the load
        // started here may serve the next one.
        watch.refusal = kNotLoaded;
        CreateAndLoadRewardedAd();
    }
    return watch;
}

bool GoogleAdMobController::ShowRewarded() {
    // Nothing replaces a loaded advertisement while the asker prepares; the guard is
    // for a controller whose advertisement went away all the same.
    if (!rewardedAd || !watch_) {
        log().warning("ShowRewarded: the rewarded advertisement went away while the hint loaded");
        return false;
    }
    rewardedAd->show();
    return true;
}

void GoogleAdMobController::RequestInterstitial() {
    interstitial = engine().ads().createInterstitial(interstitialID_Android);
    engine::InterstitialEvents& e = interstitial->events;
    e.onAdLoaded = handler(&GoogleAdMobController::HandleOnAdLoaded);
    e.onAdFailedToLoad = handler(&GoogleAdMobController::HandleOnAdFailedToLoad);
    e.onAdOpening = handler(&GoogleAdMobController::HandleOnAdOpening);
    e.onAdClosed = handler(&GoogleAdMobController::HandleOnAdClosed);
    e.onAdFailedToShow = handler(&GoogleAdMobController::HandleOnAdFailedToShow);
    interstitial->loadAd(engine::AdRequest{});
    log().info("AdMob : RequestInterstitial");
}

void GoogleAdMobController::RequestInterstitialShow(InterstitialType type) {
    adCheckText->setActive(true);
    adCheckPanel->setActive(true);
    if (type == InterstitialType::End) startRoutine(InterstitialWait(), "InterstitialWait");
}

engine::Task<> GoogleAdMobController::InterstitialWait() {
    // With no check at all the panel would never come down again.
    if (interstitial_TimeOut < 1) {
        log().warning("interstitial_TimeOut " + std::to_string(interstitial_TimeOut) + " is below 1; waiting one check");
        interstitial_TimeOut = 1;
    }
    // With interstitial_TimeOut at 5 the checks fall about 1, 2, 3, 4 and 5 seconds in, so an
    // advertisement that loads at 2.4 seconds is shown at the third. If the fifth finds none,
    // count is 4 and the panel comes down.
    for (int count = 0; count < interstitial_TimeOut; ++count) {
        co_await engine::waitSeconds(1);
        if (interstitial && interstitial->isLoaded()) {
            // The panel stays up on this path; HandleOnAdClosed or HandleOnAdFailedToShow lowers
            // it and resumes the music.
            PauseBGM(false);
            interstitial->show();
            log().info("インタースティシャル：表示");
            co_return;
        }
        if (count == interstitial_TimeOut - 1) {
            adCheckPanel->setActive(false);
            log().info("インタースティシャル：タイムアウト");
        }
        log().info("インタースティシャル読み込み待機： " + std::to_string(count) + " 回目");
    }
}

// The argument runs against the name: false pauses the music and true resumes it. Muted music is
// left as it is either way, and a missing audio manager or source only gives a warning.
void GoogleAdMobController::PauseBGM(bool b) {
    AudioManager* audio = gm ? gm->AudioMGR() : nullptr;
    engine::AudioSource* bgm = audio ? audio->AudioSourceGet() : nullptr;
    if (!bgm) {
        log().warning("PauseBGM: no music player");
        return;
    }
    if (bgm->mute()) return;
    if (b)
        bgm->unPause();
    else
        bgm->pause();
}

void GoogleAdMobController::HandleAdLoaded() {
    log().info("HandleAdLoaded event received");
    if (!bannerView) return;
    log().info("Ad Height: " + numberText(bannerView->heightInPixels()) +
               ", width: " + numberText(bannerView->widthInPixels()));
}

void GoogleAdMobController::HandleAdFailedToLoad(const engine::AdError& error) {
    // Lets the next GMA_Update check with a network request a banner again.
    banner_Loading = false;
    log().info("HandleFailedToReceiveAd event received with message: " + error.toString());
}

void GoogleAdMobController::HandleAdOpened() { log().info("HandleAdOpened event received"); }

void GoogleAdMobController::HandleAdClosed() { log().info("HandleAdClosed event received"); }

void GoogleAdMobController::HandleOnPaidEvent(const engine::AdValue&) {
    log().info("HandleAdLeavingApplication event received");
}

void GoogleAdMobController::HandleRewardedAdLoaded() { log().info("HandleRewardedAdLoaded event received"); }

void GoogleAdMobController::HandleRewardedAdFailedToLoad(const engine::AdError& error) {
    log().info("HandleRewardedAdFailedToLoad event received with message: " + error.toString());
    // Without this, UserChoseToWatchAd would keep answering kStillLoading and start no further
    // load.
    load = false;
}

void GoogleAdMobController::HandleRewardedAdOpening() { log().info("HandleRewardedAdOpening event received"); }

void GoogleAdMobController::HandleRewardedAdFailedToShow(const engine::AdError& error) {
    log().info("HandleRewardedAdFailedToShow event received with message: " + error.toString());
    endWatch(kShowFailed);
    PauseBGM(true);
    gm->Block(false);
    CreateAndLoadRewardedAd();
}

void GoogleAdMobController::HandleUserEarnedReward(const engine::Reward& reward) {
    log().info("HandleRewardedAdRewarded event received for " + numberText(reward.amount) + " " + reward.type);
    // watch_ stays in place, because ended still has to complete when the advertisement closes.
    if (watch_) watch_->earned.complete(true);
}

void GoogleAdMobController::HandleRewardedAdClosed() {
    log().info("HandleRewardedAdClosed event received");
    // Loading begins before endWatch, so an asker that reacts to the end by choosing again finds
    // load already true and starts no second load.
    CreateAndLoadRewardedAd();
    endWatch(std::string());
    PauseBGM(true);
    gm->Block(false);
}

void GoogleAdMobController::HandleOnAdLoaded() { log().info("HandleAdLoaded event received"); }

void GoogleAdMobController::HandleOnAdFailedToLoad(const engine::AdError& error) {
    log().info("HandleFailedToReceiveAd event received with message: " + error.toString());
}

void GoogleAdMobController::HandleOnAdOpening() {
    log().info("HandleAdOpening event received");
    adCheckText->setActive(false);
}

void GoogleAdMobController::HandleOnAdClosed() {
    log().info("HandleAdClosed event received");
    PauseBGM(true);
    adCheckPanel->setActive(false);
    // This runs inside the interstitial's own event; the network copes with that.
    if (interstitial) {
        interstitial->destroy();
        // With the pointer cleared, a later InterstitialWait finds nothing to show until
        // RequestInterstitial has run again.
        interstitial.reset();
    }
}

void GoogleAdMobController::HandleOnAdFailedToShow(const engine::AdError& error) {
    log().info("HandleAdFailedToShow event received with message: " + error.toString());
    PauseBGM(true);
    adCheckPanel->setActive(false);
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
}
