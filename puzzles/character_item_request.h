// A character in a room who wants an item. A tap without the wanted item selected
// opens or closes its speech bubble (which shows the wanted item's icon); a tap with
// it hands the item over: the bubble closes, the character turns to its after
// picture, gives an item back and vanishes, and the next character of its chain
// appears. The character's scene object name is its progress key in the clear list.
// Depends on the game manager (found by its tag), the save store and the inventory.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"

class GameManager;

class Character_ItemRequest : public engine::Component {
public:
    // The pause after the bubble closes, before the after picture shows, and the
    // pause after that, before the returned item arrives.
    static constexpr int kAfterPictureMs = 600;
    static constexpr int kReturnItemMs = 900;

    engine::Ref<GameManager> gm;  // found at creation
    // Scene.
    engine::Ref<engine::Animator> fukidashiAnimator;  // the bubble; shown by its object's active flag
    std::vector<engine::Ref<engine::Collider2D>> collider2Ds;
    std::string useItemName;
    std::string getItemName;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::SpritePtr milla_After;
    engine::Ref<engine::SpriteRenderer> useItem;  // its object's name is the icon's name
    engine::Ref<Character_ItemRequest> next;      // may be empty
    engine::Ref<Character_ItemRequest> zentei;    // may be empty: the prerequisite

    // The tap handler bound in the scene.
    engine::Task<> Button();
    // Active: opaque and tappable; inactive: transparent and untappable.
    void ActiveMode(bool b);

protected:
    void onCreate() override;
    // The bubble is closed, so that it is closed when the character is shown again.
    void onDisable() override;

private:
    engine::Task<> setUp();
    void setBubble(bool shown);
};
