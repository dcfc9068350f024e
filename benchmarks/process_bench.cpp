// The game as a process against bare SDL programs on the same machine, offscreen:
// - cold start: from the start to the first frame on screen (the title), a fresh
//   process with no progress, against a program that only opens the window and draws
//   the title's own pictures (bare/bare_title.cpp); the time measured is the time to
//   the first present that each prints;
// - idle: the processor time of the title standing still for five seconds, against
//   a loop that only takes events and sleeps to 60 Hz (bare/bare_idle.cpp); the time
//   measured is the processor time used while still.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

#if defined(ESCAPE_GAME_BIN) && defined(ESCAPE_BARE_TITLE_BIN) && defined(ESCAPE_BARE_IDLE_BIN)

// Seconds read from the program's output by the pattern (one number, in ms for the
// start, in per cent of a core for the still screen); negative when it printed none.
double readSeconds(const std::string& command, const char* pattern, double scale, double* per = nullptr) {
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1.0;
    char line[512];
    double value = -1.0, over = 0.0;
    while (std::fgets(line, sizeof line, out)) {
        if (per ? std::sscanf(line, pattern, &over, &value) == 2 : std::sscanf(line, pattern, &value) == 1) break;
        value = -1.0;
    }
    while (std::fgets(line, sizeof line, out)) {
    }
    pclose(out);
    if (per) *per = over;
    return value < 0 ? value : value * scale * (per ? over : 1.0);
}

void measure(benchmark::State& state, const std::string& command, const char* pattern, double scale, bool per) {
    for (auto _ : state) {
        double over = 0.0;
        const double seconds = readSeconds(command, pattern, scale, per ? &over : nullptr);
        if (seconds < 0) {
            state.SkipWithError(("nothing measured from: " + command).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

constexpr const char* kFirstFrame = "first frame on screen %lf ms";
constexpr const char* kStill = "still for the last %lf s: processor %lf%%";

// A data folder of its own, empty: a first start, with no progress to continue.
struct FreshFolder {
    char path[32] = "/tmp/escape-bench-XXXXXX";
    bool made = mkdtemp(path) != nullptr;
    ~FreshFolder() {
        std::error_code ec;
        if (made) std::filesystem::remove_all(path, ec);
    }
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string game(const FreshFolder& folder, const char* seconds) {
    return quoted(ESCAPE_GAME_BIN) + " --content " + quoted(ESCAPE_DEMO_CONTENT) + " --data-dir " +
           quoted(folder.path) + " --offscreen --no-audio --stats --screenshot /dev/null --seconds " + seconds +
           " 2>/dev/null";
}

void BM_ColdStartGame(benchmark::State& state) {
    FreshFolder folder;
    measure(state, game(folder, "0.01"), kFirstFrame, 1e-3, false);
}
BENCHMARK(BM_ColdStartGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ColdStartBare(benchmark::State& state) {
    measure(state, quoted(ESCAPE_BARE_TITLE_BIN) + " " + quoted(ESCAPE_DEMO_CONTENT) + " --offscreen 2>/dev/null",
            kFirstFrame, 1e-3, false);
}
BENCHMARK(BM_ColdStartBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The title stands still from about 1.2 s on (its fade-in): 5 s of stillness.
void BM_IdleStillGame(benchmark::State& state) {
    FreshFolder folder;
    measure(state, game(folder, "6.2"), kStill, 1e-2, true);
}
BENCHMARK(BM_IdleStillGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IdleStillBare(benchmark::State& state) {
    measure(state, quoted(ESCAPE_BARE_IDLE_BIN) + " 5 --offscreen 2>/dev/null", kStill, 1e-2, true);
}
BENCHMARK(BM_IdleStillBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

#endif

}  // namespace
