#include "engine/platform/sdl/sdl_runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/sdl/sdl_audio_output.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

namespace {
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Whether the list's first drawing fills every pixel of the screen (a camera clear
// over all of it), so that what was in the window before cannot show.
bool startsWithFullClear(const DrawList& list) {
    if (list.items.empty() || list.items.front().kind != DrawKind::Clear) return false;
    const Rect& r = list.items.front().clip;
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= static_cast<float>(list.screen.width) &&
           r.y + r.height >= static_cast<float>(list.screen.height);
}
}  // namespace

SdlRunner::SdlRunner(EngineConfig config, SdlRunnerOptions options) : platform_(options.video) {
    engine_ = std::make_unique<Engine>(platform_, std::move(config));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!platform_.open(engine_->log())) return;
    drawer_ = std::make_unique<SdlDrawer>(platform_.renderer(), engine_->log(), options.fontPath);
    ads_ = std::make_unique<SdlAdOverlay>(platform_.renderer(), *engine_, options.fontPath);
    notice_ = std::make_unique<SdlNotice>(platform_.renderer(), engine_->log(), options.fontPath);
    platform_.setPointerRoute([this](PointerPhase phase, Vec2 pixel, Input& input) { ads_->route(phase, pixel, input); });
    // Pictures that arrive behind a loading bar go straight to the renderer.
    platform_.setPicturePreparer([this](const std::shared_ptr<const Texture>& texture, std::string& error) {
        return drawer_->prepare(texture, error);
    });
    // Captures draw the screen again as it is: the scene, then (unless left out) the
    // overlay.
    platform_.setGameLayerDraw([this] {
        if (Scene* s = engine_->scene()) drawer_->draw(buildDrawList(*s, platform_.screenSize()));
    });
    platform_.setFrameDraw([this] {
        if (Scene* s = engine_->scene()) drawer_->draw(buildDrawList(*s, platform_.screenSize()));
        drawNotice(engine_->notices().up(), nullptr);
        ads_->draw(ads_->view(), platform_.screenSize());
    });
    if (options.audio) {
        if (auto out = SdlAudioOutput::open(engine_->log())) {
            engine_->audio().setOutput(std::move(out));
            audible_ = true;
        }
    }
}

SdlRunner::~SdlRunner() {
    // The scene goes first (its sources release their voices), then the audio output
    // with the engine, then textures and fonts, then the window.
    platform_.setPointerRoute({});
    platform_.setPicturePreparer({});
    platform_.setGameLayerDraw({});
    platform_.setFrameDraw({});
    engine_.reset();
    notice_.reset();
    ads_.reset();
    drawer_.reset();
}

Scene* SdlRunner::scene() { return engine_->scene(); }

bool SdlRunner::drawIfChanged(bool force) {
    if (!ok()) return false;
    Scene* s = engine_->scene();
    std::uint64_t change = s ? s->changeCount() : 0;
    std::uint64_t screen = platform_.screenSizeRevision();
    bool sceneSwapped = s != drawnScene_ || (s && s->name() != drawnSceneName_);
    const AdOverlayView& ads = ads_->view();
    const std::string* notice = engine_->notices().up();
    const std::uint64_t noticeNumber = notice ? engine_->notices().shownCount() : 0;
    // An exposed window has lost what it showed: drawn again.
    if (!force && everDrawn_ && !sceneSwapped && change == drawnChange_ && screen == drawnScreen_ &&
        ads == drawnAds_ && noticeNumber == drawnNotice_ && !platform_.exposed())
        return false;
    if (sceneSwapped) drawer_->forgetLabels();
    const DrawList* drawnList = nullptr;
    if (s) {
        const DrawList& list = builder_.build(*s, platform_.screenSize());
        drawnList = &list;
        // A camera clearing the whole screen first makes clearing the window a
        // second full-screen fill for nothing.
        platform_.beginFrame(!startsWithFullClear(list));
        drawer_->draw(list);
        if (recording_) record_.record(list, *s);
        // The list is kept for a redraw of the unchanged scene (an exposed window, an
        // advertisement coming or going), and built again once anything changes.
    } else {
        builder_.release();
        platform_.beginFrame();
        record_.clear();
    }
    drawNotice(notice, drawnList);
    ads_->draw(ads, platform_.screenSize());
    platform_.presentFrame();
    if (!everDrawn_) firstPresented_ = std::chrono::steady_clock::now();
    drawnScene_ = s;
    drawnSceneName_ = s ? s->name() : std::string();
    drawnChange_ = change;
    drawnScreen_ = screen;
    drawnAds_ = ads;
    drawnNotice_ = noticeNumber;
    everDrawn_ = true;
    ++drawn_;
    return true;
}

Rect SdlRunner::gameArea() {
    const ScreenSize screen = platform_.screenSize();
    const Rect whole{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Scene* s = engine_->scene();
    if (!s) return whole;
    float x0 = whole.width, y0 = whole.height, x1 = 0.0f, y1 = 0.0f;
    for (Component* c : s->componentsInTreeOrder()) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (!cam || !cam->alive() || !cam->rendering()) continue;
        const Rect v = cam->viewportPixels(screen);
        x0 = std::min(x0, std::max(v.x, 0.0f));
        y0 = std::min(y0, std::max(v.y, 0.0f));
        x1 = std::max(x1, std::min(v.x + v.width, whole.width));
        y1 = std::max(y1, std::min(v.y + v.height, whole.height));
    }
    if (x1 <= x0 || y1 <= y0) return whole;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

float SdlRunner::controlsBottomNearTop(Rect area) {
    Scene* s = engine_->scene();
    if (!s) return area.y;
    return controlsBottomNearTop(area, buildDrawList(*s, platform_.screenSize()));
}

float SdlRunner::controlsBottomNearTop(Rect area, const DrawList& list) {
    float bottom = area.y;
    for (const DrawItem& item : list.items) {
        bool taps = false;
        if (auto* img = dynamic_cast<const Image*>(item.source)) taps = img->raycastTarget();
        if (auto* txt = dynamic_cast<const Text*>(item.source)) taps = txt->raycastTarget();
        if (!taps || !Input::handlerObjectFor(const_cast<GameObject*>(&item.source->gameObject()))) continue;
        float y0 = item.quad[0].y, y1 = item.quad[0].y;
        for (const Vec2& p : item.quad) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        y0 = std::max(y0, item.clip.y);
        y1 = std::min(y1, item.clip.y + item.clip.height);
        // Panels that block the whole screen and controls further down do not count.
        if (y1 <= y0 || y1 - y0 > area.height * 0.25f || y0 > area.y + area.height * 0.25f) continue;
        bottom = std::max(bottom, y1);
    }
    return bottom;
}

void SdlRunner::drawNotice(const std::string* text, const DrawList* list) {
    if (!text) return;
    const Rect area = gameArea();
    const float below = list ? controlsBottomNearTop(area, *list) : controlsBottomNearTop(area);
    notice_->draw(*text, area, below, platform_.screenSize());
}

void SdlRunner::setRecording(bool on) {
    recording_ = on;
    if (!on) record_.clear();
}

bool SdlRunner::frame(Micros dt) {
    if (ok() && !platform_.pumpEvents(engine_->input())) closed_ = true;
    engine_->step(dt);
    drawIfChanged();
    return !closed_;
}

void SdlRunner::advance(int ms) {
    Micros target = engine_->clock().now() + millis(ms);
    while (engine_->clock().now() < target) frame(std::min(kFrameMicros, target - engine_->clock().now()));
}

void SdlRunner::frames(int n) {
    for (int i = 0; i < n; ++i) frame(kFrameMicros);
}

void SdlRunner::tapAt(Vec2 pixel) {
    // As the player's tap: advertisements on screen take it first.
    platform_.pointer(PointerPhase::Down, pixel, engine_->input());
    platform_.pointer(PointerPhase::Up, pixel, engine_->input());
    frames(1);
}

void SdlRunner::pressKey(Key key) {
    engine_->input().keyPressed(key);
    engine_->input().keyReleased(key);
    frames(1);
}

RunStats SdlRunner::run(double seconds) {
    using Steady = std::chrono::steady_clock;
    RunStats stats;
    const auto start = Steady::now();
    const double cpuStart = processCpuSeconds();
    auto last = start;
    auto next = start;
    // The stillness at the end of the run: from the last frame drawn (the idle cost
    // of a screen the player only looks at).
    auto stillStart = start;
    double stillCpuStart = cpuStart;
    quit_ = false;
    while (!quit_ && !closed_) {
        auto now = Steady::now();
        if (seconds > 0.0 && std::chrono::duration<double>(now - start).count() >= seconds) break;
        // Real elapsed time, capped so that a stall (a debugger, a suspended laptop)
        // does not make one enormous frame.
        auto dt = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count();
        last = now;
        dt = std::clamp<Micros>(dt, 0, 100'000);
        std::uint64_t before = drawn_;
        if (!frame(dt)) break;
        ++stats.frames;
        stats.presented += drawn_ - before;
        if (drawn_ != before) {
            stillStart = Steady::now();
            stillCpuStart = processCpuSeconds();
        }

        int fps = std::clamp(platform_.targetFrameRate(), 1, 240);
        auto period = std::chrono::microseconds(1'000'000 / fps);
        next += period;
        // Behind by more than a frame: start afresh instead of running frames back to back.
        if (next < Steady::now()) next = Steady::now() + period;
        std::this_thread::sleep_until(next);
    }
    auto end = Steady::now();
    stats.wallSeconds = std::chrono::duration<double>(end - start).count();
    stats.cpuSeconds = processCpuSeconds() - cpuStart;
    stats.stillWallSeconds = std::chrono::duration<double>(end - stillStart).count();
    stats.stillCpuSeconds = processCpuSeconds() - stillCpuStart;
    return stats;
}

}  // namespace engine
