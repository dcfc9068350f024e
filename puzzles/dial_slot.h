// The slot of a slider (a dial whose value is the position of its knob, a Move dial
// of a ButtonGimmick): a tap anywhere on it steps the slider like a key, and a drag
// along it keeps the knob at the stop nearest the finger, each new stop turned to
// like a press (its sound, the answer checked). Depends on the dial puzzle, the
// camera that saw the press and the screen size.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "puzzles/button_gimmick.h"

class DialSlot : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<ButtonGimmick> gimmick;  // scene
    int dial = 0;                        // scene: the dial's index in the gimmick

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerDrag(const engine::PointerEvent& e) override;
    void onPointerClick(const engine::PointerEvent& e) override;

    // A move shorter than this (screen pixels) is still a tap.
    static constexpr float kDragPixels = 12.0f;

private:
    // The stop (marker index) whose place lies nearest the world point, -1 for none.
    int nearestStop(engine::Vec3 world);

    engine::Ref<engine::Camera> camera_;
    engine::Vec2 downAt_{0.0f};
    bool dragged_ = false;
    bool warnedKind_ = false;  // a slot on a dial that is no slider says so once
};
