// A scene object that wants one item: used on it, the item is spent, the object's
// parent is recorded as cleared, the object plays its animation under an input hold
// and, when the animation's AnimationEnd event arrives, goes inert (touch area and
// animator off).
// A rebuilt scene whose parent key is cleared makes it inert at creation. Base of the
// room-specific variants, which override the creation step (onCreate), AnimationEnd
// and Action. Depends on the game manager, the save store and the inventory.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_manager.h"

class View;

class AnimationGimmick : public engine::Component {
public:
    engine::Ref<GameManager> gm;                                      // creation
    std::string useItemName;                                          // scene
    std::string animationName;                                        // scene
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;  // scene
    engine::Ref<engine::Animator> animator;                           // creation
    engine::Ref<engine::Collider2D> collider2d;                       // creation
    std::vector<engine::Ref<View>> view;                              // scene

    // The tap: tries to use the selected item on the object.
    void Play();
    // The animation's last event: lifts the input block, then makes the object inert.
    virtual void AnimationEnd();
    // Makes the object inert.
    virtual void Action();
    // Animation events.
    void SE(AudioManager::SE se);

protected:
    // The creation step: the managers and own parts, inert at once when the parent's
    // key is cleared, then atlas substitution of spriteRenderers.
    void onCreate() override;

    // Keeps taps from the game from Play to the animation's end, whoever releases the
    // block switch meanwhile; a variant that hands over to another sequence releases
    // it once that sequence holds input itself.
    GameManager::InputHold hold_;
};
