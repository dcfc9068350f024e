// The inventory's item operations: selecting and combining by tapping slots, using the
// selected item (shared names, the developer switch), taking items (full inventory,
// an item already recorded) and the automatic removal after a solved puzzle. Checked
// against the slots, the item panel, the input block, the sounds and the save store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/clock.h"
#include "tests/support/game_world.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// The clip name an Enter sound is expected to leave in the list that played() returns.
const std::string kEnter = GameWorld::clip(SE::Enter);

// Effect clips played since the last look, after one frame that sends them out.
Strings played(GameWorld& game) {
    // Sounds go out with a frame, so one has to run before the list is taken. Taking it empties
    // it, which is why tests also call played() just to drop sounds from their setup.
    game.runner->frames(1);
    return game.takeOneShots();
}

// One world per test with the default row of three slots. Only the five listed icons can load, so
// a name such as "Missing" stands for a failed load. The combination table starts without a row
// for X and Y, and tests that need one set it themselves.
struct ItemUseTest : ::testing::Test {
    GameWorld world{{.icons = {"X", "Y", "Z", "A", "C"}, .inventory = GameWorld::InventoryRow{}}};
    ItemManager& items = *world.items;

    void tap(int i) {
        // Runs the tap routine and then gives it 100 ms, enough for an icon load at the world's
        // default latency. Tests that look at the state during a load start the routine themselves
        // instead.
        items.startRoutine(items.ItemSelect(i));
        world.runner->advance(100);
    }
    // Compares the slot object, not the item name, because two slots can hold the same name.
    bool selected(int i) const { return items.selectItem.get() == world.slots[static_cast<std::size_t>(i)]; }
    bool panelShown() const { return items.itemPanel->activeSelf(); }
    bool blocked() const { return world.gm->blockPanel->enabled(); }
};

}  // namespace

TEST_F(ItemUseTest, TapsSelectAndOpenThePanelWithoutCombining) {
    // hold() fills a slot without recording anything in the save store. The lists in
    // `save->player` therefore show only what the operation under test has written.
    world.hold("X");
    world.hold("Y");
    items.Select(*world.slots[0]);

    // Panel hidden: a tap on another slot only moves the selection.
    tap(1);
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(world.panelName(), "Y") << "ready for the next time the panel opens";
    EXPECT_EQ(world.logs->count("アイテム選択"), 1);

    // A tap on the selected slot opens the panel; a second one only logs.
    tap(1);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(world.panelName(), "Y");
    // The first tap really changed the panel from hidden to shown, so the no-change line must not
    // be there yet. The next tap asks for the state it already has and logs it once.
    EXPECT_EQ(world.logs->count("Item Panel : 変更はありません"), 0);
    tap(1);
    EXPECT_EQ(world.logs->count("Item Panel : 変更はありません"), 1);

    // Panel shown, no row for the pair: the tapped slot is selected and shown.
    tap(0);
    EXPECT_TRUE(selected(0));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(world.panelName(), "X");
    EXPECT_EQ(world.slotName(0), "X");
    EXPECT_EQ(world.slotName(1), "Y");
    EXPECT_FALSE(blocked());
    // With no matching row, the tap must neither use up an item in the store nor play the
    // combination sound.
    EXPECT_TRUE(world.save->player.itemUse.empty());
    EXPECT_TRUE(played(world).empty());
}

TEST_F(ItemUseTest, CombinationFindsItsRowInEitherOrder) {
    // X is always selected and Y always tapped; only the order inside the table row changes. Each
    // pass builds its own world, since a combination alters the slots, the log and the save store.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "row (Y, X, Z)" : "row (X, Y, Z)");
        GameWorld w{{.icons = {"X", "Y", "Z"}, .inventory = GameWorld::InventoryRow{}}};
        ItemManager& im = *w.items;
        im.itemMatching = {reversed ? ItemManager::ItemMatchingList("Y", "X", "Z")
                                    : ItemManager::ItemMatchingList("X", "Y", "Z")};
        w.hold("X");
        w.hold("Y");
        // Keeps both sprites alive past the combination, so that released() can still be asked
        // after the slots have let go of them.
        const SpritePtr x = w.slots[0]->sprite();
        const SpritePtr y = w.slots[1]->sprite();
        im.Select(*w.slots[0]);
        im.ItemPanel(true);
        // Drops whatever the setup has played, so that the check below sees the combination's
        // sound alone.
        played(w);
        // The result needs 100 ms to load: after 50 ms the block must still be on, after 150 ms it
        // must be gone.
        w.engine().assets().setLatency(millis(100));

        im.startRoutine(im.ItemSelect(1));
        EXPECT_TRUE(w.gm->blockPanel->enabled()) << "held while the result's icon loads";
        w.runner->advance(50);
        EXPECT_TRUE(w.gm->blockPanel->enabled());
        w.runner->advance(100);

        EXPECT_FALSE(w.gm->blockPanel->enabled());
        // The result goes into the slot that was selected, and the tapped slot is the one emptied.
        EXPECT_EQ(w.slotName(0), "Z");
        EXPECT_EQ(im.selectItem.get(), w.slots[0]) << "the result stays selected";
        EXPECT_EQ(w.slotName(1), "");
        EXPECT_FALSE(w.slots[1]->enabled());
        EXPECT_EQ(w.panelName(), "Z");
        EXPECT_TRUE(im.itemPanel->activeSelf());
        EXPECT_EQ(played(w), Strings{kEnter});
        EXPECT_EQ(w.logs->count("アイテム合成"), 1);
        EXPECT_EQ(w.logs->count("アイテム選択"), 0);
        // Stays X, Y for the row (Y, X, Z) too: the order comes from selection and tap, not from
        // the table.
        EXPECT_EQ(w.save->player.itemUse, (Strings{"X", "Y"})) << "the selected item first";
        EXPECT_EQ(w.save->player.itemGet, Strings{"Z"});
        EXPECT_EQ(w.save->player.inventory, Strings{"Z"});
        // Unlike ItemUse, which gives back the icon of the slot it empties, a combination leaves
        // the icons of both ingredients loaded.
        EXPECT_FALSE(x->released());
        EXPECT_FALSE(y->released());
    }
}

TEST_F(ItemUseTest, CombinationWhoseIconCannotLoadReleasesTheBlock) {
    // The row is valid but its result has no icon, so the pair matches and the failure comes only
    // with the load.
    items.itemMatching = {{"X", "Y", "Missing"}};
    world.hold("X");
    world.hold("Y");
    items.Select(*world.slots[0]);
    items.ItemPanel(true);

    tap(1);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(world.logs->texts(LogLevel::Error).empty());
    EXPECT_EQ(world.slotName(0), "X");
    EXPECT_EQ(world.slotName(1), "Y");
    EXPECT_TRUE(selected(1)) << "as with no combination";
    // The store writes the combination before the icon is loaded, and the failed load does not
    // undo it. Slots and saved lists therefore differ here: X and Y are still shown while
    // "Missing" is recorded as got.
    EXPECT_EQ(world.save->player.itemGet, Strings{"Missing"}) << "what the store recorded stays recorded";
}

TEST_F(ItemUseTest, TapsWithNothingToActOnAreIgnored) {
    world.hold("X");
    world.hold("Y");
    items.ItemPanel(true);  // open, nothing selected (as after a use)

    // -1 and 3 lie outside the three slots; 2 is a real slot, but an empty one.
    for (int i : {-1, 3, 2}) {
        SCOPED_TRACE(i);
        world.logs->clear();
        tap(i);
        EXPECT_FALSE(items.selectItem);
        EXPECT_FALSE(items.selectLine->enabled());
        EXPECT_FALSE(world.logs->lines().empty()) << "the ignored tap is logged";
        EXPECT_FALSE(blocked());
    }

    // Another slot with the panel shown and nothing selected: no combination, a selection.
    items.itemMatching = {{"X", "Y", "Z"}};
    tap(1);
    // The row for X and Y exists and X is in slot 0, but without a selected item there is no pair
    // to look up, so the tap is a plain selection.
    EXPECT_TRUE(selected(1));
    EXPECT_EQ(world.panelName(), "Y");
    EXPECT_TRUE(world.save->player.itemUse.empty());
    EXPECT_EQ(world.logs->count("Block : True"), 0);
}

TEST_F(ItemUseTest, UseNeedsTheRightSelectedItemAndEmptiesItsSlot) {
    world.hold("X");
    world.hold("Y");
    // Held here so that its release can be checked once the slot no longer refers to it.
    const SpritePtr x = world.slots[0]->sprite();
    items.ItemPanel(true);

    // Shared item: the inventory name X is wanted, the item name X1 is recorded.
    EXPECT_FALSE(items.ItemUse("X1", "X", std::nullopt, std::nullopt)) << "nothing selected";
    items.Select(*world.slots[1]);
    EXPECT_FALSE(items.ItemUse("X1", "X", std::nullopt, std::nullopt)) << "Y selected";
    // With no inventory name given, the item name itself is the one wanted; it is X, while Y is
    // selected.
    EXPECT_FALSE(items.ItemUse("X", std::nullopt, std::nullopt, std::nullopt));
    // One line for the call with nothing selected and one for the call with Y selected. The
    // message names the item, X1, not the inventory name X that is compared with the slot.
    EXPECT_EQ(world.logs->count("アイテム　X1　が必要"), 2);
    EXPECT_EQ(world.logs->count("アイテム　X　が必要"), 1);
    EXPECT_TRUE(selected(1)) << "a refusal keeps the selection";
    EXPECT_TRUE(world.save->player.itemUse.empty());

    items.Select(*world.slots[0]);
    // hold() put X only into the slot. This puts it into the saved inventory as well, so that the
    // use has a name to take out there.
    world.save->Save_ItemGet("X1", "X");
    // Four effects in one call: X1 is recorded as used, X leaves the saved inventory, W enters it
    // and "Door" is marked clear.
    EXPECT_TRUE(items.ItemUse("X1", "X", "W", "Door"));
    EXPECT_EQ(world.save->player.itemUse, Strings{"X1"});
    EXPECT_EQ(world.save->player.inventory, Strings{"W"}) << "W in, X out";
    EXPECT_EQ(world.save->player.clear, Strings{"Door"});
    EXPECT_EQ(world.slotName(0), "");
    EXPECT_FALSE(world.slots[0]->enabled());
    // Slot 0 was the only one showing this icon, so emptying it gives the icon back.
    EXPECT_TRUE(x->released());
    EXPECT_FALSE(items.selectItem);
    EXPECT_FALSE(items.selectLine->enabled());
    EXPECT_TRUE(panelShown()) << "a use leaves the panel as it was";
    EXPECT_EQ(world.slotName(1), "Y");
    EXPECT_EQ(world.slotName(2), "") << "the recorded get reaches the slots only through ItemGet";
}

TEST_F(ItemUseTest, DeveloperSwitchLetsEveryUseSucceedWithoutTouchingSlots) {
    world.hold("X");
    // "Key" is recorded in the store but stands in no slot, so only the developer switch can make
    // the use succeed.
    world.save->Save_ItemGet("Key", std::nullopt);
    items.Debug_ItemAll();

    EXPECT_TRUE(items.ItemUse("Key", std::nullopt, std::nullopt, std::nullopt)) << "nothing selected";
    EXPECT_EQ(world.save->player.itemUse, Strings{"Key"});
    EXPECT_TRUE(world.save->player.inventory.empty()) << "the saved name goes";

    items.Select(*world.slots[0]);
    // "Other" was never got, and the selected slot holds X. The use still succeeds and must leave
    // that slot and its selection alone.
    EXPECT_TRUE(items.ItemUse("Other", std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(world.slotName(0), "X");
    EXPECT_TRUE(selected(0));
    EXPECT_TRUE(items.selectLine->enabled());
}

TEST_F(ItemUseTest, GetRecordsAddsTheIconAndSounds) {
    played(world);
    // X1 is no loadable icon. The get works because the icon is loaded by the inventory name X,
    // while X1 goes into itemGet.
    EXPECT_TRUE(items.ItemGet("X1", "X"));
    EXPECT_EQ(world.save->player.itemGet, Strings{"X1"});
    EXPECT_EQ(world.save->player.inventory, Strings{"X"});
    world.runner->advance(50);
    EXPECT_EQ(world.slotName(0), "X") << "the slot shows the inventory name's icon";
    EXPECT_TRUE(selected(0));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(played(world), Strings{kEnter});

    // Already recorded (as by the get of an item use): the icon comes all the same.
    world.logs->clear();
    EXPECT_TRUE(items.ItemGet("X1", "X"));
    world.runner->advance(50);
    EXPECT_EQ(world.logs->count("重複している名前"), 1);
    EXPECT_EQ(world.save->player.itemGet, Strings{"X1"});
    // The store refuses the repeated name and keeps a single X, while a second slot now shows one.
    // The return value and the sound are the same as for a first get.
    EXPECT_EQ(world.save->player.inventory, Strings{"X"});
    EXPECT_EQ(world.slotName(1), "X");
    EXPECT_EQ(played(world), Strings{kEnter});
}

TEST_F(ItemUseTest, GetWithEverySlotFilledIsRefused) {
    for (const char* name : {"X", "Y", "Z"}) world.hold(name);
    played(world);
    // The path of the progress file, which must not exist afterwards. In this world nothing has
    // been saved before the refused get.
    const std::string before = world.save->DataPath();

    // The refusal has to come before the store is told: an item recorded without a slot to show it
    // would count as got although the player never received it.
    EXPECT_FALSE(items.ItemGet("A", std::nullopt));
    world.runner->advance(50);
    EXPECT_EQ(world.logs->count("インベントリに空きが無い"), 1);
    EXPECT_TRUE(world.save->player.itemGet.empty());
    EXPECT_TRUE(world.save->player.inventory.empty());
    EXPECT_FALSE(std::filesystem::exists(before)) << "nothing was written";
    EXPECT_TRUE(played(world).empty());
    EXPECT_FALSE(blocked());
}

TEST_F(ItemUseTest, AutomaticRemovalEmptiesTheFirstMatchingSlotAndClearsTheSelection) {
    // A stands in slots 0 and 2 with C between them, so the test can tell which of the two goes
    // first.
    for (const char* name : {"A", "C", "A"}) world.hold(name);
    const SpritePtr first = world.slots[0]->sprite();
    items.Select(*world.slots[1]);

    // "Missing" is in no slot. It is passed over without a log line and without an entry in
    // itemUse.
    items.ItemUse_Auto({"A", "Missing"});
    EXPECT_EQ(world.slotName(0), "");
    EXPECT_FALSE(world.slots[0]->enabled());
    EXPECT_EQ(world.slotName(1), "C");
    EXPECT_EQ(world.slotName(2), "A") << "only the first slot holding the name";
    EXPECT_FALSE(items.selectItem) << "cleared, though another slot was selected";
    EXPECT_FALSE(items.selectLine->enabled());
    EXPECT_EQ(world.save->player.itemUse, Strings{"A"});
    EXPECT_EQ(world.logs->count("インベントリーから自動削除：A"), 1);
    EXPECT_EQ(world.logs->count("インベントリーから自動削除：Missing"), 0);

    // The two A slots show one loaded icon: it stays loaded while the other slot shows
    // it and is given back, once, with the last one.
    EXPECT_FALSE(first->released());
    EXPECT_EQ(world.logs->count("スプライトをリリース：A"), 0);
    items.ItemUse_Auto({"A"});
    EXPECT_EQ(world.slotName(2), "");
    EXPECT_TRUE(first->released());
    EXPECT_EQ(world.logs->count("スプライトをリリース：A"), 1);
    // Giving the same icon back twice would leave this line in the log, so zero shows the two
    // removals led to a single release.
    EXPECT_EQ(world.logs->count("sprite release ignored"), 0);
}
