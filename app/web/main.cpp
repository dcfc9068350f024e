// The game's web page: the same engine, game and SDL front end as the Linux
// executable, compiled to WebAssembly. The browser runs the frames (one engine step
// per animation frame, drawn only when something changed); the content and the font
// are preloaded into the in-memory file system, and the progress and sound-settings
// files live in /data, which the page (saves.js) reads from IndexedDB and copies
// each replaced file to at once; without IndexedDB they stay in memory and the
// player is told so.
//
// Options come from the page's address as the Linux executable's arguments:
// --script FILE plays a script of steps on the virtual clock, a few steps per browser
// frame so that the page stays alive, and reports its state to the page
// (Module.escapeScript); --ads LIST and --keep-log as on Linux; --software draws with
// SDL's software renderer, as the Linux game draws offscreen (the reference
// screenshots), instead of WebGL.
#include <emscripten.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/platform/script_runner.h"
#include "engine/platform/sdl/sdl_runner.h"
#include "engine/render/draw_record.h"
#include "game/game_types.h"
#include "layout/camera_aspect.h"
#include "progress/save_manager.h"

namespace {

constexpr const char* kContent = "/content";
constexpr const char* kFont = "/fonts/ipag.ttf";
constexpr const char* kData = "/data";
constexpr const char* kShots = "/shots";
constexpr const char* kNoStorageNotice = "このブラウザでは進行状況が保存されません";
// Wall time a browser frame may spend on script steps before handing back.
constexpr double kScriptBudgetMs = 25.0;

struct WebGame {
    std::unique_ptr<engine::SdlRunner> runner;
    double lastMs = 0.0;
    std::uint64_t stepped = 0;  // browser frames run
    // The title's first frame and the first frame it can be tapped in, in page time.
    bool titleSeen = false;
    bool titleTappable = false;
    // A script being played.
    engine::Script script;
    std::unique_ptr<engine::SdlScriptHost> host;
    std::unique_ptr<engine::ScriptPlayer> player;
    std::size_t next = 0;
    bool scriptDone = true;
    std::uint64_t noticesReported = 0;
};

WebGame* game = nullptr;

// The page's side (index.html reads these).
EM_JS(void, jsReportScript, (const char* state, int step, int total, const char* message), {
    Module.escapeScript = {state: UTF8ToString(state), step: step, total: total, message: UTF8ToString(message)};
});
EM_JS(void, jsMarkTime, (const char* what), {
    Module.escapeTimes = Module.escapeTimes || {};
    Module.escapeTimes[UTF8ToString(what)] = performance.now();
});
EM_JS(void, jsCountFrames, (double stepped, double drawn), {
    Module.escapeFrames = {stepped: stepped, drawn: drawn};
});
EM_JS(void, jsSync, (const char* path), {
    if (Module.escapeSync) Module.escapeSync(UTF8ToString(path));
});
EM_JS(int, jsNoStorage, (), { return Module.escapeNoStorage ? 1 : 0; });
EM_JS(void, jsNotice, (const char* text), {
    (Module.escapeNotices = Module.escapeNotices || []).push(UTF8ToString(text));
});
EM_JS(void, jsStartFailed, (), {
    if (Module.onStartFailed) Module.onStartFailed();
});

// library.js: brings in what SDL's own JavaScript needs.
extern "C" void escape_web_link();

void reportScript(const char* state, std::size_t step, std::size_t total, const std::string& message) {
    jsReportScript(state, static_cast<int>(step), static_cast<int>(total), message.c_str());
}

// The title can be tapped once its button is seen and the fade over it is gone.
void watchTitle(WebGame& g) {
    if (g.titleTappable) return;
    engine::Scene* s = g.runner->scene();
    if (!s) return;
    engine::GameObject* button = s->find("UI/Title/NewGame");
    engine::GameObject* fade = s->find("FadeUI/FadePanel");
    const engine::DrawRecord& frame = g.runner->lastFrame();
    if (!button || !frame.visible(*button)) return;
    if (!g.titleSeen) {
        g.titleSeen = true;
        jsMarkTime("titleDrawn");
    }
    if (fade && frame.visible(*fade)) return;
    g.titleTappable = true;
    if (!g.player) g.runner->setRecording(false);  // no script asks what the player sees
    jsMarkTime("titleTappable");
}

void playSteps(WebGame& g) {
    const double start = emscripten_get_now();
    while (g.next < g.script.steps.size() && emscripten_get_now() - start < kScriptBudgetMs) {
        const engine::ScriptStep& step = g.script.steps[g.next];
        std::string why;
        if (!g.player->play(step, why)) {
            std::string message = g.script.source + ":" + std::to_string(step.line) + ": " + step.text + ": " + why;
            std::fprintf(stderr, "script failed: %s\n", message.c_str());
            g.scriptDone = true;
            reportScript("failed", g.next, g.script.steps.size(), message);
            return;
        }
        ++g.next;
    }
    if (g.next < g.script.steps.size()) {
        reportScript("running", g.next, g.script.steps.size(), "");
        return;
    }
    std::printf("script %s: %zu steps passed\n", g.script.source.c_str(), g.script.steps.size());
    g.scriptDone = true;
    reportScript("passed", g.next, g.script.steps.size(), "");
}

// Each notice shown to the player, for the page's tests.
void reportNotices(WebGame& g) {
    engine::Notices& notices = g.runner->engine().notices();
    if (notices.shownCount() == g.noticesReported) return;
    g.noticesReported = notices.shownCount();
    if (auto text = notices.current()) jsNotice(text->c_str());
}

void frame(void* arg) {
    auto& g = *static_cast<WebGame*>(arg);
    const double now = emscripten_get_now();
    if (!g.scriptDone) {
        playSteps(g);
    } else {
        // Real elapsed time, capped so that a tab coming back from the background
        // does not make one enormous frame.
        double dt = std::clamp(now - g.lastMs, 0.0, 100.0);
        g.runner->frame(static_cast<engine::Micros>(dt * 1000.0));
    }
    g.lastMs = now;
    ++g.stepped;
    jsCountFrames(static_cast<double>(g.stepped), static_cast<double>(g.runner->framesDrawn()));
    watchTitle(g);
    reportNotices(g);
}

struct Options {
    std::string script;
    std::string ads;
    bool keepLog = false;
    bool software = false;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--script" && i + 1 < argc) {
            o.script = argv[++i];
        } else if (a == "--ads" && i + 1 < argc) {
            o.ads = argv[++i];
        } else if (a == "--keep-log") {
            o.keepLog = true;
        } else if (a == "--software") {
            o.software = true;
        } else {
            std::fprintf(stderr, "ignored option %s\n", argv[i]);
        }
    }
    return o;
}

}  // namespace

// The page's saves.js: a copy to IndexedDB failed after the last one landed.
extern "C" EMSCRIPTEN_KEEPALIVE void escape_web_saves_failed() {
    if (game && game->runner) game->runner->engine().notices().show(SaveManager::kCannotSaveNotice);
}

int main(int argc, char** argv) {
    escape_web_link();
    Options o = parse(argc, argv);
    auto adOptions = engine::parseAdNetworkOptions(o.ads, nullptr);
    if (!adOptions) {
        std::fprintf(stderr, "ads: cannot read '%s'; the network behaves as by default\n", o.ads.c_str());
        adOptions = engine::parseAdNetworkOptions("", nullptr);
    }

    // Every replaced save file is copied to IndexedDB at once (the page's escapeSync
    // queues the copies so that one runs at a time).
    engine::files::setReplacedHook([](const std::filesystem::path& path) { jsSync(path.c_str()); });

    static WebGame g;
    game = &g;
    engine::SdlRunnerOptions ro;
    ro.video.mode = engine::VideoMode::Window;
    ro.video.softwareRenderer = o.software;
    ro.video.title = "アトリエからの脱出";
    ro.fontPath = kFont;
    ro.audio = true;
    g.runner = std::make_unique<engine::SdlRunner>(engine::EngineConfig{kContent}, ro);
    if (!g.runner->ok()) {
        std::fprintf(stderr, "the page has no canvas to draw on\n");
        jsStartFailed();
        return 1;
    }
    engine::Engine& engine = g.runner->engine();
    g.runner->platform().setDataFolder(kData);
    registerGameTypes(engine.types());
    engine.log().setForceOn(o.keepLog);
    engine.log().setEcho(true);
    if (auto* network = engine::simulatedAdNetwork(engine)) network->setOptions(*adOptions);
    if (!engine.loadSceneNow("Main")) {
        std::fprintf(stderr, "could not start the scene Main from %s\n", kContent);
        engine.newScene("Empty");
    }
    refitCamerasOnResize(engine);
    // A private window or a locked-down browser: play goes on, saving in memory.
    if (jsNoStorage()) engine.notices().show(kNoStorageNotice);

    if (!o.script.empty()) {
        std::string error;
        if (!engine::loadScript(o.script, g.script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            reportScript("failed", 0, 0, error);
        } else {
            // Screenshot steps write to the working folder.
            std::error_code ec;
            std::filesystem::create_directories(kShots, ec);
            if (::chdir(kShots) != 0) std::fprintf(stderr, "cannot enter %s; screenshots go to /\n", kShots);
            g.host = std::make_unique<engine::SdlScriptHost>(*g.runner);
            g.player = std::make_unique<engine::ScriptPlayer>(*g.host);
            g.scriptDone = false;
            reportScript("running", 0, g.script.steps.size(), "");
        }
    }
    g.lastMs = emscripten_get_now();
    // 0: the browser's own frame rate (requestAnimationFrame); main never returns.
    emscripten_set_main_loop_arg(frame, &g, 0, 1);
    return 0;
}
