// Runs the engine without a window, for tests and scripted walkthroughs: owns a
// headless platform and an engine, advances the virtual clock in 60 Hz frames, and
// taps objects by their scene path the way a finger would (at the point where the
// object is drawn, so whatever lies on top takes the tap).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/platform/headless_platform.h"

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

private:
    HeadlessPlatform platform_;
    Engine engine_;
};

}  // namespace engine
