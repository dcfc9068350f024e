// The remaining puzzle kinds of the test game, solved through taps and checked again
// after "Continue": a dial of each ButtonGimmick kind (room 2), a colour-order panel
// with ButtonController keys (room 1), and in room 3 a flower stand, a pot that
// changes and hands an item back, and a lamp whose light picture loads on demand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_manager.h"
#include "progress/save_manager.h"
#include "tests/support/test_game.h"

using namespace engine;

namespace {

// Plays each puzzle the way a player would: turn to a room, tap an opener, wait 400 ms for its
// close-up, then tap keys or use items on objects named by path. Checks read what is visible
// (pictures, colours, rotations, active objects) beside what the save manager has recorded. Each
// test then starts a new run on the saved files, so its second half sees only what was stored.
// Inside a test the steps build on each other, and their order matters.
const std::string kRooms = "Object2D/RoomParent_NotMove/";

// Thin wrappers over TestGame. Those that hold an ASSERT return void, because gtest's fatal
// assertions can only be used in functions without a return value.
struct PuzzleKindsTest : ::testing::Test {
    TestGame game;
    void continueWith(const std::string& progress) { ASSERT_TRUE(game.continueWith(progress)); }
    void restart() { ASSERT_TRUE(game.restart()); }
    void turn(const char* arrow, int times) { ASSERT_TRUE(game.turn(arrow, times)); }
    void back() { ASSERT_TRUE(game.back()); }
    bool active(const std::string& path) { return game.active(path); }
    // Dereferences both lookups unchecked, so the path has to exist and its object has to carry a
    // SpriteRenderer.
    SpriteRenderer& picture(const std::string& path) { return *game.find(path)->getComponent<SpriteRenderer>(); }
    std::string spriteName(const std::string& path) { return game.spriteName(path); }
    bool touchable(const std::string& path) { return game.touchable(path); }
    bool select(const std::string& item) { return game.select(item); }
    // The tests read -1 as not in the inventory and 0 or more as the slot that holds the item.
    int slotOf(const std::string& item) const { return game.slotOf(item); }
};

// A quaternion and its negative describe the same rotation, so the sign of the dot product is
// dropped: -1 passes just as 1 does, while a half turn against no turn gives 0 and fails. Both
// arguments must have unit length.
bool near(Quat a, Quat b) { return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-4f; }
bool near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }

// One dial puzzle per kind: two dials T0 T1 (faces 0..2) solved by [1, 2].
struct LockCase {
    // Names are built from this: "Sprite" gives the opener LockSprite, the close-up and clear
    // record LockSpriteView, and the opened state LockSprite_Open.
    const char* kind;
    // Whether dial `dial` (its path) shows value v; `dialRoot` holds the markers M0..M2.
    std::function<bool(PuzzleKindsTest&, const std::string& dial, const std::string& dialRoot, int v)> shows;
};

// Built once on the first call and returned by reference, so the solving loop and the loop after
// the restart go through the same kinds in the same order.
const std::vector<LockCase>& lockCases() {
    static const std::vector<LockCase> cases = {
        {"Sprite",
         [](PuzzleKindsTest& t, const std::string& d, const std::string&, int v) {
             // The number is part of the picture's name, so value 2 expects Face2.
             return t.picture(d).enabled() && t.spriteName(d) == "Face" + std::to_string(v);
         }},
        {"Alphabet",
         [](PuzzleKindsTest& t, const std::string& d, const std::string&, int v) {
             // Values count letters from A: 0 is "A", 1 is "B" and 2 is "C".
             return t.picture(d).enabled() && t.spriteName(d) == std::string(1, static_cast<char>('A' + v));
         }},
        {"Rotation",
         [](PuzzleKindsTest& t, const std::string& d, const std::string& root, int v) {
             // The child Needle turns, not the dial itself, and it has to match the rotation of
             // the marker numbered v.
             return near(t.game.find(d + "/Needle")->transform().rotation(),
                         t.game.find(root + "/M" + std::to_string(v))->transform().rotation());
         }},
        {"Color",
         [](PuzzleKindsTest& t, const std::string& d, const std::string&, int v) {
             // Indexed by the value, so v has to stay within 0 to 2: red, green, blue.
             const Color tints[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
             return t.picture(d).color() == tints[v];
         }},
        {"Move",
         [](PuzzleKindsTest& t, const std::string& d, const std::string& root, int v) {
             // Dial and markers are siblings under the same parent, which makes their local
             // positions directly comparable.
             return near(t.game.find(d)->transform().localPosition(),
                         t.game.find(root + "/M" + std::to_string(v))->transform().localPosition());
         }},
        {"MoveAndScale",
         [](PuzzleKindsTest& t, const std::string& d, const std::string& root, int v) {
             // Both place and size come from the same marker; matching only one of them is not
             // enough.
             const Transform& m = t.game.find(root + "/M" + std::to_string(v))->transform();
             const Transform& dial = t.game.find(d)->transform();
             return near(dial.localPosition(), m.localPosition()) && near(dial.localScale(), m.localScale());
         }},
    };
    return cases;
}

}  // namespace

TEST_F(PuzzleKindsTest, EachDialKindIsSolvedByItsKeysAndStaysSolvedAfterContinue) {
    ASSERT_TRUE(game.startGame());
    turn("ArrowR", 2);
    const std::string bg = kRooms + "Room_2/Background/";
    for (const LockCase& c : lockCases()) {
        SCOPED_TRACE(c.kind);
        const std::string lock = std::string("Lock") + c.kind;
        const std::string dial = kRooms + "Room_2/Views/" + lock + "View/Dial";
        ASSERT_TRUE(game.tap(bg + lock));
        game.advance(400);
        ASSERT_TRUE(active(kRooms + "Room_2/Views/" + lock + "View"));
        const std::string kind = c.kind;
        EXPECT_TRUE(c.shows(*this, dial + "/T0", dial, 0)) << "the starting value shows before any press";
        EXPECT_TRUE(c.shows(*this, dial + "/T1", dial, 0)) << "the starting value shows before any press";
        // These kinds show their value by rotation, tint or place, so the picture stays the same
        // and can be checked on its own.
        if (kind == "Rotation" || kind == "Color" || kind == "Move") {
            EXPECT_EQ(spriteName(dial + "/T1"), "Lamp") << "every dial takes the first one's picture";
        }

        // Each key raises its own dial by one. From [0, 0] the first two taps give [1, 1], which
        // is not the answer; the second tap on K1 makes [1, 2] and solves it.
        ASSERT_TRUE(game.tap(dial + "/K0"));
        ASSERT_TRUE(game.tap(dial + "/K1"));
        EXPECT_TRUE(c.shows(*this, dial + "/T0", dial, 1));
        EXPECT_TRUE(c.shows(*this, dial + "/T1", dial, 1));
        EXPECT_FALSE(game.gm().saveManager->Check_Clear(lock + "View"));
        ASSERT_TRUE(game.tap(dial + "/K1"));
        EXPECT_TRUE(c.shows(*this, dial + "/T1", dial, 2));
        EXPECT_TRUE(game.gm().saveManager->Check_Clear(lock + "View"));
        // The clear is recorded with the solving tap itself, while input stays blocked for the
        // sequence that closes the close-up and shows the opened lock.
        EXPECT_TRUE(game.blocked());
        game.advance(1000 + 400);
        EXPECT_FALSE(active(kRooms + "Room_2/Views/" + lock + "View"));
        EXPECT_TRUE(active(bg + lock + "/" + lock + "_Open"));
        EXPECT_FALSE(game.blocked());
    }

    // One restart after all the kinds are solved, so this also checks that their clear records are
    // kept side by side in one save.
    restart();
    turn("ArrowR", 2);
    for (const LockCase& c : lockCases()) {
        SCOPED_TRACE(c.kind);
        const std::string lock = std::string("Lock") + c.kind;
        ASSERT_TRUE(game.tap(bg + lock));
        game.advance(400);
        EXPECT_TRUE(active(bg + lock + "/" + lock + "_Open")) << "solved: the tap opens the lock instead of its view";
        EXPECT_FALSE(active(kRooms + "Room_2/Views/" + lock + "View"));
    }
    // After the taps on solved locks, with no close-up open, the number is expected at -1.
    EXPECT_EQ(game.gm().roomTreeNum, -1);
}

TEST_F(PuzzleKindsTest, ColourOrderPanelTakesTheKeysTintsResetsAndOpens) {
    ASSERT_TRUE(game.startGame());
    turn("ArrowR", 1);
    const std::string bg = kRooms + "Room_1/Background/";
    const std::string order = kRooms + "Room_1/Views/LightsView/Order/";
    ASSERT_TRUE(game.tap(bg + "Lights"));
    game.advance(400);
    // The untinted colour is read before any press, so the reset check compares with the panel's
    // own starting look instead of a fixed value.
    const Color grey = picture(order + "P0").color();
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};

    // Each press tints the next free place in the row with the key's colour: K0 red, K1 green, K2
    // blue.
    ASSERT_TRUE(game.tap(order + "K1"));
    EXPECT_EQ(picture(order + "P0").color(), green);
    ASSERT_TRUE(game.tap(order + "Reset"));
    EXPECT_EQ(picture(order + "P0").color(), grey) << "reset empties the row";

    // The answer is K2, K0, K1. If the reset had left the green entry in the row, blue would land
    // on P1 instead of P0 and the colour checks below would fail.
    ASSERT_TRUE(game.tap(order + "K2"));
    ASSERT_TRUE(game.tap(order + "K0"));
    // Two of three places are filled, so nothing may be recorded yet.
    EXPECT_FALSE(game.gm().saveManager->Check_Clear("LightsView"));
    ASSERT_TRUE(game.tap(order + "K1"));
    EXPECT_EQ(picture(order + "P0").color(), blue);
    EXPECT_EQ(picture(order + "P1").color(), red);
    EXPECT_EQ(picture(order + "P2").color(), green);
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("LightsView"));
    game.advance(1000 + 400);
    EXPECT_TRUE(active(bg + "Lights/Lights_Open"));
    EXPECT_FALSE(game.blocked());

    restart();
    turn("ArrowR", 1);
    ASSERT_TRUE(game.tap(bg + "Lights"));
    game.advance(400);
    EXPECT_TRUE(active(bg + "Lights/Lights_Open"));
    EXPECT_FALSE(active(kRooms + "Room_1/Views/LightsView"));
}

// The pot comes first (it hands over the flower the stand takes); each is checked done
// again in a new run.
TEST_F(PuzzleKindsTest, ChangingPotAndFlowerStandTakeTheirItemsAndKeepTheirDoneStates) {
    // The seed is listed both as collected and as held, so it is in the inventory from the start.
    continueWith(R"({"itemGet":["Seed"],"inventory":["Seed"]})");
    turn("ArrowL", 1);
    const std::string bg = kRooms + "Room_3/Background/";
    const std::string views = kRooms + "Room_3/Views/";
    const std::string stand = views + "VaseView/Stand";
    const std::string pot = views + "PotView/Pot/";

    ASSERT_TRUE(game.tap(bg + "Pot"));
    game.advance(400);
    ASSERT_TRUE(active(views + "PotView"));
    EXPECT_TRUE(active(pot + "Seeds"));
    // The item has to be selected before the tap, since it is the selected item that gets used on
    // the soil.
    ASSERT_TRUE(select("Seed"));
    ASSERT_TRUE(game.tap(pot + "Soil"));
    EXPECT_TRUE(game.blocked());
    // Both records exist right after the tap, before the three seconds in which the pot changes.
    // Their key is the object's name, Pot, not that of its close-up.
    EXPECT_TRUE(game.gm().saveManager->Check_After("Pot"));
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("Pot"));
    // Long enough for the whole change: new picture, sprout in place of seeds, soil no longer
    // touchable and the flower in the inventory.
    game.advance(3000);
    EXPECT_EQ(spriteName(views + "PotView"), "PotView_After");
    EXPECT_TRUE(active(pot + "Sprout"));
    EXPECT_FALSE(active(pot + "Seeds"));
    EXPECT_FALSE(touchable(pot + "Soil"));
    EXPECT_GE(slotOf("Flower"), 0) << "the pot hands a flower back";
    EXPECT_EQ(slotOf("Seed"), -1);
    EXPECT_FALSE(game.blocked());

    // The restart comes before the flower is used, so the stand below can only be solved if the
    // handed-over item was saved too.
    restart();
    turn("ArrowL", 1);
    ASSERT_TRUE(game.tap(bg + "Pot"));
    game.advance(400);
    ASSERT_TRUE(active(views + "PotView"));
    // The log line shows that the changed look was reached through the check of the save data.
    EXPECT_TRUE(game.logs().contains("セーブデータのクリアチェック：アフター"));
    EXPECT_TRUE(active(pot + "Sprout"));
    EXPECT_FALSE(active(pot + "Seeds"));
    EXPECT_FALSE(touchable(pot + "Soil"));
    // The pot's close-up has to be left first, because the vase is tapped in the room behind it.
    back();

    ASSERT_TRUE(game.tap(bg + "Vase"));
    game.advance(400);
    ASSERT_TRUE(active(views + "VaseView"));
    ASSERT_TRUE(select("Flower"));
    ASSERT_TRUE(game.tap(stand));
    EXPECT_TRUE(game.blocked());
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("VaseView")) << "recorded when the item is used";
    EXPECT_EQ(slotOf("Flower"), -1);
    // The flowers are still missing at 300 ms and present at 550 ms, so the end of the clip is
    // what shows them, not the tap.
    game.advance(300);
    EXPECT_FALSE(active(stand + "/Flowers"));
    game.advance(250);
    EXPECT_FALSE(game.blocked()) << "the clip's AnimationEnd lifts the block";
    EXPECT_TRUE(active(stand + "/Flowers"));
    EXPECT_EQ(picture(stand + "/Bloom").color(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(touchable(stand));

    restart();
    turn("ArrowL", 1);
    // The used flower must not come back with the continued game.
    EXPECT_EQ(slotOf("Flower"), -1);
    ASSERT_TRUE(game.tap(bg + "Vase"));
    game.advance(400);
    ASSERT_TRUE(active(views + "VaseView"));
    EXPECT_TRUE(active(stand + "/Flowers")) << "done at creation";
    EXPECT_EQ(picture(stand + "/Bloom").color(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(touchable(stand));
}

TEST_F(PuzzleKindsTest, LampLightsOnItsPictureTogglesAndIsOffAfterContinue) {
    continueWith(R"({"itemGet":[],"inventory":[]})");  // the lamp saves nothing, so a file to continue from
    turn("ArrowL", 1);
    const std::string lamp = kRooms + "Room_3/Background/FloorLamp";
    EXPECT_EQ(spriteName(lamp + "/Chain"), "Chain_0");
    EXPECT_FALSE(picture(lamp + "/Light").enabled());

    // A load that takes 100 ms makes the blocked, still unlit moment after the tap observable.
    game.runner().engine().assets().setLatency(millis(100));
    ASSERT_TRUE(game.tap(lamp));
    EXPECT_EQ(spriteName(lamp + "/Chain"), "Chain_0") << "released after the pull";
    EXPECT_TRUE(game.blocked()) << "blocked while the light loads";
    EXPECT_FALSE(picture(lamp + "/Light").enabled());
    // Twice the latency, so the load has finished and the light and the block can both be checked.
    game.advance(200);
    EXPECT_TRUE(picture(lamp + "/Light").enabled());
    EXPECT_EQ(spriteName(lamp + "/Light"), "FloorLamp_LightON");
    EXPECT_FALSE(game.blocked());

    ASSERT_TRUE(game.tap(lamp));
    EXPECT_FALSE(picture(lamp + "/Light").enabled());
    // Checked without advancing although the latency is still 100 ms, so this relighting cannot be
    // waiting for another load.
    ASSERT_TRUE(game.tap(lamp));
    EXPECT_TRUE(picture(lamp + "/Light").enabled()) << "lit again at once with the loaded picture";

    restart();
    turn("ArrowL", 1);
    EXPECT_FALSE(picture(lamp + "/Light").enabled()) << "the light is not saved";
    EXPECT_EQ(spriteName(lamp + "/Chain"), "Chain_0");
}
