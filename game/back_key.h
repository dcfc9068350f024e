// The back key (Escape on a keyboard, the phone's back key): closes the top-most panel
// or view by tapping its close button as a finger would, so the button's own sound,
// look and bindings run and whatever covers it (the block panel, a dialog above)
// takes the tap as it would a finger's. With nothing open it does nothing.
// Depends on the engine's input, hit test and tap points, the simulated advertising
// network (its full-screen advertisement and banner page sit above the game) and the
// game manager's input block.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

class BackKey : public engine::Component {
public:
    // Close buttons, top-most first: the first that is shown and would take a tap at
    // its centre gets the tap.
    std::vector<engine::Ref<engine::GameObject>> buttons;  // scene

protected:
    void onUpdate() override;
};
