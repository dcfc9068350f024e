#include "tests/support/gimmick_world.h"

#include <gtest/gtest.h>

#include "engine/assets/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_types.h"
#include "game/object_call.h"
#include "puzzles/gimmick_types.h"

using namespace engine;

const std::vector<std::string>& GimmickWorld::atlasNames() {
    static const std::vector<std::string> names = {"Vase",  "Petal",     "Box",    "BoxLid", "Face",  "HandH",
                                                   "HandM", "ChestLid",  "Lid_0",  "Lid_1",  "Frame", "Glow",
                                                   "Chain_0", "Chain_1", "Smoke_0", "Wing_0", "Wing_1", "Wing_2"};
    return names;
}

GimmickWorld::GimmickWorld()
    : mini_({.icons = {"Key", "Coin", "Gem", "Ring"},
             .atlas = atlasNames(),
             .atlasSpriteSize = 32.0f,
             .inventory = GameWorld::InventoryRow{},
             .clipSeconds = 0.1f,
             .viewTransition = true,
             .prepare =
                 [](Engine& e) {
                     registerGameTypes(e.types());
                     registerGimmickTypes(e.types());
                 }}) {
    const std::string room = "Assets/Game1/Sprites/Room/";
    mini_.files.picture(room + "ChestView_After.png", {0.9f, 0.6f, 0.3f, 1});
    mini_.files.picture(room + "Lamp_LightON.png", {1, 1, 0.7f, 1});
    addRoom();
}

void GimmickWorld::rebuild() {
    mini_.rebuild();
    addRoom();
    save->SaveData_Load();
}

// Room_0 with the chest on its background; the chest's view and open picture are
// hidden until the chest is opened.
void GimmickWorld::addRoom() {
    gm = mini_.gm;
    save = mini_.save;
    items = mini_.items;
    audio = mini_.audio;
    game = mini_.content;

    GameObject* room = object("Room_0");
    GameObject* background = object("Background", room);
    gm->rooms_Image.push_back(background->addComponent<SpriteRenderer>());
    gm->rooms_Tree.resize(3);
    chest = object("Chest", background)->addComponent<ObjectCall>();
    views = object("Views", room);
    GameObject* view = object("ChestView", views);
    view->setActive(false);
    chestView = view->addComponent<SpriteRenderer>();
    chest->target = chestView;
    GameObject* open = object("ChestOpen", background);
    open->setActive(false);
    chest->open = open->addComponent<SpriteRenderer>();
}

GameObject* GimmickWorld::object(const std::string& name, GameObject* parent) { return mini_.object(name, parent); }

void GimmickWorld::play() { mini_.activate(); }

void GimmickWorld::give(const std::string& icon) {
    for (auto& slot : items->inventory) {
        if (slot->sprite()) continue;
        slot->setSprite(std::make_shared<Sprite>(icon, nullptr, Rect{}));
        slot->setEnabled(true);
        items->Select(*slot.get());
        return;
    }
    ADD_FAILURE() << "no free slot for " << icon;
}

void GimmickWorld::openView() {
    gm->startRoutine(gm->ObjectCall(chest), "ObjectCall");
    runner().advance(400);
    EXPECT_FALSE(blocked()) << "the view transition has ended";
    EXPECT_EQ(gm->roomTreeNum, 0);
}

ClipPtr GimmickWorld::clip(const std::string& name, float length, std::vector<AnimationEvent> events) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->events = std::move(events);
    c->sortEvents();
    return c;
}
