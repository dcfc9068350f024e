// A standing lamp with a pull chain. Switch(false) shows the chain pulled;
// Switch(true) releases it with a click and toggles the light; ChainRelease puts the
// chain back at rest without touching the light (bound to the finger's lift, which
// ends every press, also one released away from the lamp that does not click). The light's picture,
// named after this scene object with "_LightON", is loaded from the room folder the
// first time the lamp is lit, with input blocked during the load. The light's state
// is not saved. Depends on the game manager (sprite loading, atlas, block, audio).
#pragma once

#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/render/sprite_renderer.h"

class GameManager;

class Stand : public engine::Component {
public:
    engine::Ref<GameManager> gm;                          // creation
    std::vector<engine::SpritePtr> chain_Sprites;         // scene: [0] at rest, [1] pulled
    engine::Ref<engine::SpriteRenderer> chain;            // scene
    engine::Ref<engine::SpriteRenderer> spriteRenderer;   // scene: the light, its sprite loaded when first lit

    engine::Task<> Switch(bool b);
    void ChainRelease();

protected:
    void onCreate() override;

private:
    void showChain(std::size_t i);
};
