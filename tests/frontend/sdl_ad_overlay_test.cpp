// The simulated advertisements drawn over the game, offscreen: the banner strip at the
// bottom as tall as its adaptive size, the full-screen advertisement covering the
// frame with a countdown redrawn once a second and a close button after the ad time,
// a click on it closing the advertisement, and the player's taps kept from the game
// while the advertisement (or the banner's page) covers it; the developer's screenshot
// leaving the banner out; the banner's label fitting its strip at every width.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/screen_shot.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/assets/image.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/frontend/frontend_fixture.h"

using namespace engine;

namespace {

// Must match the colour SetUp's button is given (200/255 green), as the pixel checks use it to
// tell the game from an advertisement.
const Rgba kGame{0, 200, 0};
Rgba rgba(Rgb8 c) { return {c.r, c.g, c.b, 255}; }

// Counts the clicks the game gets.
class ClickCounter : public Component, public PointerHandler {
public:
    // Presses and clicks are counted apart, so a test can tell a press that never became a click
    // from one that did not arrive.
    void onPointerDown(const PointerEvent&) override { ++downs; }
    void onPointerClick(const PointerEvent&) override { ++clicks; }
    int downs = 0;
    int clicks = 0;
};

// A game that is one green screen-filling button; the network answers at once and
// runs its advertisements for 3 s.
struct AdOverlayTest : ::testing::Test {
    ScreenSize size{360, 640};
    std::unique_ptr<SdlRunner> runner;
    SimulatedAdNetwork* network = nullptr;
    ClickCounter* game = nullptr;

    void SetUp() override { start(size); }
    // May be called again within a test for another screen size. It replaces the runner and with
    // it the scene and the network, so `network` and `game` are set anew, and a banner of the
    // earlier network has to be destroyed before the call.
    void start(ScreenSize s) {
        size = s;
        runner = offscreenRunner("content", s);
        Scene& scene = runner->engine().newScene("ads");
        scene.createObject("Camera")->addComponent<Camera>()->setClearColor({0, 0, 0, 1});
        GameObject* root = scene.createObject("UI");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>()->setReferenceResolution({static_cast<float>(s.width), static_cast<float>(s.height)});
        GameObject* panel = scene.createObject("Button", root);
        auto* rt = panel->addComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the button over the whole canvas,
        // so every pixel without an advertisement is kGame.
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        rt->setSizeDelta({0, 0});
        panel->addComponent<Image>()->setColor({0, 200.0f / 255.0f, 0, 1});
        game = panel->addComponent<ClickCounter>();
        network = simulatedAdNetwork(runner->engine());
        ASSERT_NE(network, nullptr);
        // Without latency a load is answered within the two frames the helpers below run; 3000 ms
        // of ad time makes the countdown start at 3.
        network->setLatencyMs(0);
        network->setAdTimeMs(3000);
        runner->frames(1);
    }
    std::unique_ptr<BannerView> showBanner() {
        auto banner = network->createBanner("banner-unit", network->anchoredAdaptiveBannerSize(AdSize::kFullWidth),
                                            AdPosition::Bottom);
        banner->loadAd({});
        runner->frames(2);
        EXPECT_TRUE(network->shownBanner().has_value());
        return banner;
    }
    // The handler keeps the pointer, so `closed` must outlive the advertisement: tests declare it
    // first.
    std::unique_ptr<InterstitialAd> showInterstitial(bool* closed) {
        auto ad = network->createInterstitial("interstitial-unit");
        ad->events.onAdClosed = [closed] { *closed = true; };
        ad->loadAd({});
        runner->frames(2);
        EXPECT_TRUE(ad->isLoaded());
        ad->show();
        runner->frames(1);
        EXPECT_TRUE(network->fullScreen().has_value());
        return ad;
    }
    void push(Uint32 type, Vec2 at) { pushMouseButton(type, at); }
    // Both events are queued before a frame runs, so press and release meet the same state of the
    // screen, unless the press itself changes it.
    void click(Vec2 at) {
        push(SDL_MOUSEBUTTONDOWN, at);
        push(SDL_MOUSEBUTTONUP, at);
        runner->frames(2);
    }
    Rect closeButton() const { return SdlAdOverlay::closeButtonRect(size); }
    // A point of the close button away from its cross.
    Vec2 closeButtonEdge() const { return {closeButton().x + 3, closeButton().y + 3}; }
};

}  // namespace

TEST_F(AdOverlayTest, BannerStripSitsAtTheBottomWithTheAdaptiveHeight) {
    // 360 wide: 54 px (15 % of 360 points at one pixel a point); 720 wide: 108 px.
    for (ScreenSize s : {ScreenSize{360, 640}, ScreenSize{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // SetUp has already started the first size, so only 720 x 1280 needs a new runner.
        if (s.width != size.width) start(s);
        auto banner = showBanner();
        const int h = network->shownBanner()->size.height;
        EXPECT_EQ(h, s.width * 54 / 360);
        Screen screen(*runner);
        // First row of the strip: 640 - 54 = 586. Row 585 must still be the game, row 586 the
        // border, and row 586 + 13 = 599 the fill.
        const int top = s.height - h;
        EXPECT_TRUE(near(screen.at(10, top - 1), kGame)) << str(screen.at(10, top - 1));
        EXPECT_TRUE(near(screen.at(10, top), rgba(SdlAdOverlay::kBannerBorder))) << str(screen.at(10, top));
        EXPECT_TRUE(near(screen.at(10, top + h / 4), rgba(SdlAdOverlay::kBannerFill))) << str(screen.at(10, top + h / 4));
        // The last pixel of the screen is border too, so the strip reaches the right and bottom
        // edges without a gap.
        EXPECT_TRUE(near(screen.at(s.width - 1, s.height - 1), rgba(SdlAdOverlay::kBannerBorder)));
        EXPECT_TRUE(near(screen.at(10, s.height / 2), kGame));

        banner->destroy();
        runner->frames(1);
        EXPECT_TRUE(near(Screen(*runner).at(10, top + h / 4), kGame)) << "a destroyed banner leaves the screen";
    }
}

TEST_F(AdOverlayTest, FullScreenAdCountsDownOncePerSecondThenCloses) {
    bool closed = false;
    auto ad = showInterstitial(&closed);
    {
        Screen s(*runner);
        EXPECT_TRUE(near(s.at(5, 5), rgba(SdlAdOverlay::kPanelFill))) << "the frame is covered";
        EXPECT_TRUE(near(s.at(size.width - 5, size.height - 5), rgba(SdlAdOverlay::kPanelFill)));
        Vec2 edge = closeButtonEdge();
        // The same point is sampled again after the ad time, when it must have the button's
        // colour.
        EXPECT_TRUE(near(s.at(static_cast<int>(edge.x), static_cast<int>(edge.y)), rgba(SdlAdOverlay::kPanelFill)))
            << "no close button before the ad time";
    }
    ASSERT_NE(runner->adOverlay(), nullptr);
    EXPECT_EQ(runner->adOverlay()->view().secondsLeft, 3);
    EXPECT_FALSE(runner->adOverlay()->view().closable);

    // The countdown redraws when its number changes, not every frame.
    std::uint64_t drawn = runner->framesDrawn();
    runner->advance(1000);
    // The number went from 3 to 2, one change in the whole second, hence exactly one frame drawn.
    EXPECT_EQ(runner->adOverlay()->view().secondsLeft, 2);
    EXPECT_EQ(runner->framesDrawn() - drawn, 1u);

    // Aimed where the button will appear later, so this shows that the time, not the place,
    // decides whether a click closes.
    click(closeButton().center());
    EXPECT_TRUE(network->fullScreen().has_value()) << "the close button is not there yet";

    // With the second already run this passes the 3000 ms of ad time; the frames of the click only
    // add to it.
    runner->advance(2000);
    EXPECT_TRUE(runner->adOverlay()->view().closable);
    EXPECT_TRUE(network->fullScreen()->rewardEarned);
    {
        Screen s(*runner);
        Vec2 edge = closeButtonEdge();
        EXPECT_TRUE(near(s.at(static_cast<int>(edge.x), static_cast<int>(edge.y)), rgba(SdlAdOverlay::kCloseFill)))
            << str(s.at(static_cast<int>(edge.x), static_cast<int>(edge.y)));
    }
    // Counted afresh after the button has appeared, as its appearance is itself a reason to draw.
    drawn = runner->framesDrawn();
    runner->advance(3000);
    EXPECT_EQ(runner->framesDrawn(), drawn) << "an ad waiting to be closed is a still screen";
    EXPECT_TRUE(network->fullScreen().has_value()) << "it stays until closed";

    click(closeButton().center());
    EXPECT_FALSE(network->fullScreen().has_value());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(near(Screen(*runner).at(5, 5), kGame)) << "the game is back";
    // Covers the early click as well: neither of the two reached the button beneath.
    EXPECT_EQ(game->clicks, 0) << "the closing click was the ad's";
}

TEST_F(AdOverlayTest, TapsWhileCoveredDoNotReachTheGame) {
    const Vec2 middle{180, 320};
    bool closed = false;
    // A press begun on the game and released under the ad does not click.
    push(SDL_MOUSEBUTTONDOWN, middle);
    runner->frames(1);
    auto ad = showInterstitial(&closed);
    // The game has had the press, so downs stays at 1 from here on, but the release comes while
    // the advertisement is up and must not complete a click.
    push(SDL_MOUSEBUTTONUP, middle);
    runner->frames(1);
    EXPECT_EQ(game->downs, 1);
    EXPECT_EQ(game->clicks, 0);

    click(middle);
    runner->tapAt(middle);  // a scripted tap is the player's too
    EXPECT_EQ(game->downs, 1);
    runner->advance(3000);
    // No frame is run between this tap and the check, so tapAt has to have taken effect by the
    // time it returns.
    runner->tapAt(closeButton().center());
    EXPECT_FALSE(network->fullScreen().has_value());

    // A tap on the banner opens its page, which covers the game until tapped away.
    auto banner = showBanner();
    // Taken from the overlay's current view, so the tap lands on the strip as it is shown now.
    const Rect strip = SdlAdOverlay::bannerRect(runner->adOverlay()->view(), size);
    click(strip.center());
    EXPECT_TRUE(network->banners().at(0).pageOpen);
    EXPECT_TRUE(near(Screen(*runner).at(5, 5), rgba(SdlAdOverlay::kPanelFill)));
    // The middle of the screen lies far above the strip, so it is the page that takes this tap and
    // closes.
    click(middle);
    EXPECT_FALSE(network->banners().at(0).pageOpen);
    EXPECT_EQ(game->downs, 1) << "neither the banner nor its page let a tap through";

    click(middle);
    EXPECT_EQ(game->clicks, 1) << "uncovered, the game gets its taps again";
}

TEST_F(AdOverlayTest, DeveloperScreenshotLeavesTheBannerOut) {
    auto banner = showBanner();
    const Rect strip = SdlAdOverlay::bannerRect(runner->adOverlay()->view(), size);
    // The process ID keeps test programs running side by side out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("escape-shot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto* shots = runner->scene()->createObject("Debug")->addComponent<ScreenShot>();
    shots->boxPaths = {dir.string()};
    runner->frames(1);
    shots->startRoutine(shots->Shot("banner"));
    // Gives the routine time to write banner.png before the file is read.
    runner->advance(1600);

    std::string error;
    auto shot = loadPng(dir / "banner.png", error);
    // Deleted before the assertions, since a failing one leaves the test at once and would leave
    // the folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_NE(shot, nullptr) << error;
    ASSERT_EQ(shot->width, size.width);
    ASSERT_EQ(shot->height, size.height);
    // Rows follow one another from the top with four bytes a pixel: in a picture 360 wide, (10, 2)
    // starts at byte (2 * 360 + 10) * 4 = 2920.
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &shot->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(shot->width) +
                                             static_cast<std::size_t>(x)) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    Screen screen(*runner);
    int banners = 0;
    // Every third pixel each way is enough: a strip of 360 x 54 gives 18 rows of 120 points.
    for (int y = static_cast<int>(strip.y); y < static_cast<int>(strip.y + strip.height); y += 3) {
        for (int x = static_cast<int>(strip.x); x < static_cast<int>(strip.x + strip.width); x += 3) {
            ASSERT_TRUE(near(pixel(x, y), kGame)) << "banner pixels in the shot at " << x << "," << y << ": "
                                                  << str(pixel(x, y));
            // Counts the same points on the live screen. Without this the test would also pass if
            // no banner had been drawn anywhere.
            if (!near(screen.at(x, y), kGame)) ++banners;
        }
    }
    EXPECT_GT(banners, 0) << "the banner is still on screen";
    EXPECT_TRUE(network->shownBanner().has_value());
}

TEST_F(AdOverlayTest, BannerLabelFitsItsStripCentredAtEveryWidth) {
    // The label's light pixels lie inside the strip, clear of its border, centred on
    // it; a strip too narrow for the label at its height's size gets a smaller label.
    struct Case {
        ScreenSize screen;
        std::optional<AdSize> strip;  // none: the screen's width at the adaptive height
    };
    // Three screens with a strip over the full width, then a strip of 90 x 54 on a screen 360
    // wide, the case that needs the smaller label.
    const Case cases[] = {{{540, 960}, {}}, {{443, 788}, {}}, {{960, 540}, {}}, {{360, 640}, AdSize{90, 54}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) +
                     (c.strip ? " strip " + std::to_string(c.strip->width) : ""));
        start(c.screen);
        const AdSize strip = c.strip ? *c.strip : network->anchoredAdaptiveBannerSize(AdSize::kFullWidth);
        auto banner = network->createBanner("ca-app-pub-0000000000000000/0000000000", strip, AdPosition::Bottom);
        banner->loadAd({});
        runner->frames(2);
        ASSERT_TRUE(network->shownBanner().has_value());
        // bannerRect works from a view, so one is filled with just the banner's presence and the
        // size the network reports.
        AdOverlayView view;
        view.banner = true;
        view.bannerSize = network->shownBanner()->size;
        const Rect r = SdlAdOverlay::bannerRect(view, c.screen);
        Screen screen(*runner);
        // The box around the light pixels starts inside out, so the first one found sets all four
        // sides. If none is found x1 stays -1, below x0, and the assertion after the loops fails.
        int x0 = c.screen.width, x1 = -1, y0 = c.screen.height, y1 = -1;
        for (int y = 0; y < c.screen.height; ++y)
            for (int x = 0; x < c.screen.width; ++x) {
                const Rgba p = screen.at(x, y);
                // The game's green has no red or blue and cannot count. The whole screen is
                // searched, not just the strip, so label pixels drawn outside it widen the box and
                // fail the checks below.
                if (p.r > 200 && p.g > 200 && p.b > 200) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GE(x1, x0) << "no label drawn";
        // One 25th of the height, rounded down but at least 1: 54 / 25 = 2.16 gives 2 pixels.
        const int border = std::max(1, static_cast<int>(r.height / 25.0f));
        // With a strip from x 0 to 360 and a border of 2, the light pixels must start at column 3
        // or later and end at column 357 or earlier.
        EXPECT_GT(x0, static_cast<int>(r.x) + border) << "cut on the left";
        EXPECT_LT(x1, static_cast<int>(r.x + r.width) - border) << "cut on the right";
        EXPECT_GT(y0, static_cast<int>(r.y) + border);
        EXPECT_LT(y1, static_cast<int>(r.y + r.height) - border);
        // The middle of the box may be up to 3 pixels off: light columns 100 to 261 give 180.5,
        // which passes for a strip centred on 180.
        EXPECT_NEAR((x0 + x1) * 0.5, r.x + r.width * 0.5, 3.0) << "not centred";
        // Taken down while its network still exists; the next case's start replaces the runner.
        banner->destroy();
    }
}
