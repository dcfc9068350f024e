// How a hint button tells the player what a tap gives before it is tapped: locked
// (its plate and caption dimmed, a padlock), on offer for an advertisement (a video
// mark) or opened already (a check mark: it is seen again without an advertisement).
// The hint window sets it whenever a button is switched or a hint is opened. The
// marks are the button's own scene objects, shown by their active flags; any may be
// left out. Depends on the UI text.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class HintButtonLook : public engine::Component {
public:
    enum class State { Locked, Offer, Opened };

    engine::Ref<engine::Text> caption;           // scene: dimmed with the plate when locked
    engine::Ref<engine::GameObject> lockMark;    // scene
    engine::Ref<engine::GameObject> offerMark;   // scene
    engine::Ref<engine::GameObject> openedMark;  // scene

    void Show(State state);
    State shown() const { return shown_; }

private:
    State shown_ = State::Locked;
};
