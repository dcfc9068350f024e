// The simulated advertising network: answers after the latency and never inside the
// call, fill and failure per format, the platform's reachability, the full-screen
// advertisement's time, reward and close, events dropped with their advertisement,
// and the command-line options.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/platform/headless_runner.h"

using namespace engine;

namespace {

// Runs the simulated network on a clock the test moves by hand and compares the exact order of the
// events it sends. The fixture sets short, known times, rewarded() wires an advertisement's
// handlers to append text to the shared events list, and a test calls advance() or frames() before
// it compares that list. What show(), destroy() and closeFullScreen() change in the network can be
// read at once, while the events wait for a later frame. The last two tests work without the
// fixture, on the option text and its effect on the platform.
struct AdNetworkTest : ::testing::Test {
    // Must stand before net: members are built in the order they are declared, and net's
    // initialiser already asks this runner's engine for the network.
    HeadlessRunner runner{EngineConfig{}, ScreenSize{1080, 1920}};
    SimulatedAdNetwork& net = *simulatedAdNetwork(runner.engine());
    std::vector<std::string> events;

    void SetUp() override {
        AdNetworkOptions o;
        o.latencyMs = 200;
        o.adTimeMs = 3000;
        net.setOptions(o);
    }
    std::unique_ptr<RewardedAd> rewarded() {
        auto ad = net.createRewarded("unit-r");
        ad->events.onAdLoaded = [this] { events.push_back("loaded"); };
        // toString() carries the error code, as in "failed:No fill. (code 3)". The show failure
        // below records the message alone, so its entries have no code.
        ad->events.onAdFailedToLoad = [this](const AdError& e) { events.push_back("failed:" + e.toString()); };
        ad->events.onAdOpening = [this] { events.push_back("opening"); };
        ad->events.onAdFailedToShow = [this](const AdError& e) { events.push_back("showfail:" + e.message); };
        ad->events.onUserEarnedReward = [this](const Reward& r) {
            // The cast to int keeps decimals out of the entry, so an amount of 1 reads "reward:1
            // Reward".
            events.push_back("reward:" + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        };
        ad->events.onAdClosed = [this] { events.push_back("closed"); };
        return ad;
    }
};

}  // namespace

TEST_F(AdNetworkTest, LoadAnswersAfterTheLatencyNeverInsideTheCall) {
    auto ad = rewarded();
    ad->loadAd(AdRequest{});
    EXPECT_TRUE(events.empty());
    // 199 ms is one short of the 200 set in SetUp. The single millisecond that follows lands
    // exactly on the latency, so the answer must be there on the boundary and not a step later.
    runner.advance(199);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->isLoaded());
    runner.advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(net.requestCount(AdFormat::Rewarded), 1);
    EXPECT_EQ(net.requests().at(0).adUnitId, "unit-r");

    // Even with no latency the answer waits for the next scheduler pass.
    net.setLatencyMs(0);
    auto second = rewarded();
    // Drops the first advertisement's "loaded"; with it still in the list the one-entry comparison
    // below would see two.
    events.clear();
    second->loadAd(AdRequest{});
    EXPECT_TRUE(events.empty());
    runner.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
}

TEST_F(AdNetworkTest, FailuresByFillAndReachability) {
    net.setFill(AdFormat::Rewarded, false);
    auto noFill = rewarded();
    noFill->loadAd(AdRequest{});
    // Other formats still fill.
    auto banner = net.createBanner("unit-b", net.anchoredAdaptiveBannerSize(AdSize::kFullWidth), AdPosition::Bottom);
    bool bannerLoaded = false;
    banner->events.onAdLoaded = [&] { bannerLoaded = true; };
    banner->loadAd(AdRequest{});
    // Both loads started at the same moment, so one wait answers both. The banner reports to its
    // own flag, which leaves only the rewarded failure in events.
    runner.advance(200);
    EXPECT_EQ(events, (std::vector<std::string>{"failed:No fill. (code 3)"}));
    EXPECT_TRUE(bannerLoaded);
    ASSERT_TRUE(net.shownBanner());
    // The full-width request resolves to the 1080 pixels of the fixture's screen. The height is
    // only required to be positive, so the adaptive height may change without touching this test.
    EXPECT_EQ(net.shownBanner()->size.width, 1080);
    EXPECT_EQ(net.shownBanner()->position, AdPosition::Bottom);
    EXPECT_EQ(banner->widthInPixels(), 1080.0f);
    EXPECT_GT(banner->heightInPixels(), 0.0f);

    // Fill is switched back on so that only the missing connection can fail the next load: code 2
    // is expected now, not the code 3 of an empty fill.
    net.setFill(AdFormat::Rewarded, true);
    runner.platform().setReachability(NetworkReachability::NotReachable);
    events.clear();
    auto offline = rewarded();
    offline->loadAd(AdRequest{});
    runner.advance(200);
    EXPECT_EQ(events, (std::vector<std::string>{"failed:Network error. (code 2)"}));
    EXPECT_FALSE(offline->isLoaded());

    // A destroyed banner leaves the screen.
    banner->destroy();
    // No frame runs between destroy() and these checks, so the banner has to go within the call
    // itself.
    EXPECT_FALSE(net.shownBanner());
    EXPECT_TRUE(net.banners().empty());
}

TEST_F(AdNetworkTest, FullScreenRunsItsTimeThenRewardsAndClosesWhenClosed) {
    auto ad = rewarded();
    ad->loadAd(AdRequest{});
    runner.advance(200);
    events.clear();

    ad->show();
    ASSERT_TRUE(net.fullScreen());
    EXPECT_EQ(net.fullScreen()->format, AdFormat::Rewarded);
    // The load is spent inside show(), a frame before the opening event arrives.
    EXPECT_FALSE(ad->isLoaded()) << "an advertisement is shown once";
    EXPECT_TRUE(events.empty());
    runner.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"opening"}));
    // With the frame before it, 2900 ms is still short of the 3000 ms advertisement time, and the
    // next 100 ms carry it past the end. The reward must fall in that last step.
    runner.advance(2900);
    EXPECT_FALSE(net.fullScreen()->rewardEarned);
    runner.advance(100);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward:1 Reward"}));
    EXPECT_TRUE(net.fullScreen()->rewardEarned);

    runner.advance(10000);
    EXPECT_TRUE(net.fullScreen()) << "it stays until closed";
    // The return value tells whether there was something to close: true here, false for the second
    // call below, when the screen is already free.
    EXPECT_TRUE(net.closeFullScreen());
    EXPECT_FALSE(net.fullScreen());
    runner.frames(1);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_FALSE(net.closeFullScreen());

    // Shown again: refused, later.
    events.clear();
    ad->show();
    EXPECT_TRUE(events.empty());
    runner.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"showfail:The advertisement is not ready."}));
}

TEST_F(AdNetworkTest, EarlyCloseGrantsNothingAndShowFailureSpendsTheAd) {
    auto ad = rewarded();
    ad->loadAd(AdRequest{});
    runner.advance(200);
    ad->show();
    runner.advance(1000);
    net.closeFullScreen();
    // The close came after 1000 of the 3000 ms. Waiting 5000 more passes the point where the
    // reward would have been due, so a reward still pending would show up in the list.
    runner.advance(5000);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));

    // Affects showing only: the load below still succeeds, and the failed show() then uses that
    // load up, leaving isLoaded() false.
    net.setShowFails(AdFormat::Rewarded, true);
    auto failing = rewarded();
    failing->loadAd(AdRequest{});
    runner.advance(200);
    events.clear();
    failing->show();
    runner.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"showfail:The advertisement could not be shown."}));
    EXPECT_FALSE(net.fullScreen());
    EXPECT_FALSE(failing->isLoaded());
}

TEST_F(AdNetworkTest, EventsOfADroppedOrDestroyedAdAreDiscarded) {
    auto ad = rewarded();
    ad->loadAd(AdRequest{});
    ad.reset();
    // Runs well past the 200 ms at which the dropped advertisement's answer was due.
    runner.advance(500);
    EXPECT_TRUE(events.empty());

    auto interstitial = net.createInterstitial("unit-i");
    int closed = 0;
    // A handler that destroys its own advertisement, as the game's closed handler does.
    interstitial->events.onAdClosed = [&] {
        // Counted before the reset, because reset() destroys the advertisement that holds this
        // handler; its captures should not be used after that.
        ++closed;
        interstitial.reset();
    };
    interstitial->loadAd(AdRequest{});
    runner.advance(200);
    interstitial->show();
    runner.frames(1);
    net.closeFullScreen();
    // The first frame delivers the close, the second gives a repeated delivery the chance to show
    // as a count of 2.
    runner.frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(interstitial, nullptr);

    auto shown = net.createInterstitial("unit-j");
    shown->loadAd(AdRequest{});
    runner.advance(200);
    shown->show();
    shown->destroy();
    EXPECT_FALSE(net.fullScreen()) << "a destroyed advertisement leaves the screen";
}

TEST_F(AdNetworkTest, AutoCloseEndsTheAdAfterItsReward) {
    // Starts from a copy of the current options, so the latency of 200 and the time of 3000 from
    // SetUp stay in force.
    AdNetworkOptions o = net.options();
    o.autoClose = true;
    net.setOptions(o);
    auto ad = rewarded();
    ad->loadAd(AdRequest{});
    runner.advance(200);
    ad->show();
    runner.advance(3000);
    // The advertisement has already left the screen here, but its "closed" is not yet in the list;
    // it takes one more frame, just as after a close by hand.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward:1 Reward"}));
    EXPECT_FALSE(net.fullScreen());
    runner.frames(1);
    EXPECT_EQ(events.back(), "closed");
}

TEST(AdNetworkOptions, ParsesTheDeveloperItems) {
    auto o = parseAdNetworkOptions("");
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->offline);
    EXPECT_TRUE(o->fills(AdFormat::Banner) && o->fills(AdFormat::Interstitial) && o->fills(AdFormat::Rewarded));

    // Spaces after the commas are accepted and "+" joins several formats in one item. A bare
    // showfail covers the two full-screen formats and leaves banners alone.
    o = parseAdNetworkOptions("offline, nofill=rewarded+banner, latency=2000, adtime=5000, showfail, autoclose");
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->offline);
    EXPECT_FALSE(o->fills(AdFormat::Rewarded));
    EXPECT_FALSE(o->fills(AdFormat::Banner));
    EXPECT_TRUE(o->fills(AdFormat::Interstitial));
    EXPECT_EQ(o->latencyMs, 2000);
    EXPECT_EQ(o->adTimeMs, 5000);
    EXPECT_TRUE(o->failsToShow(AdFormat::Interstitial) && o->failsToShow(AdFormat::Rewarded));
    EXPECT_FALSE(o->failsToShow(AdFormat::Banner));
    EXPECT_TRUE(o->autoClose);

    // Items take effect from left to right: nofill without a format empties them all, then
    // fill=interstitial turns that one back on, so the banner stays unfilled.
    o = parseAdNetworkOptions("nofill,fill=interstitial,slow");
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->fills(AdFormat::Banner));
    EXPECT_TRUE(o->fills(AdFormat::Interstitial));
    EXPECT_EQ(o->latencyMs, kSlowAdLatencyMs);

    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad& bad : {Bad{"fast", "unknown advertising option"}, Bad{"nofill=video", "unknown advertisement format"},
                           Bad{"latency=-5", "latency wants milliseconds"}, Bad{"latency=abc", "latency"},
                           Bad{"adtime=", "adtime"}, Bad{"offline=1", "takes no value"}, Bad{"slow,", "comma"},
                           Bad{"slow,,offline", "empty item"}, Bad{"showfail=banner", "banner"}}) {
        // A fresh string for each case, so a message left from the case before cannot satisfy the
        // search below. Only a fragment of the message is compared, which leaves its wording free.
        std::string error;
        EXPECT_FALSE(parseAdNetworkOptions(bad.text, &error)) << bad.text;
        EXPECT_NE(error.find(bad.says), std::string::npos) << bad.text << ": " << error;
    }
}

TEST(AdNetworkOptions, OfflineMakesThePlatformUnreachable) {
    HeadlessRunner runner;
    // The option reaches the platform through setOptions() alone; no load and no frame is needed
    // before the reachability changes.
    simulatedAdNetwork(runner.engine())->setOptions(*parseAdNetworkOptions("offline"));
    EXPECT_EQ(runner.platform().reachability(), NetworkReachability::NotReachable);
}
