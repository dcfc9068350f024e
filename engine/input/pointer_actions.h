// Binds a touch area's pointer events to operations set in the scene: the way a
// scene says "a tap on this object calls ObjectCall.Action()".
#pragma once

#include "engine/core/component.h"
#include "engine/input/pointer.h"
#include "engine/scene/action_list.h"

namespace engine {

class PointerActions : public Component, public PointerHandler {
public:
    ActionList down;
    ActionList up;
    ActionList click;

    void onPointerDown(const PointerEvent&) override { down.invoke(); }
    void onPointerUp(const PointerEvent&) override { up.invoke(); }
    void onPointerClick(const PointerEvent&) override { click.invoke(); }
};

}  // namespace engine
