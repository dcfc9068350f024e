// Relays the end of a room turn animation ("Arrow_L", "Arrow_R") to the game manager.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameManager;

class RoomMove : public engine::Component {
public:
    engine::Ref<GameManager> gm;  // scene
    void Finish();
};
