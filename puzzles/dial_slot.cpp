#include "puzzles/dial_slot.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"

void DialSlot::onPointerDown(const engine::PointerEvent& e) {
    camera_ = engine::Ref<engine::Camera>(e.camera);
    downAt_ = e.screenPosition;
    dragged_ = false;
}

void DialSlot::onPointerDrag(const engine::PointerEvent& e) {
    if (!dragged_ && glm::length(e.screenPosition - downAt_) < kDragPixels) return;
    dragged_ = true;
    if (!gimmick || !camera_) return;
    // A press that began before the input block (a solve reached mid-drag) must not
    // turn the solved lock on.
    if (gimmick->gm && gimmick->gm->InputBlocked()) return;
    // Drags carry only their screen point: the camera that saw the press maps it.
    const engine::Vec3 world = camera_->screenToWorld(e.screenPosition, engine().platform().screenSize());
    if (const int stop = nearestStop(world); stop >= 0) gimmick->Set(dial, stop);
}

void DialSlot::onPointerClick(const engine::PointerEvent&) {
    if (dragged_) return;  // the drag has set the slider already
    if (!gimmick) {
        log().warning("DialSlot " + gameObject().path() + ": no dial puzzle set; tap ignored");
        return;
    }
    gimmick->Button(dial);
}

int DialSlot::nearestStop(engine::Vec3 world) {
    if (gimmick->type != ButtonGimmick::Type::Move) {
        if (!warnedKind_)
            log().warning("DialSlot " + gameObject().path() + ": its dial puzzle is not a slider (Move); drags ignored");
        warnedKind_ = true;
        return -1;
    }
    const auto i = static_cast<std::size_t>(dial);
    if (dial < 0 || i >= gimmick->targets.size() || !gimmick->targets[i]) return -1;
    // A Move dial copies a marker's local position into its knob, so the stops are
    // the markers' local positions in the space of the knob's parent.
    const engine::Transform* parent = gimmick->targets[i]->transform().parent();
    const engine::Vec3 local = parent ? parent->inverseTransformPoint(world) : world;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t v = 0; v < gimmick->positions.size(); ++v) {
        if (!gimmick->positions[v]) continue;
        const engine::Vec3 at = gimmick->positions[v]->transform().localPosition();
        const float d = glm::length(engine::Vec2(local.x - at.x, local.y - at.y));
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(v);
        }
    }
    return best;
}
