// Cold start: the game from its start to the first frame on screen (the title), run
// as a fresh process with no progress, against the bare program that only opens the
// window and draws the title's own pictures (bare/bare_title.cpp). Both print the
// time to their first present, which is the time measured.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#if defined(ESCAPE_GAME_BIN) && defined(ESCAPE_BARE_TITLE_BIN)

// Milliseconds to the first present as the program prints them; negative when it
// printed none.
double firstFrameMs(const std::string& command) {
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1.0;
    char line[512];
    double ms = -1.0;
    while (std::fgets(line, sizeof line, out))
        if (std::sscanf(line, "first frame on screen %lf ms", &ms) == 1) break;
    while (std::fgets(line, sizeof line, out)) {
    }
    pclose(out);
    return ms;
}

void measure(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        const double ms = firstFrameMs(command);
        if (ms < 0) {
            state.SkipWithError(("no first frame from: " + command).c_str());
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

void BM_ColdStartGame(benchmark::State& state) {
    // A data folder of its own, empty: a first start, with no progress to continue.
    char folder[] = "/tmp/escape-start-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    measure(state, quoted(ESCAPE_GAME_BIN) + " --content " + quoted(ESCAPE_DEMO_CONTENT) + " --data-dir " +
                       quoted(folder) + " --offscreen --no-audio --seconds 0.01 --stats 2>/dev/null");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_ColdStartGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ColdStartBare(benchmark::State& state) {
    measure(state, quoted(ESCAPE_BARE_TITLE_BIN) + " " + quoted(ESCAPE_DEMO_CONTENT) + " --offscreen 2>/dev/null");
}
BENCHMARK(BM_ColdStartBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

#endif

}  // namespace
