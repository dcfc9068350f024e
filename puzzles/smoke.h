// Rising smoke: its pictures come from the game atlas, and its animation "Smoke"
// starts over each time the object is shown. Depends on the game manager's atlas.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

class GameManager;

class Smoke : public engine::Component {
public:
    engine::Ref<GameManager> gm;                                      // creation
    engine::Ref<engine::Animator> animator;                           // creation: the object's own
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;  // scene

protected:
    void onCreate() override;
    void onEnable() override;
};
