// What a frame allocates in the SDL front end, offscreen, on the test game: nothing
// while the screen stands still, and nothing of the engine's or the game's own
// (operator new) during the frames of a room turn once the tap has started it. SDL and
// its libraries allocate with malloc and are not counted.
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

}  // namespace
