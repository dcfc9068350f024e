// Cost of the progress check on the demo, and how the state space grows with the
// number of independent puzzles: on the demo, the argument is how many locks lose
// their clue marks, each of which then becomes a strand that can be solved at any
// time; on generated games, how many independent locks (or chains of locks, each
// opened one showing the next one's code) stand beside a way out that needs none.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

// A game of `locks` number dials in `chain`-long chains: the first of each chain has
// its code on the wall, each further one's code inside the one before it, opened.
// The door in the first room leads straight to the ending. Written under `root`.
void writeStrandGame(const std::filesystem::path& root, int locks, int chain) {
    const std::string bg = "Rooms/Room_1/Background", views = "Rooms/Room_1/Views";
    auto sprite = std::string("{\"type\": \"SpriteRenderer\"}");
    std::string wall, lockViews, clues;
    for (int i = 0; i < locks; ++i) {
        const std::string n = std::to_string(i), view = views + "/Lock" + n + "View", dial = view + "/Dial";
        const bool first = i % chain == 0;
        const std::string codeAt = first ? bg : bg + "/Lock" + std::to_string(i - 1) + "/Lock" + std::to_string(i - 1) + "_Open";
        const std::string nextCode = i % chain != chain - 1 && i + 1 < locks
                                         ? ", \"children\": [{\"name\": \"Code" + std::to_string(i + 1) + "\", \"components\": [" + sprite + "]}]"
                                         : "";
        if (!wall.empty()) wall += ",";
        if (first) wall += "{\"name\": \"Code" + n + "\", \"components\": [" + sprite + "]},";
        wall += "{\"name\": \"Lock" + n + "\", \"components\": [" + sprite +
                ", {\"type\": \"BoxCollider2D\"}, {\"type\": \"ObjectCall\", \"fields\": {\"type\": \"None\", \"target\": \"" + view +
                "\", \"open\": \"" + bg + "/Lock" + n + "/Lock" + n + "_Open\"}}, {\"type\": \"PointerActions\", \"fields\": {\"click\": [{\"target\": \"" +
                bg + "/Lock" + n + "\", \"method\": \"Action\", \"component\": \"ObjectCall\"}]}}], \"children\": [{\"name\": \"Lock" + n +
                "_Open\", \"active\": false, \"components\": [" + sprite + "]" + nextCode + "}]}";
        if (!lockViews.empty()) lockViews += ",";
        lockViews += "{\"name\": \"Lock" + n + "View\", \"active\": false, \"components\": [" + sprite +
                     "], \"children\": [{\"name\": \"Dial\", \"components\": [{\"type\": \"ButtonGimmick\", \"fields\": {\"type\": \"Number\", "
                     "\"select\": [0], \"answer\": [" + std::to_string(i % 10) + "], \"targets\": [\"" + dial + "/D0\"]}}], \"children\": ["
                     "{\"name\": \"D0\", \"components\": [" + sprite + "]}, {\"name\": \"K0\", \"components\": [" + sprite +
                     ", {\"type\": \"PointerActions\", \"fields\": {\"click\": [{\"target\": \"" + dial +
                     "\", \"method\": \"Button\", \"component\": \"ButtonGimmick\", \"arg\": 0}]}}]}]}]}";
        if (!clues.empty()) clues += ",";
        clues += "\"Lock" + n + "View\": [{\"object\": \"" + codeAt + "/Code" + n + "\"}]";
    }
    const std::string scene =
        "{\"name\": \"Main\", \"objects\": [{\"name\": \"GameManager\", \"tag\": \"GameManager\", \"components\": ["
        "{\"type\": \"GameManager\", \"fields\": {\"title\": \"Strands\", \"rooms\": [\"Rooms/Room_0\", \"Rooms/Room_1\"], "
        "\"itemManager\": \"GameManager\", \"saveManager\": \"GameManager\", \"rooms_Tree\": [null, null, null]}},"
        "{\"type\": \"ItemManager\", \"fields\": {\"gm\": \"GameManager\", \"inventory\": [\"UI/Slot_0\"]}},"
        "{\"type\": \"SaveManager\", \"fields\": {\"gm\": \"GameManager\"}}]},"
        "{\"name\": \"UI\", \"children\": [{\"name\": \"Slot_0\", \"components\": [{\"type\": \"Image\"}]}]},"
        "{\"name\": \"Rooms\", \"children\": [{\"name\": \"Room_0\", \"children\": ["
        "{\"name\": \"Background\", \"components\": [" + sprite + "], \"children\": [{\"name\": \"Door\", \"components\": [" + sprite +
        ", {\"type\": \"BoxCollider2D\"}, {\"type\": \"ObjectCall\", \"fields\": {\"type\": \"None\", \"target\": \"Rooms/Room_0/Views/ExitView\"}},"
        " {\"type\": \"PointerActions\", \"fields\": {\"click\": [{\"target\": \"Rooms/Room_0/Background/Door\", \"method\": \"Action\", "
        "\"component\": \"ObjectCall\"}]}}]}]},"
        "{\"name\": \"Views\", \"children\": [{\"name\": \"ExitView\", \"active\": false, \"components\": [" + sprite +
        "], \"children\": [{\"name\": \"Complete\", \"active\": false, \"components\": [{\"type\": \"GameComplete\", \"fields\": "
        "{\"gm\": \"GameManager\"}}]}]}]}]},"
        "{\"name\": \"Room_1\", \"active\": false, \"children\": [{\"name\": \"Background\", \"components\": [" + sprite +
        "], \"children\": [" + wall + "]}, {\"name\": \"Views\", \"children\": [" + lockViews + "]}]}]}]}\n";
    std::filesystem::create_directories(root / "Scenes");
    std::ofstream(root / "Scenes/Main.scene.json") << scene;
    std::ofstream(root / "Scenes/Main.clues.json") << "{" << clues << "}\n";
}

// The check of a generated game, whole or stopped at 3 million states (where the
// product of the strands runs past what the check holds).
void strands(benchmark::State& state, int chain) {
    const int locks = static_cast<int>(state.range(0));
    const auto root = std::filesystem::temp_directory_path() /
                      ("strand_bench_" + std::to_string(::getpid()) + "_" + std::to_string(locks) + "_" + std::to_string(chain));
    writeStrandGame(root, locks, chain);
    std::string error;
    auto game = solve::loadGame(root, "Main", {}, error);
    std::filesystem::remove_all(root);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    solve::Report r;
    for (auto _ : state) {
        r = solve::check(*game, 3'000'000);
        benchmark::DoNotOptimize(r.states);
    }
    state.counters["states"] = static_cast<double>(r.states);
    state.counters["truncated"] = r.truncated ? 1 : 0;
    state.counters["failures"] = static_cast<double>(r.failures.size());
}
void BM_SolveCheckIndependentLocks(benchmark::State& state) { strands(state, 1); }
void BM_SolveCheckChainsOfThree(benchmark::State& state) { strands(state, 3); }
BENCHMARK(BM_SolveCheckIndependentLocks)->Arg(10)->Arg(16)->Arg(20)->Arg(40)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveCheckChainsOfThree)->Arg(12)->Arg(30)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
