/*
 * Sets up a GameWorld for gimmick tests and keeps direct pointers to its managers in public
 * fields. The constructor and rebuild() both finish by way of addRoom(), which takes those
 * pointers from the world again and makes the room. A test adds its objects, calls play() to
 * activate them, and can then use openView() and give() to bring the game into the state it needs.
 */
#include "tests/support/gimmick_world.h"

#include <gtest/gtest.h>

#include "engine/assets/sprite.h"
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
    : world_({.icons = {"Key", "Coin", "Gem", "Ring"},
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
    world_.files.picture(room + "ChestView_After.png", {0.9f, 0.6f, 0.3f, 1});
    world_.files.picture(room + "Lamp_LightON.png", {1, 1, 0.7f, 1});
    addRoom();
}

void GimmickWorld::rebuild() {
    world_.rebuild();
    addRoom();
    // Has to follow addRoom(), which sets save to the manager of the rebuilt world; before that
    // the field still holds the pointer taken from the previous one.
    save->SaveData_Load();
}

// Room_0 with the chest on its background; the chest's view and open picture are
// hidden until the chest is opened.
void GimmickWorld::addRoom() {
    gm = world_.gm;
    save = world_.save;
    items = world_.items;
    audio = world_.audio;
    game = world_.content;

    const GameWorld::Room room =
        world_.addRoom({.trigger = "Chest", .open = "ChestOpen", .view = "ChestView", .viewDepth = 3});
    chest = room.trigger;
    chestView = room.view;
    views = room.views;
}

GameObject* GimmickWorld::object(const std::string& name, GameObject* parent) { return world_.object(name, parent); }

void GimmickWorld::play() { world_.activate(); }

// A slot counts as empty when it has no sprite, whatever its enabled flag says. With icons in the
// first two of three slots, the third is filled, enabled and selected. A full row records a test
// failure and leaves the slots as they are.
void GimmickWorld::give(const std::string& icon) {
    for (auto& slot : items->inventory) {
        if (slot->sprite()) continue;
        // The sprite carries only a name, with no texture and an empty rectangle, so no picture
        // file is read.
        slot->setSprite(std::make_shared<Sprite>(icon, nullptr, Rect{}));
        slot->setEnabled(true);
        items->Select(*slot.get());
        return;
    }
    ADD_FAILURE() << "no free slot for " << icon;
}

void GimmickWorld::openView() {
    gm->startRoutine(gm->ObjectCall(chest), "ObjectCall");
    // Gives the routine 400 ms of simulated time; the checks below then confirm that input is free
    // again and the manager stands at index 0 of its room tree.
    runner().advance(400);
    EXPECT_FALSE(blocked()) << "the view transition has ended";
    EXPECT_EQ(gm->roomTreeNum, 0);
}

ClipPtr GimmickWorld::clip(const std::string& name, float length, std::vector<AnimationEvent> events) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->events = std::move(events);
    // Sorted here so that callers may list the events in any order.
    c->sortEvents();
    return c;
}
