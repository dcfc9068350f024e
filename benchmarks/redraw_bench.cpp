// Redraws through the SDL front end (the draw list, the drawer, the present; no
// record of what the player sees, as the game runs without a script) of the room
// scene at 1x, 10x and 100x the demo's objects: forced with nothing changed (an
// exposed window), and with one room moving. Each against a bare SDL program that
// draws the same sprites at the same places with the same renderer and filtering
// (one textured quad each) and presents. Offscreen: SDL's dummy driver and the
// software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "benchmarks/room_scene.h"
#include "engine/platform/sdl/sdl_runner.h"

namespace {

using namespace engine;

std::unique_ptr<SdlRunner> offscreenRunner() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlRunnerOptions options;
    options.video.mode = VideoMode::Offscreen;
    options.video.size = {540, 960};
    options.audio = false;
    return std::make_unique<SdlRunner>(EngineConfig{}, options);
}

// The runner with the room scene at the benchmark's count, its clips played out;
// empty (the benchmark skipped) without an offscreen renderer. `mover` is the room
// that moves.
std::unique_ptr<SdlRunner> roomRunner(benchmark::State& state, Transform** mover = nullptr) {
    auto runner = offscreenRunner();
    if (!runner->ok()) {
        state.SkipWithError("no offscreen renderer");
        return nullptr;
    }
    Scene& scene = runner->engine().newScene("bench");
    Transform* first = bench::buildRooms(scene, bench::kDemoRooms * static_cast<int>(state.range(0)));
    if (mover) *mover = first;
    runner->setRecording(false);  // as the game runs without a script
    for (int i = 0; i < 60; ++i) runner->frame(SdlRunner::kFrameMicros);
    return runner;
}

void BM_ForcedRedrawSdl(benchmark::State& state) {
    auto runner = roomRunner(state);
    if (!runner) return;
    for (auto _ : state) runner->drawIfChanged(true);
    state.SetItemsProcessed(state.iterations() * bench::kDemoRooms * bench::kObjectsPerRoom * state.range(0));
}
BENCHMARK(BM_ForcedRedrawSdl)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// A frame in which one room moves (as in a turn): the draw list follows the moved
// objects, and the whole screen is drawn.
void BM_TurnRedrawSdl(benchmark::State& state) {
    Transform* mover = nullptr;
    auto runner = roomRunner(state, &mover);
    if (!runner) return;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1.0f ? 0.0f : x + 0.01f;
        mover->setLocalPosition({x, 0.0f, 0.0f});
        runner->drawIfChanged();
    }
    state.SetItemsProcessed(state.iterations() * bench::kDemoRooms * bench::kObjectsPerRoom * state.range(0));
}
BENCHMARK(BM_TurnRedrawSdl)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The bare program: the same sprites drawn at places it keeps; with `moving`, the
// first room's places move each frame as the game's turning room does.
void bareRedraw(benchmark::State& state, bool moving) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    std::array<std::uint8_t, 64> pixels{};
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Filtered as the game's are.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 16);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The same world places, seen as the engine's default camera sees them (5 units
    // of half-height on 960 pixels), each 4 x 4 pixels at 100 pixels a unit.
    std::vector<SDL_FPoint> at;
    const int rooms = bench::kDemoRooms * static_cast<int>(state.range(0));
    for (int r = 0; r < rooms; ++r)
        for (int s = -1; s < 5; ++s)
            for (int p = 0; p < (s < 0 ? 1 : 6); ++p) {
                const Vec3 w = bench::roomObjectAt(s, p);
                at.push_back({270.0f + w.x * 96.0f, 480.0f - w.y * 96.0f});
            }
    const float half = 0.02f * 96.0f;
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    const std::vector<SDL_FPoint> firstRoom(at.begin(), at.begin() + bench::kObjectsPerRoom);
    float x = 0.0f;
    for (auto _ : state) {
        if (moving) {
            x = x > 1.0f ? 0.0f : x + 0.01f;
            for (std::size_t i = 0; i < firstRoom.size(); ++i) at[i] = {firstRoom[i].x + x * 96.0f, firstRoom[i].y};
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const SDL_FPoint& p : at) {
            const SDL_Vertex v[4] = {{{p.x - half, p.y - half}, {255, 255, 255, 255}, {0, 0}},
                                     {{p.x + half, p.y - half}, {255, 255, 255, 255}, {1, 0}},
                                     {{p.x + half, p.y + half}, {255, 255, 255, 255}, {1, 1}},
                                     {{p.x - half, p.y + half}, {255, 255, 255, 255}, {0, 1}}};
            SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
        }
        SDL_RenderPresent(renderer);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(at.size()));
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_ForcedRedrawSdlBare(benchmark::State& state) { bareRedraw(state, false); }
BENCHMARK(BM_ForcedRedrawSdlBare)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_TurnRedrawSdlBare(benchmark::State& state) { bareRedraw(state, true); }
BENCHMARK(BM_TurnRedrawSdlBare)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
