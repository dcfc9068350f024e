// Puzzles and characters of the test game, solved through taps: three placement spots
// that each take a shared coin, and a chain of two characters, each across a restart.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_manager.h"
#include "progress/save_manager.h"
#include "tests/support/test_game.h"

using namespace engine;

namespace {

// Solves puzzles and serves characters by taps alone, then goes back through the title and
// continues, so that the same objects are judged from saved progress. Clears are recorded at the
// start of a closing sequence, which is why the tests check the record first, then let time pass,
// and only then look at the opened object. Items are chosen by tapping inventory slots, so the
// order in which slots are filled and emptied matters.
const std::string kRooms = "Object2D/RoomParent_NotMove/";

struct PuzzlesTest : ::testing::Test {
    TestGame game;
    void continueWith(const std::string& progress) { ASSERT_TRUE(game.continueWith(progress)); }
    void turn(const char* arrow, int times) { ASSERT_TRUE(game.turn(arrow, times)); }
    bool active(const std::string& path) { return game.active(path); }
    // A character that waits or has been served shows alpha 0, so its presence is read from here
    // and not from active().
    float alpha(const std::string& path) { return game.find(path)->getComponent<SpriteRenderer>()->color().a; }
};

}  // namespace

TEST_F(PuzzlesTest, ThreeSpotsEachTakeACoinThenTheTrayOpens) {
    // The coins are collected under three names but held under the shared name Coin, so any of
    // them fits any spot.
    continueWith(R"({"itemGet":["Coin1","Coin2","Coin3"],"inventory":["Coin","Coin","Coin"]})");
    turn("ArrowR", 2);
    const std::string tray = kRooms + "Room_2/Background/Tray";
    const std::string slots = kRooms + "Room_2/Views/TrayView/Slots/";
    ASSERT_TRUE(game.tap(tray));
    game.advance(400);
    // Spot k takes the coin from slot k-1. This counts on a used coin leaving a gap: if the others
    // moved up, Slot_2 would be empty by the third round.
    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(game.tap("UI/Game/Inventory/Slot_" + std::to_string(k - 1)));
        ASSERT_TRUE(game.tap(slots + "Put_Coin" + std::to_string(k)));
        EXPECT_TRUE(game.find(slots + "Put_Coin" + std::to_string(k))->getComponent<SpriteRenderer>()->enabled()) << k;
    }
    // Uses are recorded under the numbered name, although the slot only showed Coin.
    EXPECT_TRUE(game.gm().saveManager->Check_ItemUse("Coin3"));
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("TrayView")) << "recorded at the start of the clear sequence";
    // Time for the clear sequence and the closing of the view, after which the tray is open and
    // input is free.
    game.advance(500 + 400);
    EXPECT_FALSE(active(kRooms + "Room_2/Views/TrayView"));
    EXPECT_TRUE(active(tray + "/Tray_Open"));
    EXPECT_FALSE(game.blocked());
    EXPECT_EQ(game.slotNames(), (std::vector<std::string>{"", "", "", ""}));

    game.start();
    ASSERT_TRUE(game.startGame("UI/Title/Continue"));
    turn("ArrowR", 2);
    ASSERT_TRUE(game.tap(tray));
    EXPECT_TRUE(active(tray + "/Tray_Open")) << "solved: the tap opens the tray instead of its view";
    EXPECT_EQ(game.gm().roomTreeNum, -1);
}

TEST_F(PuzzlesTest, CharacterChainServesInTurnAndSurvivesARestart) {
    continueWith(R"({"itemGet":["Fish"],"inventory":["Fish"]})");
    turn("ArrowL", 1);
    const std::string cat = kRooms + "Room_3/Background/Cat";
    const std::string dog = kRooms + "Room_3/Background/Dog";
    EXPECT_EQ(alpha(cat), 1.0f);
    EXPECT_EQ(alpha(dog), 0.0f) << "the dog waits for the cat";
    // Being invisible is not enough: the collider is off as well, so a tap cannot reach the
    // waiting dog.
    EXPECT_FALSE(game.find(dog)->getComponent<Collider2D>()->enabled());

    ASSERT_TRUE(game.tap(cat));  // nothing selected: the bubble toggles
    EXPECT_TRUE(active(cat + "/Bubble"));
    ASSERT_TRUE(game.tap(cat));
    EXPECT_FALSE(active(cat + "/Bubble"));

    ASSERT_TRUE(game.tap("UI/Game/Inventory/Slot_0"));  // the fish
    // With the fish selected, the same tap serves the cat instead of toggling its bubble.
    ASSERT_TRUE(game.tap(cat));
    EXPECT_TRUE(game.blocked());
    // 1480 ms and then 40 more put the two checks on either side of 1.5 s, at 1480 and 1520.
    game.advance(1480);
    EXPECT_EQ(game.slotNames()[0], "") << "the bone comes 1.5 s after the tap";
    game.advance(40);
    EXPECT_EQ(game.slotNames()[0], "Bone");
    // The change of characters goes with the bone: the cat is gone and the dog visible at the same
    // check.
    EXPECT_EQ(alpha(cat), 0.0f);
    EXPECT_EQ(alpha(dog), 1.0f);
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("Cat"));

    game.start();
    ASSERT_TRUE(game.startGame("UI/Title/Continue"));
    turn("ArrowL", 1);
    EXPECT_EQ(alpha(cat), 0.0f);
    EXPECT_FALSE(game.find(cat)->getComponent<Collider2D>()->enabled());
    EXPECT_EQ(alpha(dog), 1.0f);
    // The reward has to come from the save, since the cat is not served again in this run.
    EXPECT_EQ(game.slotNames()[0], "Bone");
}

TEST_F(PuzzlesTest, NumberDialAndKeyOrderPanelAreSolvedByTheirKeys) {
    ASSERT_TRUE(game.startGame());
    turn("ArrowR", 1);
    const std::string bg = kRooms + "Room_1/Background/";
    const std::string views = kRooms + "Room_1/Views/";
    ASSERT_TRUE(game.tap(bg + "Safe"));
    game.advance(400);
    // Dial k is pressed k+1 times, six taps in all, which makes 1, 2, 3. The last of them is the
    // third press on D2, so it shows Num_3 and solves the safe.
    for (int k = 0; k < 3; ++k)
        for (int press = 0; press <= k; ++press) ASSERT_TRUE(game.tap(views + "SafeView/Dial/D" + std::to_string(k)));
    EXPECT_EQ(game.find(views + "SafeView/Dial/D2")->getComponent<SpriteRenderer>()->sprite()->name(), "Num_3");
    EXPECT_TRUE(game.blocked());
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("SafeView"));
    game.advance(1000 + 400);
    EXPECT_TRUE(active(bg + "Safe/Safe_Open"));
    EXPECT_FALSE(game.blocked());

    ASSERT_TRUE(game.tap(bg + "Panel"));
    game.advance(400);
    // Returns whether the tap succeeded; chained with &&, the keys are pressed strictly from left
    // to right and stop at the first failure.
    auto key = [&](int k) { return game.tap(views + "PanelView/Order/K" + std::to_string(k)); };
    ASSERT_TRUE(key(0) && key(1) && key(2));  // wrong: stays on display
    EXPECT_FALSE(game.gm().saveManager->Check_Clear("PanelView"));
    // The row holds three keys, and 0, 1, 2 has filled it with a wrong answer. The next press has
    // to empty it first, so that 2, 0, 1 is read as a new row and not as a fourth key onwards.
    ASSERT_TRUE(key(2) && key(0) && key(1));  // the next press restarts the row
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("PanelView"));
    game.advance(1000 + 400);
    EXPECT_TRUE(active(bg + "Panel/Panel_Open"));

    game.start();
    ASSERT_TRUE(game.startGame("UI/Title/Continue"));
    turn("ArrowR", 1);
    ASSERT_TRUE(game.tap(bg + "Safe"));
    EXPECT_TRUE(active(bg + "Safe/Safe_Open")) << "solved dials open the safe";
    ASSERT_TRUE(game.tap(bg + "Panel"));
    EXPECT_TRUE(active(bg + "Panel/Panel_Open"));
}
