// The central component of the game scene: it holds the managers and the room ring,
// starts the game and runs the timed sequences. (Grows with the game's flow.)
#pragma once

#include <string>

#include "engine/core/component.h"

class GameManager : public engine::Component {
public:
    // Scene: the game's internal title, part of every asset address and of the
    // progress file's name.
    std::string title;

    std::string Title() const { return title; }
};
