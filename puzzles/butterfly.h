// A butterfly that waits a random moment (up to a second), fades in over fadeTime and
// then flutters through its wing frames, one frame each time more than a second has
// passed. Driven by the frame time, once a frame. Depends on the game manager's atlas
// and the engine's random source.
#pragma once

#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

class GameManager;

class Butterfly : public engine::Component {
public:
    engine::Ref<GameManager> gm;                         // creation
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // scene
    std::vector<engine::SpritePtr> sprites;              // scene, replaced at creation
    int count = 0;                                       // frame shown
    float nowTime = 0.0f;                                // seconds in the current phase
    float fadeTime = 0.0f;                               // scene, seconds
    float a_value = 0.0f;                                // scene: alpha added over fadeTime
    float waitTime = 0.0f;                               // creation, seconds
    // The step added to the tint while fading in; only its alpha changes, so the
    // tint's red, green and blue climb past 1 until the fade snaps it to white.
    engine::Color color{1, 1, 1, 1};
    int type = 0;  // 0 waiting, 1 fading in, 2 fluttering

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void show(int frame);
};
