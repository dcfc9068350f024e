// Scene items and progress views: the item name from the scene object's name, atlas
// substitution, pick-ups (shared names, taken before, taken now, refused), placed
// items (placed before, placed now, refused, which touch area goes off), the three
// kinds of view, and the registration a scene file relies on. Items are built under
// the inactive game content and created when it is activated, as after loading.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/action_list.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "game/game_types.h"
#include "progress/item.h"
#include "progress/view.h"
#include "tests/support/game_world.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// A sprite with a name, no texture and an empty rectangle. The atlas is searched by name, so a
// test can compare pointers to tell whether this placeholder was replaced by the atlas sprite of
// the same name.
SpritePtr placeholder(const std::string& name) { return std::make_shared<Sprite>(name, nullptr, Rect{}); }

// GoogleTest builds this fixture anew for each test, so saves, slots and logs do not carry over.
// The tests build their objects first and then call world.activate(), which creates them. Progress
// that creation must see has to be saved before that call.
struct SceneItemsTest : ::testing::Test {
    // Pictures made by item() are called Lamp and those made by view() Shelf, and both are in the
    // atlas, so substitution succeeds unless a test sets another name. X, Y and Key are the icons
    // the tests hold.
    GameWorld world{
        {.icons = {"X", "Y", "Key"}, .atlas = {"Lamp", "Shelf", "Key"}, .inventory = GameWorld::InventoryRow{}}};

    // The enabled state is set explicitly, because the tests judge items and views by whether it
    // has changed since.
    SpriteRenderer* picture(GameObject& o, const std::string& sprite, bool enabled) {
        auto* sr = o.addComponent<SpriteRenderer>();
        sr->setSprite(placeholder(sprite));
        sr->setEnabled(enabled);
        return sr;
    }
    // Does what a scene file would do: attaches the picture and a touch area, then the item, and
    // fills in its references. The item's name and starting state are not settled here but at
    // activation, so a test may still change fields after this returns.
    template <class T>
    T* item(const std::string& name, bool pictureEnabled = true) {
        GameObject* o = world.object(name);
        SpriteRenderer* sr = picture(*o, "Lamp", pictureEnabled);
        o->addComponent<BoxCollider2D>();
        T* it = o->addComponent<T>();
        it->gm = world.gm;
        it->spriteRenderer = sr;
        return it;
    }
    // Starts with the picture off, so a picture found on later was switched on by the item.
    ItemOut* placed(const std::string& name) { return item<ItemOut>(name, false); }
    // The view's gm is left unset, unlike an item's, because a view is expected to find the
    // manager itself. The picture starts off by default; a test about hiding passes true, as an
    // already hidden picture would prove nothing.
    View* view(const std::string& name, View::Type type, const std::string& key, const std::string& sub = {},
               bool enabled = false) {
        GameObject* o = world.object(name);
        View* v = o->addComponent<View>();
        v->spriteRenderer = picture(*o, "Shelf", enabled);
        v->type = type;
        v->searchSaveName = key;
        v->sub_SearchSaveName = sub;
        return v;
    }
    static bool shown(const View& v) { return v.spriteRenderer->enabled(); }
    // Suits objects from item(), which carry a single collider. The test with several areas on one
    // object keeps its own pointers instead.
    static bool touchable(const Item& it) { return it.gameObject().getComponent<Collider2D>()->enabled(); }
    // Puts the icon in the inventory and then selects the slot showing it. Empty slots have no
    // sprite, hence the null check. Selection runs for every slot with that name, so a test should
    // hold a name once before relying on which slot is selected.
    void select(const std::string& icon) {
        world.hold(icon);
        for (Image* slot : world.slots)
            if (slot->sprite() && slot->sprite()->name() == icon) world.items->Select(*slot);
    }
};

}  // namespace

TEST_F(SceneItemsTest, ItemNameDropsAFourCharacterPrefix) {
    struct Case {
        const char* object;
        const char* itemName;
        bool warns;
    };
    // "Get_Key" loses "Get_" and leaves "Key". "Out_" is exactly four characters, so it gives an
    // empty name without a warning, while "Ab" is too short and gives an empty name with one. The
    // four Japanese characters take twelve bytes in UTF-8, so cutting four bytes would split the
    // second of them.
    const Case cases[] = {
        {"Get_Key", "Key", false},
        {"アイテムKey", "Key", false},  // characters, not bytes
        {"Out_", "", false},
        {"Ab", "", true},
    };
    // Kept in the order of cases, so that index i below pairs an item with its expectation.
    std::vector<ItemGet*> made;
    for (const Case& c : cases) made.push_back(item<ItemGet>(c.object));
    world.activate();
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(cases[i].object);
        EXPECT_EQ(made[i]->itemName, cases[i].itemName);
        // The object's name is part of the text searched for, so a warning about another object in
        // the table cannot satisfy this check.
        EXPECT_EQ(world.logs->contains(std::string("scene item \"") + cases[i].object + "\" is named with fewer"),
                  cases[i].warns);
    }

    // Without an item name nothing is taken.
    EXPECT_EQ(made[3]->itemName, "");
    // Index 3 is the "Ab" item; reordering cases would break this part.
    made[3]->Get();
    EXPECT_TRUE(made[3]->gameObject().activeSelf());
    EXPECT_TRUE(world.save->player.itemGet.empty());
}

TEST_F(SceneItemsTest, AtlasSubstitutionTakesThePictureTheTypeNames) {
    struct Case {
        Item::Type type;
        bool imageSubstituted;
    };
    // Image swaps the UI picture; the other two types swap the sprite renderer's.
    const Case cases[] = {{Item::Type::none, false}, {Item::Type::Image, true}, {Item::Type::SpriteRender, false}};
    std::vector<ItemGet*> made;
    for (const Case& c : cases) {
        ItemGet* it = item<ItemGet>("Get_" + std::to_string(made.size()));
        it->type = c.type;
        // The UI picture is called Key and the renderer's Lamp, so the two lookups cannot be
        // confused.
        GameObject* ui = world.object("Icon", &it->gameObject());
        it->image = ui->addComponent<Image>();
        it->image->setSprite(placeholder("Key"));
        made.push_back(it);
    }
    // The type is left at its default here, and it is the renderer's picture that is looked up and
    // lost.
    ItemGet* unknown = item<ItemGet>("Get_Unknown");
    unknown->spriteRenderer->setSprite(placeholder("NotInAtlas"));
    world.activate();

    // The pointer comparisons below need the atlas to return the same sprite object each time a
    // name is asked for.
    const SpritePtr lamp = world.gm->SpriteAtlasLoad("Lamp");
    const SpritePtr key = world.gm->SpriteAtlasLoad("Key");
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].type));
        EXPECT_EQ(made[i]->image->sprite() == key, cases[i].imageSubstituted);
        EXPECT_EQ(made[i]->spriteRenderer->sprite() == lamp, !cases[i].imageSubstituted);
        // True for every case, since the placeholder and the atlas sprite share the name. It shows
        // that the renderer still has a picture, while the line above shows which one.
        EXPECT_EQ(made[i]->spriteRenderer->sprite()->name(), "Lamp") << "the other picture keeps the scene's sprite";
    }
    EXPECT_EQ(unknown->spriteRenderer->sprite(), nullptr) << "a name the atlas lacks shows an empty picture";
    EXPECT_TRUE(world.logs->contains("the game atlas has no sprite NotInAtlas"));
}

TEST_F(SceneItemsTest, SharedPickUpIsRecordedUnderItsOwnNameAndHidesItsViews) {
    // Two names are in play: "X1", cut from the object's name, marks this pick-up as taken, and
    // the shared "X" chooses the inventory icon. Several pick-ups can thus give the same icon and
    // still be remembered separately.
    ItemGet* pick = item<ItemGet>("Get_X1");
    pick->itemShare = true;
    pick->itemShareName = "X";
    // The step is never cleared and both pictures start on, so the views have no reason of their
    // own to change, and hiding them is the pick-up's doing.
    View* a = view("ViewA", View::Type::GameClear, "Step", {}, true);
    View* b = view("ViewB", View::Type::GameClear, "Step", {}, true);
    pick->view = {a, b};
    world.activate();
    // Without this, the later check that the object is gone could pass because it was never there.
    ASSERT_TRUE(pick->gameObject().activeSelf());

    pick->Get();
    // The checks describe the state after this advance, not necessarily the moment Get returns.
    world.runner->advance(50);
    EXPECT_EQ(pick->itemName, "X1");
    EXPECT_EQ(world.save->player.itemGet, Strings{"X1"});
    EXPECT_EQ(world.save->player.inventory, Strings{"X"});
    EXPECT_EQ(world.slotName(0), "X");
    EXPECT_FALSE(pick->gameObject().activeSelf());
    EXPECT_FALSE(shown(*a));
    EXPECT_FALSE(shown(*b));
}

TEST_F(SceneItemsTest, PickUpTakenBeforeIsGoneFromCreationAndRefusalLeavesItInPlace) {
    // Saved before activation, because an item compares itself with the saved progress when it is
    // created.
    world.save->Save_ItemGet("Key", std::nullopt);
    ItemGet* taken = item<ItemGet>("Get_Key");
    View* takenView = view("ViewTaken", View::Type::GameClear, "Nothing", {}, true);
    taken->view = {takenView};
    ItemGet* lying = item<ItemGet>("Get_Y");
    View* lyingView = view("ViewLying", View::Type::GameClear, "Nothing", {}, true);
    lying->view = {lyingView};
    world.activate();

    EXPECT_FALSE(taken->gameObject().activeSelf());
    EXPECT_TRUE(shown(*takenView)) << "its views decide for themselves";
    EXPECT_TRUE(lying->gameObject().activeSelf());

    // Three icons leave no free slot. Holding them adds nothing to the list of taken items, so
    // that list should still contain just "Key" at the end.
    for (const char* name : {"X", "X", "X"}) world.hold(name);
    // A refused pick-up must change nothing: if it were recorded or hidden before a slot was
    // found, the player would lose the item.
    lying->Get();
    EXPECT_TRUE(world.logs->contains("インベントリに空きが無い"));
    EXPECT_TRUE(lying->gameObject().activeSelf());
    EXPECT_TRUE(shown(*lyingView));
    EXPECT_EQ(world.save->player.itemGet, Strings{"Key"});
}

TEST_F(SceneItemsTest, PlacedItemShowsItselfByProgressButLeavesItsViewsAlone) {
    // The item is recorded as both taken and used; being used is what makes "Out_Key" appear
    // placed at creation.
    world.save->Save_ItemGet("Key", std::nullopt);
    world.save->Save_ItemUse("Key", "", "", "");
    ItemOut* before = placed("Out_Key");
    View* beforeView = view("ViewBefore", View::Type::GameClear, "Nothing");
    before->view = {beforeView};
    ItemOut* notYet = placed("Out_Y");
    world.activate();

    EXPECT_TRUE(before->spriteRenderer->enabled());
    EXPECT_FALSE(touchable(*before));
    EXPECT_FALSE(shown(*beforeView)) << "not switched on by the item at creation";
    EXPECT_TRUE(before->ItemOut_Check());

    EXPECT_FALSE(notYet->spriteRenderer->enabled());
    EXPECT_TRUE(touchable(*notYet));
    EXPECT_FALSE(notYet->ItemOut_Check());
    // Checked again because ItemOut_Check has now been called, and asking about an unplaced item
    // must not show it.
    EXPECT_FALSE(notYet->spriteRenderer->enabled());
}

TEST_F(SceneItemsTest, OutPlacesOnlyTheRightItem) {
    // Placing needs the shared icon "X", but the message and the saved use both carry the item's
    // own name "X1".
    ItemOut* out = placed("Out_X1");
    out->itemShare = true;
    out->itemShareName = "X";
    View* v = view("ViewOut", View::Type::GameClear, "Nothing");
    out->view = {v};
    world.activate();

    // Y is held first and takes slot 0, so X later lands in slot 1. The wrong item leaves the
    // picture, touch area and view as they were, so the player can try again.
    select("Y");
    EXPECT_FALSE(out->Out());
    EXPECT_TRUE(world.logs->contains("アイテム　X1　が必要"));
    EXPECT_FALSE(out->spriteRenderer->enabled());
    EXPECT_TRUE(touchable(*out));
    EXPECT_FALSE(shown(*v));

    select("X");
    EXPECT_TRUE(out->Out());
    EXPECT_EQ(world.save->player.itemUse, Strings{"X1"});
    EXPECT_TRUE(out->spriteRenderer->enabled());
    EXPECT_FALSE(touchable(*out));
    EXPECT_TRUE(shown(*v));
    EXPECT_EQ(world.slotName(1), "") << "the X slot was emptied";
    EXPECT_EQ(world.slotName(0), "Y");
}

TEST_F(SceneItemsTest, DeveloperSwitchPlacesWithNothingSelected) {
    ItemOut* out = placed("Out_Key");
    world.activate();
    // No icon is held or selected, so the placement below succeeds because of this switch alone.
    world.items->Debug_ItemAll();
    EXPECT_TRUE(out->Out());
    EXPECT_TRUE(out->spriteRenderer->enabled());
    EXPECT_EQ(world.save->player.itemUse, Strings{"Key"});
}

TEST_F(SceneItemsTest, ColliderTypeChoosesTheTouchAreaSwitchedOff) {
    enum Shape { Box, Polygon };
    struct Case {
        const char* name;
        Item::ColliderType colliderType;
        std::vector<Shape> areas;  // in attachment order
        std::vector<bool> enabledAfter;
    };
    // With none, the area attached first goes off, whatever its shape. Polygon finds the polygon
    // even behind a box. The value 7 matches neither, so both areas stay on.
    const std::vector<Case> cases = {
        {"none, box", Item::ColliderType::none, {Box}, {false}},
        {"none, polygon first", Item::ColliderType::none, {Polygon, Box}, {false, true}},
        {"Polygon", Item::ColliderType::Polygon, {Box, Polygon}, {true, false}},
        {"other value", static_cast<Item::ColliderType>(7), {Box, Polygon}, {true, true}},
    };
    // All four objects are called "Out_Key", so this single record makes each of them placed at
    // creation.
    world.save->Save_ItemUse("Key", "", "", "");
    std::vector<std::vector<Collider2D*>> areas;
    // Built by hand, because item() would attach a box of its own and upset the order under test.
    for (const Case& c : cases) {
        GameObject* o = world.object("Out_Key");
        std::vector<Collider2D*> made;
        for (Shape s : c.areas)
            made.push_back(s == Box ? static_cast<Collider2D*>(o->addComponent<BoxCollider2D>())
                                    : o->addComponent<PolygonCollider2D>());
        auto* it = o->addComponent<ItemOut>();
        it->gm = world.gm;
        it->spriteRenderer = picture(*o, "Lamp", false);
        it->colliderType = c.colliderType;
        areas.push_back(made);
    }
    world.activate();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (std::size_t k = 0; k < areas[i].size(); ++k)
            EXPECT_EQ(areas[i][k]->enabled(), cases[i].enabledAfter[k]) << "area " << k;
    }
}

TEST_F(SceneItemsTest, ViewsShowThemselvesByTheirTest) {
    // The whole table rests on these records: Coin is taken and used, Box is cleared, and Ring and
    // Lid are absent.
    world.save->Save_ItemGet("Coin", std::nullopt);
    world.save->Save_ItemUse("Coin", "", "", "");
    world.save->Save_Clear("Box");
    struct Case {
        const char* name;
        View::Type type;
        const char* key;
        const char* sub;
        bool shownAfter;
    };
    // GetItem needs two things at once: its sub step cleared and its key not yet taken. With Box
    // cleared, Ring is shown but Coin is not, and with Lid uncleared even Ring stays hidden.
    const std::vector<Case> cases = {
        {"OutItem used", View::Type::OutItem, "Coin", "", true},
        {"OutItem not used", View::Type::OutItem, "Ring", "", false},
        {"GetItem uncovered", View::Type::GetItem, "Ring", "Box", true},
        {"GetItem taken, step still cleared", View::Type::GetItem, "Coin", "Box", false},
        {"GetItem step not cleared", View::Type::GetItem, "Ring", "Lid", false},
        {"GameClear cleared", View::Type::GameClear, "Box", "", true},
        {"GameClear not cleared", View::Type::GameClear, "Lid", "", false},
    };
    std::vector<View*> made;
    for (const Case& c : cases) made.push_back(view(c.name, c.type, c.key, c.sub));
    // Its step is not cleared, so its test fails; the picture is on solely because the scene had
    // it on.
    View* keptOn = view("enabled in the scene", View::Type::GameClear, "Lid", {}, true);
    world.activate();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(shown(*made[i]), cases[i].shownAfter);
        EXPECT_EQ(made[i]->gm.get(), world.gm) << "found by its tag";
        EXPECT_EQ(made[i]->spriteRenderer->sprite(), world.gm->SpriteAtlasLoad("Shelf"));
    }
    EXPECT_TRUE(shown(*keptOn)) << "a view never hides itself at creation";
    keptOn->ViewOFF();
    EXPECT_FALSE(shown(*keptOn));
    keptOn->ViewON();
    EXPECT_TRUE(shown(*keptOn));
}

TEST_F(SceneItemsTest, SceneFileSetsItemFieldsByNameAndBindsTheSlotTap) {
    // The loader finds component types, fields and methods by the names registered here, so this
    // must come before loading.
    registerGameTypes(world.engine().types());
    // References are written as object names and enum values as their names. "Shelf" appears as a
    // sprite renderer, a view and a call target, so the component meant depends on the field or
    // method using it.
    const Json doc = Json::parse(R"({
      "name": "Items",
      "objects": [
        {"name": "Inventory", "components": [{"type": "ItemManager"}]},
        {"name": "Shelf", "components": [
          {"type": "SpriteRenderer"},
          {"type": "View", "fields": {"spriteRenderer": "Shelf", "type": "GetItem",
                                      "searchSaveName": "Key", "sub_SearchSaveName": "Box"}}]},
        {"name": "Out_Key", "components": [
          {"type": "SpriteRenderer"}, {"type": "PolygonCollider2D"},
          {"type": "ItemOut", "fields": {"spriteRenderer": "Out_Key", "itemShare": true, "itemShareName": "Key",
                                         "type": "SpriteRender", "colliderType": "Polygon", "view": ["Shelf"]}}]},
        {"name": "Get_Key", "components": [{"type": "ItemGet", "fields": {"type": "Image"}}]},
        {"name": "Slot", "components": [
          {"type": "Button", "fields": {"onClick": [{"target": "Inventory", "method": "ItemSelect", "arg": 2},
                                                    {"target": "Get_Key", "method": "Get"},
                                                    {"target": "Out_Key", "method": "Out"},
                                                    {"target": "Shelf", "method": "ViewON"}]}}]}
      ]
    })");
    std::string error;
    // The returned scene owns all the objects, so the pointers taken below are valid only while it
    // lives.
    std::unique_ptr<Scene> scene = loadSceneJson(world.engine(), doc, "items", error);
    ASSERT_TRUE(scene) << error;

    auto* out = scene->find("Out_Key")->getComponent<ItemOut>();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->itemShare);
    EXPECT_EQ(out->itemShareName, "Key");
    EXPECT_EQ(out->type, Item::Type::SpriteRender);
    EXPECT_EQ(out->colliderType, Item::ColliderType::Polygon);
    ASSERT_EQ(out->view.size(), 1u);
    View* shelf = scene->find("Shelf")->getComponent<View>();
    EXPECT_EQ(out->view[0].get(), shelf);
    EXPECT_EQ(shelf->type, View::Type::GetItem);
    EXPECT_EQ(shelf->sub_SearchSaveName, "Box");
    EXPECT_EQ(scene->find("Get_Key")->getComponent<ItemGet>()->type, Item::Type::Image);

    // The four calls go to four different component types, so a full list shows that a method of
    // each was found. The number 2 must arrive as an integer argument.
    const ActionList& click = scene->find("Slot")->getComponent<Button>()->onClick;
    ASSERT_EQ(click.size(), 4u);
    EXPECT_EQ(click.calls()[0].method->arg, ArgKind::Int);
    EXPECT_EQ(click.calls()[0].arg, CallArg{2});
}
