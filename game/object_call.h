// The trigger of a close-up view: the tap on an object in a room or in a view. Before
// the view is solved the tap opens it; after, the tap toggles the object's open
// picture, picks up an item lying in it, or moves on into the view behind it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/render/sprite_renderer.h"

class GameManager;
class Item;

class ObjectCall : public engine::Component {
public:
    // How the open picture behaves: None is exclusive (one in the whole game, through
    // the game manager's OpenImage_Switch), OpenKeep is independent.
    enum class Type : int { None = 0, OpenKeep = 1 };

    engine::Ref<GameManager> gm;
    Type type = Type::None;                          // scene
    engine::Ref<engine::SpriteRenderer> target;      // scene: the close-up view
    engine::Ref<engine::SpriteRenderer> open;        // scene, may be empty
    engine::Ref<Item> item;                          // scene, may be empty
    engine::Ref<engine::GameObject> before;          // scene, may be empty
    engine::Ref<engine::GameObject> after;           // scene, may be empty
    engine::Ref<ObjectCall> enterTheRoom;            // scene, may be empty

    // The tap on the object (bound in the scene to its touch area).
    void Action();
    // Shows the object open, plays the door sound and, moveTime ms later, opens the
    // view behind it.
    engine::Task<> EnterTheRoom_Outo(int moveTime);
    // Shows the open picture the way its type wants: an OpenKeep picture directly,
    // leaving the exclusive one alone; any other as the exclusive open picture.
    void ShowOpen(GameManager& manager);

    // The view's progress key and the base name of its pictures.
    const std::string& targetName() const { return target->gameObject().name(); }

protected:
    void onCreate() override;
    void onDisable() override;
};
