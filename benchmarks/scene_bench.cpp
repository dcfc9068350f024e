// How the engine's frame grows with the scene: a room scene of 1x, 10x and 100x the
// demo's objects (about 30 rooms-worth of nested sprites, a few animators that stay
// enabled after their clip ended, as the demo's do), stepped while nothing changes,
// while one object moves each frame, and drawn into a draw list: built anew, and
// kept while one room moves.
// A linear engine costs the same per changed object at every size; a still frame
// should not grow with the objects at all.
#include <benchmark/benchmark.h>

#include "benchmarks/room_scene.h"
#include "engine/core/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/draw_list.h"

namespace {

using namespace engine;

using bench::kDemoRooms;
using bench::kObjectsPerRoom;

struct RoomScene {
    HeadlessPlatform platform;
    Engine engine{platform};
    Scene* scene = &engine.newScene("bench");
    Transform* mover = nullptr;

    explicit RoomScene(int rooms) {
        mover = bench::buildRooms(*scene, rooms);
        for (int i = 0; i < 60; ++i) engine.step(16667);  // every clip has ended
    }
};


void BM_StillStep(benchmark::State& state) {
    RoomScene s(kDemoRooms * static_cast<int>(state.range(0)));
    for (auto _ : state) s.engine.step(16667);
    state.counters["objects"] = static_cast<double>(kDemoRooms * kObjectsPerRoom * state.range(0));
}
BENCHMARK(BM_StillStep)->Arg(1)->Arg(10)->Arg(100);

void BM_OneMovingRoomStep(benchmark::State& state) {
    RoomScene s(kDemoRooms * static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        s.mover->setLocalPosition({x, 0.0f, 0.0f});
        s.engine.step(16667);
    }
}
BENCHMARK(BM_OneMovingRoomStep)->Arg(1)->Arg(10)->Arg(100);

void BM_ForcedRedrawList(benchmark::State& state) {
    RoomScene s(kDemoRooms * static_cast<int>(state.range(0)));
    DrawListBuilder builder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(builder.build(*s.scene, {540, 960}).items.size());
        builder.release();
    }
    state.SetItemsProcessed(state.iterations() * kDemoRooms * kObjectsPerRoom * state.range(0));
}
BENCHMARK(BM_ForcedRedrawList)->Arg(1)->Arg(10)->Arg(100);

// The kept list after one room moved: only what moved is read again.
void BM_MovedRoomList(benchmark::State& state) {
    RoomScene s(kDemoRooms * static_cast<int>(state.range(0)));
    DrawListBuilder builder;
    builder.build(*s.scene, {540, 960});
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1.0f ? 0.0f : x + 0.01f;
        s.mover->setLocalPosition({x, 0.0f, 0.0f});
        benchmark::DoNotOptimize(builder.build(*s.scene, {540, 960}).items.size());
    }
}
BENCHMARK(BM_MovedRoomList)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
