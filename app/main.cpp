// The game's executable: the window front end (SDL) by default, offscreen when there
// is no display, or the headless engine; optionally playing a script of steps
// (engine/platform/script_runner.h) and exiting non-zero at the first failed
// expectation. Links the game, the engine and the SDL backend.
#include <algorithm>
#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/script_runner.h"
#include "engine/platform/sdl/sdl_runner.h"
#include "game/game_types.h"
#include "layout/camera_aspect.h"

namespace {

// Auto is never resolved to Headless: main turns it into Window or Offscreen according to
// hasDisplay.
enum class Backend { Auto, Window, Offscreen, Headless };

// parse fills this from the command line, and the defaults stand for whatever is not given.
// adOptions is the exception: main derives it from the ads text afterwards.
struct Options {
    std::string content = ESCAPE_DEMO_CONTENT;  // the demo game, as the build assembles it
    std::string scene = "Main";
    std::string dataDir;
    engine::ScreenSize size{540, 960};
    std::string ads;
    engine::AdNetworkOptions adOptions;
    std::string script;
    std::string screenshot;
    std::string font = engine::SdlText::kDefaultFont;
    // parse refuses negative numbers, so -1 can only mean that --seconds was not given, and an
    // explicit 0 stays distinct from it.
    double seconds = -1.0;  // unset
    Backend backend = Backend::Auto;
    bool keepLog = false;
    bool audio = true;
    bool stats = false;
    bool developer = false;  // the developer keys
};

// Printed to standard output for --help and after a failed parse. The text is kept by hand, so an
// option or default changed in parse or Options has to be changed here too.
void usage() {
    std::puts(
        "usage: escape [options]\n"
        "  --content DIR      content folder (default: the demo game built beside the executable)\n"
        "  --scene NAME       scene to start (default: Main, <content>/Scenes/Main.scene.json)\n"
        "  --data-dir DIR     where progress and settings are kept (default: $ESCAPE_DATA_DIR,\n"
        "                     else the XDG data folder)\n"
        "  --size WxH         window size in pixels (default: 540x960, 9:16; the window is resizable)\n"
        "  --offscreen        draw without a display (chosen by itself when $DISPLAY and\n"
        "                     $WAYLAND_DISPLAY are empty)\n"
        "  --headless         run the engine without drawing anything\n"
        "  --script FILE      play a script of steps, then exit (non-zero at the first failure)\n"
        "  --seconds N        stop after N seconds (default: none in a window, 3 offscreen or headless)\n"
        "  --screenshot FILE  write the screen to FILE (PNG) when the run ends\n"
        "  --font FILE        font for text labels (default: IPA Gothic)\n"
        "  --no-audio         no sound device\n"
        "  --ads LIST         behaviour of the simulated advertising network, comma-separated:\n"
        "                     offline, nofill[=banner+interstitial+rewarded], showfail[=...],\n"
        "                     slow, latency=MS, adtime=MS, autoclose\n"
        "  --stats            print frames drawn, processor time, the time to the first frame\n"
        "                     and the memory the pictures took at the end\n"
        "  --keep-log         keep the game's log lines on after it switches them off\n"
        "  --dev              developer keys: O solves the open puzzle, I all items, P screenshot,\n"
        "                     C shot counter, S naming scheme, D debug flag");
}

// Accepts two integers joined by x or X, each from 16 to 16384, and leaves out untouched on
// failure. 540x960 gives three conversions and passes; 540x gives only two, and 8x960 is below the
// lower limit.
bool parseSize(const std::string& s, engine::ScreenSize& out) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
        w > 16384 || h > 16384)
        return false;
    out = {w, h};
    return true;
}

// Goes through the arguments once. On false, o may be partly filled and the cause has already been
// written to standard error. When an option with a value is repeated, the last value stands.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i past the value so that the loop does not read it as an option. The next argument
        // is taken whatever it looks like: --script --stats makes --stats the script's file name.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", argv[i]);
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--content") {
            if (!value(o.content)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, o.size)) {
                std::fprintf(stderr, "--size wants WIDTHxHEIGHT (16 to 16384), not %s\n", v.c_str());
                return false;
            }
        } else if (a == "--ads") {
            if (!value(o.ads)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--font") {
            if (!value(o.font)) return false;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.seconds = std::strtod(v.c_str(), &end);
            // The whole text must be a number: 2.5 passes, 2.5s stops at the s and is refused, and
            // an empty text leaves end at the start.
            if (end == v.c_str() || *end || o.seconds < 0) {
                std::fprintf(stderr, "--seconds wants a number of seconds, not %s\n", v.c_str());
                return false;
            }
        } else if (a == "--offscreen") {
            // Offscreen and headless share one setting, so the later of the two on the command
            // line wins.
            o.backend = Backend::Offscreen;
        } else if (a == "--headless") {
            o.backend = Backend::Headless;
        } else if (a == "--no-audio") {
            o.audio = false;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--keep-log") {
            o.keepLog = true;
        } else if (a == "--dev") {
            o.developer = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return false;
        }
    }
    return true;
}

engine::EngineConfig config(const Options& o) {
    engine::EngineConfig c{o.content};
    c.developer = o.developer;
    return c;
}

// A variable that is set but empty counts as absent, and either one of the two is enough.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Sets the engine up the same way for every backend and loads the start scene.
bool startGame(engine::Engine& engine, const Options& o) {
    // The types are registered before the scene that uses them is loaded. The log and network
    // settings also come first, so they already hold while the start scene loads.
    registerGameTypes(engine.types());
    engine.log().setForceOn(o.keepLog);
    engine.log().setEcho(true);
    // Null when the engine has no simulated network, and then the --ads options are not applied.
    if (auto* network = engine::simulatedAdNetwork(engine)) network->setOptions(o.adOptions);
    if (engine.loadSceneNow(o.scene)) return true;
    std::fprintf(stderr, "could not start the scene %s from %s\n", o.scene.c_str(), o.content.c_str());
    // The engine is given an empty scene to stand on, while the false return tells the caller not
    // to play its script.
    engine.newScene("Empty");
    return false;
}

// The result serves as the process's exit code: 2 when the script cannot be loaded, 1 when it
// fails while running, 0 when it passes.
int playScript(engine::ScriptHost& host, const std::string& file) {
    engine::Script script;
    std::string error;
    if (!engine::loadScript(file, script, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    engine::ScriptResult result = engine::runScript(script, host);
    if (!result.ok) {
        std::fprintf(stderr, "script failed: %s\n", result.message.c_str());
        return 1;
    }
    std::printf("script %s: %d steps passed\n", file.c_str(), result.stepsRun);
    return 0;
}

// The most memory the pictures took: uploaded to the renderer, and decoded in the
// engine (waiting to be uploaded, or kept by a headless run).
void printPictureMemory(engine::SdlRunner& runner) {
    constexpr double MiB = 1024.0 * 1024.0;
    std::printf("pictures: at most %.1f MiB in the renderer (budget %.0f MiB), %.1f MiB decoded in the engine; "
                "a screen drew from at most %.1f MiB of pictures; %zu uploads\n",
                static_cast<double>(runner.drawer().peakResidentBytes()) / MiB,
                static_cast<double>(runner.drawer().textureBudget()) / MiB,
                static_cast<double>(engine::PixelBuffer::peakBytes()) / MiB,
                static_cast<double>(runner.drawer().peakOnScreenBytes()) / MiB, runner.drawer().uploads());
}

// Resident memory of the process (VmRSS), in KiB; 0 where it cannot be read.
long residentKiB() {
    // Where /proc is missing the open fails, which gives the 0. Otherwise lines are read until one
    // matches: VmRSS: 51200 kB yields 51200, which screenshotTaken prints as 50.0 MiB.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

// With --stats, each screenshot of a script reports the memory at that screen.
class StatsScriptHost : public engine::SdlScriptHost {
public:
    StatsScriptHost(engine::SdlRunner& runner, bool report) : SdlScriptHost(runner), runner_(runner), report_(report) {}
    void screenshotTaken(const std::string& file) override {
        if (!report_) return;
        constexpr double MiB = 1024.0 * 1024.0;
        // These are the amounts held at the moment of the screenshot, unlike the peaks that
        // printPictureMemory reports at the end.
        std::printf("memory at %s: resident %.1f MiB; pictures %.1f MiB in the renderer, %.1f MiB decoded in the engine, "
                    "%.1f MiB on screen\n",
                    file.c_str(), static_cast<double>(residentKiB()) / 1024.0,
                    static_cast<double>(runner_.drawer().residentBytes()) / MiB,
                    static_cast<double>(engine::PixelBuffer::liveBytes()) / MiB,
                    static_cast<double>(runner_.drawer().onScreenBytes()) / MiB);
    }

private:
    engine::SdlRunner& runner_;
    bool report_;
};

// Serves both --headless and the case where the SDL runner could not open. It writes no screenshot
// and prints no picture statistics, so --screenshot and --stats have no effect here.
int runHeadless(const Options& o, const std::string& dataFolder) {
    engine::HeadlessRunner runner(config(o), o.size);
    // Set before startGame, so that the scene already finds the right folder for progress and
    // settings.
    runner.platform().setDataFolder(dataFolder);
    bool started = startGame(runner.engine(), o);
    if (!o.script.empty()) {
        engine::HeadlessScriptHost host(runner);
        return started ? playScript(host, o.script) : 1;
    }
    // Only the unset value becomes 3; an explicit 0 advances by 0 ms. The product is cut to whole
    // milliseconds, so 0.0125 seconds gives 12.
    double seconds = o.seconds >= 0 ? o.seconds : 3.0;
    runner.advance(static_cast<int>(seconds * 1000.0));
    std::printf("ran %llu frames of %s headless\n", static_cast<unsigned long long>(runner.engine().time().frameCount),
                runner.scene() ? runner.scene()->name().c_str() : "no scene");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else, so that the first-frame time shown by --stats includes parsing
    // and scene loading.
    const auto processStart = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    // Pictures are large blocks that come and go (decoded, uploaded, given up). With a
    // fixed threshold they are always mapped on their own and go back to the system
    // when freed; glibc's default raises the threshold after the first such free and
    // then keeps freed pictures in the heap, where they stay resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    std::string adsError;
    // The list is checked before a runner exists, so a bad one ends the program with 2 and no
    // window opens.
    auto adOptions = engine::parseAdNetworkOptions(o.ads, &adsError);
    if (!adOptions) {
        std::fprintf(stderr, "--ads: %s\n", adsError.c_str());
        return 2;
    }
    o.adOptions = *adOptions;
    std::string dataFolder = engine::defaultDataFolder("escape-room", o.dataDir);
    if (o.backend == Backend::Headless) return runHeadless(o, dataFolder);
    if (o.backend == Backend::Auto) {
        o.backend = hasDisplay() ? Backend::Window : Backend::Offscreen;
        if (o.backend == Backend::Offscreen)
            std::fprintf(stderr, "no display ($DISPLAY and $WAYLAND_DISPLAY are empty): running offscreen\n");
    }
    bool offscreen = o.backend == Backend::Offscreen;
    // An offscreen run has no window for the player to close, so it gets a time limit and a
    // default picture as its result. A script ends by itself and gets neither.
    if (offscreen && o.seconds < 0 && o.script.empty()) o.seconds = 3.0;
    if (offscreen && o.screenshot.empty() && o.script.empty()) o.screenshot = dataFolder + "/offscreen.png";

    engine::SdlRunnerOptions ro;
    ro.video.mode = offscreen ? engine::VideoMode::Offscreen : engine::VideoMode::Window;
    ro.video.size = o.size;
    ro.video.title = "アトリエからの脱出";
    ro.fontPath = o.font;
    ro.audio = o.audio;
    engine::SdlRunner runner(config(o), ro);
    if (!runner.ok()) {
        std::fprintf(stderr, "no window could be opened; running headless instead\n");
        return runHeadless(o, dataFolder);
    }
    runner.platform().setDataFolder(dataFolder);
    bool started = startGame(runner.engine(), o);
    refitCamerasOnResize(runner.engine());

    int rc = 0;
    runner.setRecording(!o.script.empty());  // only a script asks what the player sees
    if (!o.script.empty()) {
        StatsScriptHost host(runner, o.stats);
        // A start scene that did not load makes the run fail with 1 before any step is played.
        rc = started ? playScript(host, o.script) : 1;
        if (o.stats) printPictureMemory(runner);
    } else {
        // An unset limit is -1 and is passed as 0.0, the value for a run without a time limit, as
        // the usage text promises for a window.
        engine::RunStats stats = runner.run(o.seconds > 0 ? o.seconds : 0.0);
        if (o.stats) {
            // The lower bound of 1e-9 keeps the division defined for a run of no measurable
            // length. Half a processor second over 10 seconds prints as 5.00%.
            std::printf("%llu frames stepped, %llu drawn, over %.1f s; processor %.2f%% of one core\n",
                        static_cast<unsigned long long>(stats.frames), static_cast<unsigned long long>(stats.presented),
                        stats.wallSeconds, 100.0 * stats.cpuSeconds / std::max(stats.wallSeconds, 1e-9));
            if (runner.framesDrawn() > 0)
                std::printf("first frame on screen %.1f ms after the start\n",
                            std::chrono::duration<double, std::milli>(runner.firstPresented() - processStart).count());
            // Shorter still stretches are not reported; the test also keeps the divisor below away
            // from zero.
            if (stats.stillWallSeconds >= 1.0)
                std::printf("still for the last %.1f s: processor %.2f%% of one core\n", stats.stillWallSeconds,
                            100.0 * stats.stillCpuSeconds / stats.stillWallSeconds);
            printPictureMemory(runner);
        }
    }
    // Taken after the script or run has ended, so it shows the final screen. A picture that cannot
    // be written is reported but leaves the exit code as it was.
    if (!o.screenshot.empty()) {
        if (runner.platform().captureScreen(o.screenshot))
            std::printf("screenshot: %s\n", o.screenshot.c_str());
        else
            std::fprintf(stderr, "screenshot %s not written\n", o.screenshot.c_str());
    }
    return rc;
}
