// The inventory's slot operations: which slot an item goes into, the selection and
// the item panel after an add, the input block while the icon loads (also when it
// fails), the restore at "Continue", and the panel and developer-switch log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_world.h"

using namespace engine;

namespace {

// Builds a sprite straight from its name, with a null second argument and an empty rectangle, so
// the asset loader takes no part and a test can fill slots without waiting for a load.
SpritePtr named(const std::string& name) { return std::make_shared<Sprite>(name, nullptr, Rect{}); }

// One world per test with three slots, in which only the icons "Key" and "Coin" can load. The raw
// pointers and the slots reference are shortcuts into `game` and are initialised from it, so
// `game` has to stay the first member.
struct ItemManagerTest : ::testing::Test {
    // Slots at different heights, so that the select line's place shows which it is on.
    GameWorld game{{.icons = {"Key", "Coin"}, .inventory = GameWorld::InventoryRow{{{-200, 10}, {0, 20}, {200, 30}}}}};
    HeadlessRunner* runner = game.runner.get();
    LogCapture* logs = game.logs.get();
    GameManager* gm = game.gm;
    ItemManager* items = game.items;
    std::vector<Image*>& slots = game.slots;

    static Vec2 anchored(Component& c) { return c.gameObject().getComponent<RectTransform>()->anchoredPosition(); }

    // Only starts the routine. With a load latency set, the icon is still missing when this
    // returns, and the test has to advance the runner before it looks for the result.
    void add(const std::string& name) { items->startRoutine(items->AddToInventory(name)); }
    std::string slotName(int i) const { return game.slotName(i); }
};

}  // namespace

TEST_F(ItemManagerTest, AddFillsTheFirstEmptySlotSelectsItAndShowsIt) {
    // These direct adds finish at once and select nothing, which is why the test calls Select
    // itself further down.
    items->AddToInventory_Start(named("Pen"));
    items->AddToInventory_Start(named("Cup"));
    items->AddToInventory_Start(named("Map"));
    // Slot 1 freed (as a use does), slot 0 selected, the panel hidden.
    slots[1]->setSprite(nullptr);
    slots[1]->setEnabled(false);
    items->Select(*slots[0]);
    ASSERT_TRUE(items->InventorySpaceCheck());
    ASSERT_FALSE(items->itemPanel->activeSelf());

    // The load takes 100 ms. The first look comes after 50 ms, halfway through, and the second
    // after 150 ms, when the icon has arrived.
    runner->engine().assets().setLatency(millis(100));
    add("Key");
    EXPECT_TRUE(gm->blockPanel->enabled()) << "blocked at once, while the icon loads";
    runner->advance(50);
    EXPECT_TRUE(gm->blockPanel->enabled());
    EXPECT_EQ(slotName(1), "");
    runner->advance(100);

    EXPECT_FALSE(gm->blockPanel->enabled());
    EXPECT_EQ(slotName(0), "Pen");
    EXPECT_EQ(slotName(1), "Key");
    EXPECT_EQ(slotName(2), "Map");
    EXPECT_TRUE(slots[1]->enabled());
    EXPECT_FALSE(items->InventorySpaceCheck());

    EXPECT_EQ(items->selectItem.get(), slots[1]);
    EXPECT_TRUE(items->selectLine->enabled());
    // The line is moved under the slot's parent object itself, not just drawn at its place, so
    // parent and position are both checked.
    EXPECT_EQ(items->selectLine->gameObject().parent(), &slots[1]->gameObject());
    EXPECT_EQ(anchored(*items->selectLine), anchored(*slots[1]));
    // The literal is the place the fixture gives slot 1. It keeps the comparison above from
    // passing when line and slot are both in a wrong place.
    EXPECT_EQ(anchored(*items->selectLine), (Vec2{0, 20}));

    EXPECT_TRUE(items->itemPanel->activeSelf());
    // Compares the sprites themselves, not their names: the panel has to show the very object the
    // slot holds.
    EXPECT_EQ(items->itemPanel_Image->sprite(), slots[1]->sprite());
}

TEST_F(ItemManagerTest, IconThatCannotLoadLeavesNoBlockAndNoItem) {
    // With 30 ms of latency the block can be seen while the load is pending, and the 100 ms
    // advance below is well past the failure.
    runner->engine().assets().setLatency(millis(30));
    // "Missing" is not among the world's icons. "../Key" ends in the name of one that is, but must
    // not reach it through the path.
    for (const char* name : {"Missing", "../Key"}) {
        SCOPED_TRACE(name);
        // Each pass has to produce its own warning and error, so the lines of the pass before must
        // not count.
        logs->clear();
        add(name);
        EXPECT_TRUE(gm->blockPanel->enabled());
        runner->advance(100);
        EXPECT_FALSE(gm->blockPanel->enabled());
        EXPECT_FALSE(logs->texts(LogLevel::Warning).empty()) << "the loader says why";
        EXPECT_FALSE(logs->texts(LogLevel::Error).empty()) << "the inventory says what was not shown";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(slots[i]->sprite(), nullptr);
            EXPECT_FALSE(slots[i]->enabled());
        }
        EXPECT_FALSE(items->selectItem);
        EXPECT_FALSE(items->selectLine->enabled());
        EXPECT_FALSE(items->itemPanel->activeSelf());
    }
    // The next good icon still goes into slot 0.
    add("Coin");
    runner->advance(100);
    EXPECT_EQ(slotName(0), "Coin");
}

TEST_F(ItemManagerTest, RestoreFillsSlotsInOrderAndSelectsNothing) {
    // A name whose icon did not load, and more names than slots.
    for (SpritePtr s : {named("A"), SpritePtr(), named("B"), named("C"), named("D")}) items->AddToInventory_Start(s);
    // Five entries meet three slots: A takes slot 0, the null sprite takes none, B and C take
    // slots 1 and 2, and D finds no room. The null and D give one warning each, hence the two
    // expected below.
    EXPECT_EQ(slotName(0), "A");
    EXPECT_EQ(slotName(1), "B");
    EXPECT_EQ(slotName(2), "C");
    for (Image* slot : slots) EXPECT_TRUE(slot->enabled());
    EXPECT_FALSE(items->InventorySpaceCheck());
    EXPECT_FALSE(items->selectItem);
    EXPECT_FALSE(items->selectLine->enabled());
    EXPECT_FALSE(items->itemPanel->activeSelf());
    EXPECT_FALSE(gm->blockPanel->enabled());
    // Shows that the block was never switched on during the restore, which its final state alone
    // would not tell.
    EXPECT_EQ(logs->count("Block : True"), 0);
    EXPECT_EQ(logs->texts(LogLevel::Warning).size(), 2u) << "the missing icon and the extra name";
}

TEST_F(ItemManagerTest, PanelAndDeveloperSwitchLogLines) {
    // Logged when the requested state is the one the panel already has. The panel starts hidden,
    // so hiding it gives the first line, showing it gives none, and showing it again gives the
    // second.
    const std::string unchanged = "Item Panel : 変更はありません";
    items->ItemPanel(false);
    EXPECT_EQ(logs->count(unchanged), 1);
    EXPECT_FALSE(items->itemPanel->activeSelf());
    items->ItemPanel(true);
    EXPECT_TRUE(items->itemPanel->activeSelf());
    EXPECT_EQ(logs->count(unchanged), 1);
    items->ItemPanel(true);
    EXPECT_EQ(logs->count(unchanged), 2);

    logs->clear();
    items->Debug_ItemAll();
    EXPECT_TRUE(items->debug_ItemAll);
    items->Debug_ItemAll();
    EXPECT_FALSE(items->debug_ItemAll);
    // Compares the complete log since the clear, so an extra line from either toggle would fail
    // too.
    EXPECT_EQ(logs->texts(), (std::vector<std::string>{"ItemALL : True", "ItemALL : False"}));
}
