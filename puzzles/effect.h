// A per-game hook for effects: the base logs which class answered. Nothing in the
// game calls Tests(); a scene may bind it.
#pragma once

#include "engine/core/component.h"

class Effect : public engine::Component {
public:
    virtual void Tests();
};
