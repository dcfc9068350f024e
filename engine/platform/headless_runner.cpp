#include "engine/platform/headless_runner.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/tap_point.h"

namespace engine {

HeadlessRunner::HeadlessRunner(EngineConfig config, ScreenSize screen)
    : platform_(screen), engine_(platform_, std::move(config)) {}

void HeadlessRunner::advance(int ms) {
    Micros target = engine_.clock().now() + millis(ms);
    while (engine_.clock().now() < target) engine_.step(std::min(kFrameMicros, target - engine_.clock().now()));
    recordFrame();
}

void HeadlessRunner::frames(int n) {
    for (int i = 0; i < n; ++i) engine_.step(kFrameMicros);
    recordFrame();
}

// Only the last frame of a run of frames is recorded: nothing outside the engine can
// look between the frames of one call, and a frame drawn over is never seen.
void HeadlessRunner::recordFrame() {
    Scene* s = engine_.scene();
    if (!s) {
        record_.clear();
        recordedScene_ = nullptr;
        return;
    }
    const std::uint64_t screen = platform_.screenSizeRevision();
    if (record_.holds(*s) && s == recordedScene_ && s->name() == recordedSceneName_ && s->changeCount() == recordedChange_ &&
        screen == recordedScreen_)
        return;  // a still frame: what was recorded is still what is shown
    record_.record(builder_.build(*s, platform_.screenSize()), *s);
    builder_.release();
    recordedScene_ = s;
    recordedSceneName_ = s->name();
    // Read after building: laying the UI out may itself count as a change, which the
    // list already shows.
    recordedChange_ = s->changeCount();
    recordedScreen_ = screen;
}

Visibility HeadlessRunner::visibility(std::string_view objectPath) {
    Scene* s = scene();
    GameObject* object = s ? s->find(objectPath) : nullptr;
    if (!object) return Visibility{Sight::NotDrawn, "no object at " + std::string(objectPath)};
    return record_.visibility(*object);
}

void HeadlessRunner::tapAt(Vec2 pixel) {
    engine_.input().pointerDown(pixel);
    engine_.input().pointerUp(pixel);
    frames(1);
}

void HeadlessRunner::pressKey(Key key) {
    engine_.input().keyPressed(key);
    engine_.input().keyReleased(key);
    frames(1);
}

bool HeadlessRunner::tap(std::string_view objectPath) {
    Scene* s = scene();
    GameObject* object = s ? s->find(objectPath) : nullptr;
    if (!object) {
        engine_.log().warning("tap: no object at " + std::string(objectPath));
        return false;
    }
    std::string why;
    std::optional<Vec2> point = screenPointOf(*object, &why);
    if (!point) {
        engine_.log().warning("tap: cannot tap " + std::string(objectPath) + ": " + why);
        return false;
    }
    // Not a failure (a blocking panel is meant to take it), but worth a line when a
    // walkthrough stalls.
    HitResult hit = engine_.input().hitTest(*s, *point);
    if (hit.object != object && !(hit.object && (hit.object->isDescendantOf(*object) || object->isDescendantOf(*hit.object))))
        engine_.log().info("tap: " + std::string(objectPath) + " is covered by " +
                           (hit.object ? hit.object->path() : std::string("nothing that takes taps")));
    tapAt(*point);
    return true;
}

std::optional<Vec2> HeadlessRunner::screenPointOf(GameObject& object, std::string* why) {
    if (!scene()) {
        if (why) *why = "no scene";
        return std::nullopt;
    }
    return tapPointOf(*scene(), platform_.screenSize(), object, why);
}

}  // namespace engine
