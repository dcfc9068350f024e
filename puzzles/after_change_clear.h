// A scene object in a close-up view that an item changes: used on it, the item is
// spent (and may give another item back), the parent is recorded in the clear and the
// after list, the object plays its animation under an input hold, and at its end the
// game manager's after-change sequence turns the open view into its after picture and
// hands the returned item over. Not derived from AnimationGimmick: it has no virtual
// operations. Depends on the game manager, the save store and the inventory.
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

class AfterChange_Clear : public engine::Component {
public:
    engine::Ref<GameManager> gm;                                      // creation
    std::string useItemName;                                          // scene
    std::string animationName;                                        // scene
    std::string getItemName;                                          // scene, may be empty
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;  // scene
    engine::Ref<engine::Animator> animator;                           // creation
    engine::Ref<engine::Collider2D> collider2d;                       // creation
    std::vector<engine::Ref<View>> view;                              // scene

    void Play();
    // Makes the object inert and hands over to the game manager's after-change
    // sequence, whose view transition lifts the input block.
    void AnimationEnd();
    void Action();
    void SE(AudioManager::SE se);

protected:
    void onCreate() override;

private:
    // Keeps taps from the game from Play until the after-change sequence holds input
    // itself, whoever releases the block switch meanwhile.
    GameManager::InputHold hold_;
};
