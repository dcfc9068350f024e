// Cost of an engine frame: an idle scene of many objects (what a player looking at a
// still puzzle costs), and many routines waiting on the clock.
#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"

namespace {

// The update does no work, so the benchmark measures the engine's cost of visiting components;
// DoNotOptimize keeps the body from being empty to the compiler.
class Idle : public engine::Component {
protected:
    void onUpdate() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public engine::Component {
public:
    engine::Task<> loop() {
        // With steps of 16667 microseconds, three steps make 50001, just past the 50 ms wait, so a
        // routine resumes on about every third step and only waits on the others.
        for (;;) co_await engine::waitMs(50);
    }
};

void BM_IdleFrame(benchmark::State& state) {
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform);
    engine::Scene& scene = engine.newScene("bench");
    for (int i = 0; i < state.range(0); ++i) {
        auto* room = scene.createObject("room" + std::to_string(i));
        for (int j = 0; j < 10; ++j) scene.createObject("obj", room)->addComponent<Idle>();
    }
    for (auto _ : state) engine.step(16667);
    // Counts Idle components, not objects: Arg(10) gives 10 rooms of 10, so 100 items per step,
    // with the rooms themselves left out.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10);
}
BENCHMARK(BM_IdleFrame)->Arg(10)->Arg(100);

void BM_WaitingRoutines(benchmark::State& state) {
    engine::HeadlessPlatform platform;
    engine::Engine engine(platform);
    engine::Scene& scene = engine.newScene("bench");
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = scene.createObject("w")->addComponent<Waiter>();
        w->startRoutine(w->loop());
    }
    for (auto _ : state) engine.step(16667);
}
BENCHMARK(BM_WaitingRoutines)->Arg(100)->Arg(1000);

}  // namespace
