// What a frame allocates in the SDL front end, offscreen, on the test game: nothing
// while the screen stands still, and nothing of the engine's or the game's own
// (operator new) during the frames of a room turn once the tap has started it, also
// under a banner and a notice. SDL and its libraries allocate with malloc and are not
// counted; that no text is measured or shaped again (SDL_ttf's allocations) is read
// from the overlay's and the notice's own counts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/tap_point.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/game_content.h"
#include "tests/support/game_shown.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of this program's C++ code passes here (all forms, so that no
// block is freed by another allocator than the one that made it); the count is read
// around the frames under test.
namespace {
void* counted(std::size_t size, std::size_t align = 0) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (align > alignof(std::max_align_t)) return std::aligned_alloc(align, (size + align - 1) / align * align);
    return std::malloc(size);
}
void* countedOrThrow(std::size_t size, std::size_t align = 0) {
    if (void* p = counted(size, align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedOrThrow(size); }
void* operator new[](std::size_t size) { return countedOrThrow(size); }
void* operator new(std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return counted(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;

namespace {

struct FrameAllocationTest : ::testing::Test {
    GameContent content;
    std::unique_ptr<SdlRunner> runner;

    void SetUp() override {
        content.writeTestGame();
        runner = offscreenRunner(content.root(), {540, 960});
        runner->platform().setDataFolder(content.dataFolder().string());
        registerGameTypes(runner->engine().types());
        ASSERT_TRUE(runner->engine().loadSceneNow("Game"));
        runner->frames(1);
    }
    void click(const char* path) {
        GameObject* o = runner->scene()->find(path);
        ASSERT_NE(o, nullptr) << path;
        std::optional<Vec2> p = tapPointOf(*runner->scene(), runner->platform().screenSize(), *o);
        ASSERT_TRUE(p.has_value()) << path;
        pushMouseButton(SDL_MOUSEBUTTONDOWN, *p);
        pushMouseButton(SDL_MOUSEBUTTONUP, *p);
    }
    long allocationsOver(int frames) {
        const long before = allocations.load();
        runner->frames(frames);
        return allocations.load() - before;
    }
    // Over `frames` frames: allocations, frames drawn, and lines of text measured by
    // the advertisements and the notice.
    struct Counts {
        long allocations = 0, drawn = 0, measured = 0;
    };
    Counts countsOver(int frames) {
        auto measured = [&] { return runner->adOverlay()->textsMeasured() + runner->notice()->textsMeasured(); };
        const long before = allocations.load();
        const auto drawnBefore = runner->framesDrawn();
        const auto measuredBefore = measured();
        runner->frames(frames);
        return {allocations.load() - before, static_cast<long>(runner->framesDrawn() - drawnBefore),
                static_cast<long>(measured() - measuredBefore)};
    }
};

TEST_F(FrameAllocationTest, StillScreensAllocateNothing) {
    runner->advance(2500);  // the title has faded in
    EXPECT_EQ(allocationsOver(120), 0) << "the title, standing still";

    click("UI/Title/NewGame");
    ASSERT_TRUE(runUntilGameShown(*runner));  // fade-out, loading, fade-in
    ASSERT_TRUE(runner->scene()->find("UI/Game")->activeInHierarchy());
    EXPECT_EQ(allocationsOver(120), 0) << "the first room, standing still";

    // With a banner on screen (its unit ID longer than a short string keeps inline).
    SimulatedAdNetwork* network = simulatedAdNetwork(runner->engine());
    ASSERT_NE(network, nullptr);
    auto banner = network->createBanner("ca-app-pub-0000000000000000/0000000000", AdSize{540, 80}, AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    runner->advance(3000);  // the network's latency
    ASSERT_TRUE(network->shownBanner().has_value());
    EXPECT_EQ(allocationsOver(120), 0) << "the room under a banner, standing still";
    banner->destroy();
}

TEST_F(FrameAllocationTest, ARoomTurnAllocatesOnlyWhenItStarts) {
    runner->advance(2500);
    click("UI/Title/NewGame");
    ASSERT_TRUE(runUntilGameShown(*runner));
    runner->frames(2);
    click("UI/Game/ArrowR");
    runner->frames(2);  // the tap lands and the turn's routine starts
    EXPECT_EQ(allocationsOver(40), 0) << "the turn's frames";
    runner->advance(1000);
    EXPECT_EQ(allocationsOver(60), 0) << "the next room, standing still";
}

TEST_F(FrameAllocationTest, ARoomTurnUnderABannerAndANoticeAllocatesNothing) {
    runner->advance(2500);
    click("UI/Title/NewGame");
    ASSERT_TRUE(runUntilGameShown(*runner));
    SimulatedAdNetwork* network = simulatedAdNetwork(runner->engine());
    ASSERT_NE(network, nullptr);
    auto banner = network->createBanner("ca-app-pub-0000000000000000/0000000000", AdSize{540, 80}, AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    runner->advance(3000);
    ASSERT_TRUE(network->shownBanner().has_value());

    struct Case {
        const char* what;
        const char* notice;  // shown before the turn, or none
        const char* arrow;
    };
    const Case cases[] = {
        {"under the banner", nullptr, "UI/Game/ArrowR"},
        {"under the banner and a notice", "進行状況を保存できません。この端末の空き容量を確かめてください", "UI/Game/ArrowL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.notice) runner->engine().notices().show(c.notice);
        runner->frames(2);
        click(c.arrow);
        runner->frames(2);  // the tap lands and the turn's routine starts
        const Counts turn = countsOver(20);
        EXPECT_EQ(turn.drawn, 20) << "every frame of the turn is drawn";
        EXPECT_EQ(turn.allocations, 0) << "during the turn's frames";
        EXPECT_EQ(turn.measured, 0) << "lines of text measured during the turn's frames";
        runner->advance(1000);
        if (c.notice) {
            ASSERT_TRUE(runner->engine().notices().current().has_value()) << "the notice is still up";
        }
    }
    banner->destroy();
}

}  // namespace
