// Relays the end of the view transition ("GameScreenFade" calls Action(ImageFade)
// from an animation event) to the game manager's FlagManager.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

class GameManager;

class Flag : public engine::Component {
public:
    enum class Type : int { None = 0, ImageFade = 1 };

    engine::Ref<GameManager> gm;
    void Action(Type type);

protected:
    void onCreate() override;
};
