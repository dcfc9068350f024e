// Runs the engine without a window, for tests and scripted walkthroughs: owns a
// headless platform and an engine, advances the virtual clock in 60 Hz frames, and
// taps objects by their scene path the way a finger would (at the point where the
// object is drawn, so whatever lies on top takes the tap). Nothing is drawn, but the
// last frame of every call that runs frames (advance, frames, tapAt, pressKey) is
// recorded when it would be drawn (its scene, change count or screen differ from the
// last recorded one, as the window front end decides), so that tests ask what the
// player sees (lastFrame(), visibility()); the frames in between are drawn over
// before anyone could look.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_record.h"

namespace engine {

class GameObject;
class Scene;

class HeadlessRunner {
public:
    static constexpr Micros kFrameMicros = 16667;  // 1/60 s, rounded

    explicit HeadlessRunner(EngineConfig config = {}, ScreenSize screen = {});
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Engine& engine() { return engine_; }
    HeadlessPlatform& platform() { return platform_; }
    Scene* scene() { return engine_.scene(); }

    // Frames of 1/60 s, the last one shortened so that the clock lands exactly on
    // now + ms: a wait of N ms started now resumes within advance(N), not before.
    void advance(int ms);
    void frames(int n);

    // Pointer down and up at the object's screen point, then one frame. False (and
    // a warning in the log) when the object is missing, inactive or not on screen.
    bool tap(std::string_view objectPath);
    // Pointer down and up at a pixel (origin top-left), then one frame.
    void tapAt(Vec2 pixel);
    // Press and release within one frame: keyDown(key) holds during that frame.
    void pressKey(Key key);

    // Where a tap on the object lands: the centre of its UI rectangle through its
    // canvas, else the centre of its touch area or sprite through the top-most
    // camera that sees it. Empty when inactive or not on screen; `why` gets the
    // reason.
    std::optional<Vec2> screenPointOf(GameObject& object, std::string* why = nullptr);

    // What the last frame drew (draw_record.h).
    const DrawRecord& lastFrame() const { return record_; }
    // Whether the player sees the object in the last frame, and why not.
    Visibility visibility(GameObject& object) const { return record_.visibility(object); }
    // The same by path; a missing object is not drawn.
    Visibility visibility(std::string_view objectPath);

private:
    // Records the frame just stepped when it would be drawn (and differs from the last).
    void recordFrame();

    HeadlessPlatform platform_;
    Engine engine_;
    DrawListBuilder builder_;
    DrawRecord record_;
    const Scene* recordedScene_ = nullptr;
    std::string recordedSceneName_;
    std::uint64_t recordedChange_ = 0;
    std::uint64_t recordedScreen_ = 0;
};

}  // namespace engine
