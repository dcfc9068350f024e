// The first game's effect hook.
#pragma once

#include "puzzles/effect.h"

class Effect_Game1 : public Effect {
public:
    void Tests() override;
};
