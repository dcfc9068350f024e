// Runs the engine in an SDL window (or offscreen): owns the SDL platform, the drawer
// and the engine, and runs frames: events in, one engine step, and a drawn and
// presented frame only when something on screen changed (the scene's change count,
// the screen size, a new scene, the advertisements drawn over it) — a still screen costs one step a frame and no
// drawing. run() paces frames in real time at the platform's target frame rate by
// sleeping until the next frame is due, never spinning. The virtual-time helpers
// (advance, tapAt, pressKey) run frames back to back for scripts and tests.
// Depends on the SDL backend parts and the engine.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/platform/script_runner.h"
#include "engine/platform/sdl/sdl_ad_overlay.h"
#include "engine/platform/sdl/sdl_drawer.h"
#include "engine/platform/sdl/sdl_notice.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_record.h"

namespace engine {

class Scene;

struct SdlRunnerOptions {
    SdlPlatformOptions video;
    std::string fontPath = SdlText::kDefaultFont;
    bool audio = true;  // false: keep the recording output (silent)
};

struct RunStats {
    std::uint64_t frames = 0;     // engine steps
    std::uint64_t presented = 0;  // frames drawn and shown
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;      // the whole process, every thread
    // The same from the last frame drawn to the end: the screen standing still.
    double stillWallSeconds = 0.0;
    double stillCpuSeconds = 0.0;
};

class SdlRunner {
public:
    static constexpr Micros kFrameMicros = 16667;

    SdlRunner(EngineConfig config, SdlRunnerOptions options);
    ~SdlRunner();
    SdlRunner(const SdlRunner&) = delete;
    SdlRunner& operator=(const SdlRunner&) = delete;

    // False when there is no window (or renderer); the log says why.
    bool ok() const { return platform_.ok(); }
    Engine& engine() { return *engine_; }
    SdlPlatform& platform() { return platform_; }
    SdlDrawer& drawer() { return *drawer_; }
    // The advertisements drawn over the game; nullptr without a window.
    SdlAdOverlay* adOverlay() { return ads_.get(); }
    SdlNotice* notice() { return notice_.get(); }
    // The screen part the scene's cameras draw (the game's letterboxed area), in
    // pixels; the whole screen without a scene or a camera.
    Rect gameArea();
    // The lowest bottom edge of the small controls (UI elements that take taps) in the
    // top quarter of `area`: the notice stands below them. area.y when there are none.
    float controlsBottomNearTop(Rect area);
    // The same read from `list`, the scene's draw list as drawn.
    static float controlsBottomNearTop(Rect area, const DrawList& list);
    Scene* scene();
    // True when the device output is installed; false: silent (recording) output.
    bool audible() const { return audible_; }

    // One frame: pending events, a step of dt, drawing when something changed.
    // False once the window was closed.
    bool frame(Micros dt);
    // Draws and presents now if anything on screen changed since the last drawn
    // frame (or always with force). True when it drew.
    bool drawIfChanged(bool force = false);
    std::uint64_t framesDrawn() const { return drawn_; }
    // When the first frame was presented (the epoch before it has been).
    std::chrono::steady_clock::time_point firstPresented() const { return firstPresented_; }
    // What the last drawn frame showed (draw_record.h), while recording is on (the
    // default). A game that nobody asks what the player sees (no script, no test)
    // switches it off and saves its cost on every frame drawn; the record is then
    // empty.
    const DrawRecord& lastFrame() const { return record_; }
    void setRecording(bool on);

    // Real time: frames at the target frame rate until the window closes, quit() is
    // called or `seconds` have passed (0: no limit).
    RunStats run(double seconds = 0.0);
    void quit() { quit_ = true; }

    // Virtual time, frames back to back (scripts and tests); like HeadlessRunner.
    void advance(int ms);
    void frames(int n);
    void tapAt(Vec2 pixel);
    void pressKey(Key key);

private:
    // Draws `text` (nothing when null) over the scene drawn as `list` (built here when
    // null).
    void drawNotice(const std::string* text, const DrawList* list);

    SdlPlatform platform_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SdlDrawer> drawer_;
    std::unique_ptr<SdlAdOverlay> ads_;
    std::unique_ptr<SdlNotice> notice_;
    DrawListBuilder builder_;
    DrawRecord record_;
    bool recording_ = true;
    bool audible_ = false;
    bool quit_ = false;
    bool closed_ = false;
    // What the last drawn frame showed.
    const Scene* drawnScene_ = nullptr;
    std::string drawnSceneName_;
    std::uint64_t drawnChange_ = 0;
    std::uint64_t drawnScreen_ = 0;
    AdOverlayView drawnAds_;
    std::uint64_t drawnNotice_ = 0;  // the notice's number (Notices::shownCount), 0: none
    bool everDrawn_ = false;
    std::uint64_t drawn_ = 0;
    std::chrono::steady_clock::time_point firstPresented_{};
};

class SdlScriptHost : public ScriptHost {
public:
    explicit SdlScriptHost(SdlRunner& runner) : runner_(runner) {}
    Engine& engine() override { return runner_.engine(); }
    void advance(int ms) override { runner_.advance(ms); }
    void tapAt(Vec2 pixel) override { runner_.tapAt(pixel); }
    void pressKey(Key key) override { runner_.pressKey(key); }
    bool draws() const override { return true; }
    const DrawRecord& lastFrame() const override { return runner_.lastFrame(); }

private:
    SdlRunner& runner_;
};

}  // namespace engine
