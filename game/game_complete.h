// The end of the game: its scene object stays inactive until the last step of the
// game activates it, so the component is created exactly when the game is completed,
// and then runs the game manager's Finish. Depends on the game manager.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameManager;

class GameComplete : public engine::Component {
public:
    engine::Ref<GameManager> gm;  // scene

protected:
    void onCreate() override;
};
