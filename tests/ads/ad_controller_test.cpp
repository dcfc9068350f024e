// The ad controller on the simulated network: unit identifiers and their test
// fallbacks, the start-up through the gate, the banner retry, the three texts when no
// rewarded advertisement is ready, a failed show, the interstitial wait with its
// time-out, the music around full-screen advertisements, and the scene format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "ads/gma_update.h"
#include "ads/google_admob_controller.h"
#include "ads/idfa.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "game/game_types.h"
#include "hints/hint_manager.h"
#include "tests/support/hint_ads_scene.h"

using namespace engine;
using Lines = std::vector<std::string>;
using Type = GoogleAdMobController::InterstitialType;

namespace {

// Gives one entry per request in the order they were made, format first, such as "banner
// prod/banner", so a comparison checks order and unit together.
std::vector<std::string> requestedUnits(const SimulatedAdNetwork& net) {
    std::vector<std::string> out;
    for (auto& r : net.requests()) out.push_back(std::string(adFormatName(r.format)) + " " + r.adUnitId);
    return out;
}

// Only the lines of the named kinds, in order.
Lines only(const Lines& all, const std::vector<std::string>& prefixes) {
    Lines out;
    // rfind with position 0 can match only at the start of a line. The prefix "Ads Update Check"
    // therefore also picks up "Ads Update Check : RequestBanner".
    for (const std::string& l : all)
        for (const std::string& p : prefixes)
            if (l.rfind(p, 0) == 0) {
                out.push_back(l);
                // Without the break, a line that fits two prefixes would be listed twice.
                break;
            }
    return out;
}

}  // namespace

TEST(AdController, UnitIdentifiersFallBackToTheTestUnits) {
    {
        HintAdsScene s;
        // The first frame opens the gate and the second starts the controller, which requests the
        // banner and the rewarded advertisement. The interstitial is not part of the start-up,
        // hence the explicit call.
        s.frames(2);
        s.ads->RequestInterstitial();
        EXPECT_EQ(requestedUnits(*s.net), (Lines{"banner ca-app-pub-3940256099942544/6300978111",
                                                 "rewarded ca-app-pub-3940256099942544/5224354917",
                                                 "interstitial ca-app-pub-3940256099942544/1033173712"}));
        // The iOS fields are filled in too, although the requests above used the Android units.
        EXPECT_EQ(s.ads->bannerID_iOS, "ca-app-pub-3940256099942544/2934735716");
        EXPECT_EQ(s.ads->rewardID_iOS, "ca-app-pub-3940256099942544/1712485313");
        EXPECT_EQ(s.ads->interstitialID_iOS, "ca-app-pub-3940256099942544/4411468910");
    }
    HintAdsScene::Setup setup = HintAdsScene::defaults();
    setup.bannerID_Android = "prod/banner";
    setup.rewardID_Android = "prod/reward";
    setup.interstitialID_Android = "prod/interstitial";
    HintAdsScene s(setup);
    s.frames(2);
    s.ads->RequestInterstitial();
    EXPECT_EQ(requestedUnits(*s.net),
              (Lines{"banner prod/banner", "rewarded prod/reward", "interstitial prod/interstitial"}));
}

TEST(AdController, TheGateStartsBothAndTheStartUpRunsInOrder) {
    HintAdsScene s;
    EXPECT_FALSE(s.ads->enabled());
    s.frames(1);
    EXPECT_TRUE(s.ads->enabled());
    EXPECT_TRUE(s.update->enabled());
    EXPECT_EQ(s.net->requests().size(), 0u) << "the controller starts in the frame after the gate";
    // Banner and rewarded only; an interstitial is requested on demand.
    s.frames(1);
    EXPECT_EQ(s.net->requests().size(), 2u);
    EXPECT_TRUE(s.net->initialized());
    s.advance(300);
    // Both requests are logged before either answer arrives. The list is exact, so any other line
    // beginning with "Handle" would fail it.
    EXPECT_EQ(only(s.lines(), {"AdMob", "Handle", "Ad Height"}),
              (Lines{"AdMob : RequestBanner", "AdMob : CreateAndLoadRewardedAd", "HandleAdLoaded event received",
                     "Ad Height: 162, width: 1080", "HandleRewardedAdLoaded event received"}));
    // The line counted next was not there a frame earlier, or the exact list above would have
    // contained it.
    s.frames(1);
    EXPECT_EQ(s.count("HandleAdLeavingApplication event received"), 1);
    ASSERT_TRUE(s.net->shownBanner());
    EXPECT_EQ(s.net->shownBanner()->position, AdPosition::Bottom);
    // The flag covers a banner that is loading as well as one that is loaded; a failed load clears
    // it, as the retry test shows. While it is set, the periodic check requests nothing.
    EXPECT_TRUE(s.ads->BannerLoading()) << "stays set once loaded";

    // The banner's page opening and closing are only logged.
    EXPECT_TRUE(s.net->openBannerPage());
    s.frames(1);
    EXPECT_TRUE(s.net->closeBannerPage());
    s.frames(1);
    EXPECT_EQ(only(s.lines(), {"HandleAdOpened", "HandleAdClosed"}),
              (Lines{"HandleAdOpened event received", "HandleAdClosed event received"}));

    // A loaded banner is never requested again by the check.
    s.advance(10000);
    EXPECT_EQ(s.net->requestCount(AdFormat::Banner), 1);
    EXPECT_EQ(s.count("Ads Update Check : RequestBanner"), 0);
    // Checks come about two seconds apart, so ten seconds hold about five; asking for four leaves
    // room for drift.
    EXPECT_GE(s.count("Ads Update Check"), 4);
}

TEST(AdController, TheBannerIsRetriedOnlyWhenReachableAndNotLoading) {
    HintAdsScene::Setup setup = HintAdsScene::defaults();
    setup.network.offline = true;
    HintAdsScene s(setup);
    s.advance(400);
    EXPECT_EQ(s.count("HandleFailedToReceiveAd event received with message: Network error. (code 2)"), 1);
    // The failure has to clear the flag, otherwise no later check would try again.
    EXPECT_FALSE(s.ads->BannerLoading());
    s.advance(4000);  // two checks, offline
    // A retry would add a line with the same prefix, so two plain lines prove that both checks ran
    // and neither requested a banner.
    EXPECT_EQ(only(s.lines(), {"Ads Update Check"}), (Lines{"Ads Update Check", "Ads Update Check"}));

    s.runner->platform().setReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    s.logs->clear();
    s.advance(2000);
    // The check calls RequestBanner first, which logs its own line, then logs the retry, and ends
    // with its usual line.
    EXPECT_EQ(only(s.lines(), {"Ads Update Check", "AdMob"}),
              (Lines{"AdMob : RequestBanner", "Ads Update Check : RequestBanner", "Ads Update Check"}));
    EXPECT_TRUE(s.ads->BannerLoading());
    s.advance(300);
    ASSERT_TRUE(s.net->shownBanner());
    EXPECT_EQ(s.net->banners().size(), 1u) << "the failed banner view was destroyed";

    // While a request is under way the check requests nothing either.
    s.net->setLatencyMs(60000);
    // With a latency of 60 s this request stays open through the 4 s that follow. The log is
    // cleared after the call, so only the checks' lines are left.
    s.ads->RequestBanner();
    s.logs->clear();
    s.advance(4000);
    EXPECT_EQ(only(s.lines(), {"Ads Update Check"}), (Lines{"Ads Update Check", "Ads Update Check"}));
}

TEST(AdController, NoRewardedAdvertisementReadyGivesOneOfThreeTexts) {
    struct Case {
        const char* what;
        bool offline;
        bool fill;
        int waitMs;
        // The last two texts differ only in their final character, "." against ",", so that
        // punctuation must be kept as it is.
        const char* text;
        int rewardedRequests;  // after the answer
    };
    // The start-up makes one rewarded request. After 400 ms it has been answered, after 100 ms it
    // is still open. Only the failed load while online starts another at once, giving 2; offline
    // and still loading stay at 1.
    for (const Case& c : {
             Case{"offline", true, true, 400, "広告の読み込みに失敗しました。\nネットワークに接続されていません。", 1},
             Case{"still loading", false, true, 100, "広告の読み込みに失敗しました.", 1},
             Case{"last load failed", false, false, 400, "広告の読み込みに失敗しました,", 2},
         }) {
        SCOPED_TRACE(c.what);
        HintAdsScene::Setup setup = HintAdsScene::defaults();
        setup.network.offline = c.offline;
        setup.network.fill[static_cast<std::size_t>(AdFormat::Rewarded)] = c.fill;
        HintAdsScene s(setup);
        s.advance(c.waitMs);
        s.hints->Window();
        s.hints->Select("Hint1");
        s.hints->Check(true);
        // No advertisement opened, so the error replaces the question directly, with no input
        // block and no pause of the music left behind.
        EXPECT_FALSE(s.panel("check"));
        EXPECT_TRUE(s.panel("error"));
        EXPECT_EQ(s.errorText(), c.text);
        EXPECT_FALSE(s.blocked());
        EXPECT_FALSE(s.musicPaused());
        EXPECT_EQ(s.net->requestCount(AdFormat::Rewarded), c.rewardedRequests);
        // "Yes" is the last line even in the case that starts a second request.
        EXPECT_EQ(s.lines().back(), "Yes");
        // Closing the error leads back to the selection, and the hint has not been given.
        s.hints->ErrorMessageClose();
        EXPECT_TRUE(s.panel("select"));
        EXPECT_FALSE(s.hints->hint1_Sprite);
    }
}

TEST(AdController, ARewardedAdvertisementThatFailsToShowReportsAndRecovers) {
    HintAdsScene::Setup setup = HintAdsScene::defaults();
    setup.network.showFails[static_cast<std::size_t>(AdFormat::Rewarded)] = true;
    HintAdsScene s(setup);
    s.advance(400);
    s.hints->Window();
    s.hints->Select("Hint1");
    s.hints->Check(true);
    // The music is paused as soon as the show is asked for, before the outcome is known, so the
    // failure path has to resume it.
    EXPECT_TRUE(s.musicPaused());
    s.frames(3);
    EXPECT_TRUE(s.panel("error"));
    EXPECT_EQ(s.errorText(), "広告の表示に失敗しました。");
    EXPECT_FALSE(s.musicPaused());
    EXPECT_FALSE(s.blocked());
    EXPECT_EQ(s.count("HandleRewardedAdFailedToShow event received with message: "
                      "The advertisement could not be shown. (code 0)"),
              1);
    // One request from the start-up and one for a replacement, so that the player can try again
    // after the failure.
    EXPECT_EQ(s.net->requestCount(AdFormat::Rewarded), 2);
    EXPECT_FALSE(s.hints->hint1_Sprite);
}

TEST(AdController, MutedMusicIsLeftAlone) {
    HintAdsScene::Setup setup = HintAdsScene::defaults();
    setup.bgmMuted = true;
    HintAdsScene s(setup);
    s.advance(400);
    s.bgm().pause();  // paused by someone else: no advertisement resumes it
    s.hints->Window();
    s.hints->Select("Hint1");
    s.hints->Check(true);
    s.advance(3100);
    s.net->closeFullScreen();
    s.frames(1);
    // Had the controller resumed the music when the advertisement closed, the pause set above
    // would be gone.
    EXPECT_TRUE(s.musicPaused());
    s.bgm().unPause();
    // The other direction: muted music that is running stays running after a direct call.
    s.ads->PauseBGM(false);
    EXPECT_FALSE(s.musicPaused());
}

namespace {

// Each test gets a fresh scene whose start-up requests have already been answered.
struct InterstitialTest : ::testing::Test {
    HintAdsScene s;
    void SetUp() override { s.advance(400); }
    // The ending's two calls: the load, and after the fade the show.
    void ending(int loadToShowMs) {
        // With loadToShowMs at 400 the load is over before the show is asked for; with 0 the whole
        // latency falls into the wait. Clearing the log keeps the loading lines out of later
        // counts.
        s.ads->RequestInterstitial();
        s.advance(loadToShowMs);
        s.logs->clear();
        s.ads->RequestInterstitialShow(Type::End);
    }
};

}  // namespace

TEST_F(InterstitialTest, TimesOutAfterItsChecks) {
    // The load has already failed when the show is requested, yet the wait still runs through all
    // its checks.
    s.net->setFill(AdFormat::Interstitial, false);
    ending(400);
    EXPECT_TRUE(s.adCheckPanel->activeSelf());
    EXPECT_TRUE(s.adCheckText->activeSelf());
    // Each check waits a second from the frame of the one before, so the checks drift
    // by up to a frame each.
    s.advance(4900);
    EXPECT_TRUE(s.adCheckPanel->activeSelf());
    // The fifth check is due at 5 s: the panel is still up at 4.9 s and down at 5.1 s, a margin
    // that absorbs the drift.
    s.advance(200);
    EXPECT_FALSE(s.adCheckPanel->activeSelf());
    // The checks are numbered from 0, so the fifth is number 4. It logs the time-out before its
    // own number, which makes six lines in all.
    EXPECT_EQ(only(s.lines(), {"インタースティシャル"}),
              (Lines{"インタースティシャル読み込み待機： 0 回目", "インタースティシャル読み込み待機： 1 回目",
                     "インタースティシャル読み込み待機： 2 回目", "インタースティシャル読み込み待機： 3 回目",
                     "インタースティシャル：タイムアウト", "インタースティシャル読み込み待機： 4 回目"}));
    s.advance(5000);
    EXPECT_EQ(s.count("インタースティシャル"), 6) << "the wait has ended";
    EXPECT_FALSE(s.musicPaused());

    // A type of none shows the panel and waits for nothing.
    s.ads->RequestInterstitialShow(Type::none);
    // Six seconds is longer than the whole wait above, so a time-out would have shown itself by
    // now; the panel stays up.
    s.advance(6000);
    EXPECT_TRUE(s.adCheckPanel->activeSelf());
    EXPECT_EQ(s.count("インタースティシャル"), 6);
}

TEST_F(InterstitialTest, ReadyAtTheFirstCheckIsShownAfterOneSecond) {
    ending(400);
    // The advertisement is loaded already, but the first check comes only after a full second,
    // which 999 ms and 1 ms pin down exactly.
    s.advance(999);
    EXPECT_FALSE(s.net->fullScreen());
    s.advance(1);
    ASSERT_TRUE(s.net->fullScreen());
    EXPECT_EQ(s.net->fullScreen()->format, AdFormat::Interstitial);
    EXPECT_TRUE(s.musicPaused());
    EXPECT_EQ(s.lines().back(), "インタースティシャル：表示");
    EXPECT_TRUE(s.adCheckText->activeSelf());
    // The text is hidden by the opening event, which arrives a frame after the show; the panel
    // stays until the advertisement closes.
    s.frames(1);
    EXPECT_FALSE(s.adCheckText->activeSelf()) << "the waiting text goes when it opens";
    EXPECT_TRUE(s.adCheckPanel->activeSelf());
    s.advance(5000);
    s.net->closeFullScreen();
    s.frames(1);
    EXPECT_FALSE(s.adCheckPanel->activeSelf());
    EXPECT_FALSE(s.musicPaused());
    // A shown interstitial is dropped once closed, just as after a failed show.
    EXPECT_EQ(s.ads->interstitial, nullptr);
    EXPECT_EQ(only(s.lines(), {"Handle"}), (Lines{"HandleAdOpening event received", "HandleAdClosed event received"}));
    // The waiting line belongs to a check that finds nothing ready, so here there is none.
    EXPECT_EQ(s.count("読み込み待機"), 0);
}

TEST_F(InterstitialTest, LoadedAtTheLastCheckIsStillShownAndLaterNot) {
    // The latency is set before ending() makes the request. With load and show asked for together,
    // 4.5 s falls between the fourth check and the fifth.
    s.net->setLatencyMs(4500);
    ending(0);
    s.advance(5100);
    EXPECT_TRUE(s.net->fullScreen()) << "loaded at 4.5 s, shown at the fifth check";
    EXPECT_EQ(s.count("タイムアウト"), 0);

    // A separate scene, since the fixture's own already has an advertisement open; it therefore
    // needs its own start-up time.
    HintAdsScene late;
    late.advance(400);
    late.net->setLatencyMs(5500);
    late.ads->RequestInterstitial();
    late.ads->RequestInterstitialShow(Type::End);
    // The load finishes at 5.5 s, after the wait gave up at about 5 s. Running on to 8 s proves
    // that a late load does not open over the game.
    late.advance(8000);
    EXPECT_FALSE(late.net->fullScreen());
    EXPECT_FALSE(late.adCheckPanel->activeSelf());
}

TEST_F(InterstitialTest, AShowFailureTakesThePanelDownAndResumesTheMusic) {
    s.net->setShowFails(AdFormat::Interstitial, true);
    ending(400);
    // The first check tries the show and pauses the music; the failure is reported a frame later
    // and undoes both the pause and the panel.
    s.advance(1000);
    EXPECT_TRUE(s.musicPaused());
    s.frames(1);
    EXPECT_FALSE(s.adCheckPanel->activeSelf());
    EXPECT_FALSE(s.musicPaused());
    EXPECT_EQ(s.ads->interstitial, nullptr);
    EXPECT_EQ(s.count("HandleAdFailedToShow event received with message: "), 1);
}

TEST(AdController, ReadFromASceneFile) {
    HeadlessRunner runner;
    TypeRegistry& types = runner.engine().types();
    registerGameTypes(types);
    // registerGameTypes may have registered the advertisement types already, and the lookup avoids
    // doing it twice.
    if (!types.find<GoogleAdMobController>()) registerAdsTypes(types);
    // References are written as object names, and the field's type picks the component on that
    // object. "Panel" is named before it is defined, so references must not depend on the order of
    // the objects.
    const Json scene = Json::parse(R"({"objects": [
      {"name": "Ads", "components": [
        {"type": "GoogleAdMobController", "enabled": false, "fields": {
          "gma_Update": "Ads", "adCheckPanel": "Panel", "rewardID_Android": "prod/reward", "interstitial_TimeOut": 7}},
        {"type": "GMA_Update", "enabled": false, "fields": {"adMobController": "Ads", "timeOut": 2.5}},
        {"type": "IDFA", "fields": {"googleAdMobController": "Ads", "gma_Update": "Ads"}}]},
      {"name": "Panel", "active": false, "components": [{"type": "ButtonController", "fields": {
          "click": [{"target": "Ads", "method": "RequestInterstitialShow", "arg": "End"}]}}]}]})");
    std::string error;
    auto loaded = loadSceneJson(runner.engine(), scene, "ads", error);
    // An assertion that stops the test, because the lines below dereference the loaded scene.
    ASSERT_TRUE(loaded) << error;
    GameObject* o = loaded->find("Ads");
    auto* ads = o->getComponent<GoogleAdMobController>();
    EXPECT_EQ(ads->rewardID_Android, "prod/reward");
    EXPECT_EQ(ads->interstitial_TimeOut, 7);
    EXPECT_EQ(ads->gma_Update.get(), o->getComponent<GMA_Update>());
    // 2.5 has an exact float value, so a plain comparison is enough.
    EXPECT_EQ(o->getComponent<GMA_Update>()->timeOut, 2.5f);
    EXPECT_EQ(o->getComponent<IDFA>()->googleAdMobController.get(), ads);
}
