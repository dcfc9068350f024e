// Cost of the progress check on the demo, and how the state space grows with the
// number of independent puzzles: the argument is how many locks lose their clue marks,
// each of which then becomes a strand that can be solved at any time.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/solve_check/solve_check.h"

namespace {

void BM_SolveCheckDemo(benchmark::State& state) {
    std::string error;
    auto game = solve::loadGame(ESCAPE_DEMO_CONTENT, "Main", {}, error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    solve::ClueMarks marks = game->marks;
    auto it = marks.begin();
    for (int k = 0; k < state.range(0) && it != marks.end(); ++k) it = marks.erase(it);
    auto model = solve::GameModel::build(*game->scene, error);
    solve::applyClueMarks(*model, marks);
    std::size_t states = 0;
    for (auto _ : state) {
        const solve::Report r = solve::check(*model, marks);
        states = r.states;
        benchmark::DoNotOptimize(r.states);
    }
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_SolveCheckDemo)->DenseRange(0, 9, 3)->Unit(benchmark::kMillisecond);

}  // namespace
