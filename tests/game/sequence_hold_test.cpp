// Every sequence of the test game that keeps taps from the game (room turn, view open
// and close, the entry into the view behind, pick-up, combination, the clear of each
// kind of puzzle, a character's trade, the lamp's first light, the after-change pot,
// each animation gimmick and the ending) holds input itself: played untouched, and
// again under a stream of taps on the arrows, the slots, the gimmick and the middle
// of the screen with the block switch released on every frame, it ends in the same
// state after the same blocked time.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "game/game_manager.h"
#include "game/object_call.h"
#include "tests/support/test_game.h"

using namespace engine;

namespace {

const std::string kRooms = "Object2D/RoomParent_NotMove/";
const std::string kRoom0 = kRooms + "Room_0/";
const std::string kRoom1 = kRooms + "Room_1/";
const std::string kRoom2 = kRooms + "Room_2/";
const std::string kRoom3 = kRooms + "Room_3/";

using Steps = std::function<bool(TestGame&)>;

struct SequenceCase {
    std::string name;
    std::string progress;  // the file the run continues from
    Steps before;          // up to the moment before the tap
    std::string start;     // the object whose tap starts the sequence
};
// Test listings name the case, not its bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

std::string holding(const std::string& item) {
    return R"({"itemGet":[")" + item + R"("],"inventory":[")" + item + R"("]})";
}
const std::string kNothing = R"({"itemGet":[],"inventory":[]})";
const std::string kDoorOpen = R"({"clear":["DoorView"],"itemGet":[],"inventory":[]})";

Steps tap(std::string path) {
    return [path](TestGame& g) { return g.tap(path); };
}
// Opens a view from the room and waits for its transition.
Steps open(std::string path, int ms = 600) {
    return [path, ms](TestGame& g) {
        if (!g.tap(path)) return false;
        g.advance(ms);
        return true;
    };
}
Steps turn(const char* arrow, int times) {
    return [arrow, times](TestGame& g) { return g.turn(arrow, times); };
}
Steps select(std::string item) {
    return [item](TestGame& g) { return g.select(item); };
}
Steps all(std::vector<Steps> steps) {
    return [steps](TestGame& g) {
        for (const Steps& s : steps)
            if (!s(g)) return false;
        return true;
    };
}
Steps none() {
    return [](TestGame&) { return true; };
}
// An item used on a gimmick inside a view of room 3.
SequenceCase gimmick(const char* name, const char* item, const char* opener, const char* object) {
    return {name, holding(item), all({turn("ArrowL", 1), open(kRoom3 + "Background/" + opener), select(item)}),
            kRoom3 + "Views/" + object};
}

std::vector<SequenceCase> sequenceCases() {
    const std::string dial = kRoom0 + "Views/BoxView/Dial/";
    const std::string order = kRoom1 + "Views/PanelView/Order/";
    const std::string spots = kRoom2 + "Views/TrayView/Slots/";
    return {
        {"RoomTurn", kNothing, none(), "UI/Game/ArrowR"},
        {"OpenView", kNothing, none(), kRoom0 + "Background/Box"},
        {"CloseView", kNothing, open(kRoom0 + "Background/Box"), "UI/Game/ArrowBack"},
        {"EnterTheViewBehind", kDoorOpen, none(), kRoom0 + "Background/Door"},
        {"PickUp", kNothing, turn("ArrowR", 1), kRoom1 + "Background/Get_Key"},
        {"Combination", R"({"itemGet":["Key","Coin"],"inventory":["Key","Coin"]})",
         all({tap("UI/Game/Inventory/Slot_0"), tap("UI/Game/Inventory/Slot_0")}), "UI/Game/Inventory/Slot_1"},
        {"NumberDialSolved", kNothing,
         all({open(kRoom0 + "Background/Box"), tap(dial + "D0"), tap(dial + "D0"), tap(dial + "D0")}), dial + "D1"},
        {"KeyOrderSolved", kNothing,
         all({turn("ArrowR", 1), open(kRoom1 + "Background/Panel"), tap(order + "K2"), tap(order + "K0")}),
         order + "K1"},
        {"PlacementSpotsFilled", R"({"itemGet":["Coin1","Coin2","Coin3"],"inventory":["Coin","Coin","Coin"]})",
         all({turn("ArrowR", 2), open(kRoom2 + "Background/Tray"), select("Coin"), tap(spots + "Put_Coin1"),
              select("Coin"), tap(spots + "Put_Coin2"), select("Coin")}),
         spots + "Put_Coin3"},
        {"CharacterTrade", holding("Fish"), all({turn("ArrowL", 1), select("Fish")}), kRoom3 + "Background/Cat"},
        {"LampFirstLight", kNothing, turn("ArrowL", 1), kRoom3 + "Background/FloorLamp"},
        gimmick("AfterChangePot", "Seed", "Pot", "PotView/Pot/Soil"),
        gimmick("FlowerStand", "Flower", "Vase", "VaseView/Stand"),
        gimmick("PinkChest", "ChestKey", "Chest", "ChestView/Lid"),
        gimmick("Danboru", "Cutter", "Danboru", "DanboruView/Box"),
        gimmick("Clock", "Gear", "Clock", "ClockView/Face"),
        gimmick("TripleArt", "Brush", "Art", "ArtView/Art"),
        gimmick("Crate", "Crowbar", "Crate", "CrateView/Crate"),
        {"DoorLock", holding("Box_Key"), all({open(kRoom0 + "Background/Door"), select("Box_Key")}),
         kRoom0 + "Views/DoorView/Lock"},
        // The door opens and the cabinet behind it is entered; its exit is the ending.
        {"Ending", kDoorOpen, open(kRoom0 + "Background/Door", 3000), kRoom0 + "Views/CabinetView/Exit"},
    };
}

// Long enough for the longest sequence here (the ending) to end.
constexpr int kRunFrames = 6 * 60;

struct Outcome {
    std::string progress;
    std::string views;  // room, then the open views from the bottom
    std::vector<std::string> slots;
    bool itemPanel = false;
    bool ending = false;
    int blockedFrames = 0;
    int lastBlockedFrame = -1;
};

std::string viewsOf(GameManager& gm) {
    std::string out = "room " + std::to_string(gm.roomNum);
    for (int i = 0; i <= gm.roomTreeNum && i < static_cast<int>(gm.rooms_Tree.size()); ++i) {
        const ::ObjectCall* v = gm.rooms_Tree[static_cast<std::size_t>(i)].get();
        out += " > " + (v ? v->gameObject().name() : std::string("(none)"));
    }
    return out;
}

// Plays one case. With a stream, every frame up to `streamFrames` is a tap at the next
// of the points (the arrows, the slots, the object under the sequence, the middle of
// the screen) after the block switch has been released.
Outcome play(const SequenceCase& c, int streamFrames) {
    Outcome out;
    TestGame game;
    EXPECT_TRUE(game.continueWith(c.progress));
    EXPECT_TRUE(c.before(game));
    HeadlessRunner& runner = game.runner();
    std::vector<Vec2> points;
    for (const char* path : {"UI/Game/ArrowBack", "UI/Game/ArrowL", "UI/Game/ArrowR", "UI/Game/Inventory/Slot_0",
                             "UI/Game/Inventory/Slot_1", "UI/Game/ItemPanel/Close"})
        if (GameObject* o = game.find(path))
            if (std::optional<Vec2> p = runner.screenPointOf(*o)) points.push_back(*p);
    points.push_back({static_cast<float>(runner.platform().screenSize().width) / 2,
                      static_cast<float>(runner.platform().screenSize().height) / 2});
    // Loads take a while, as from a slow disk: the sequences that wait for a picture
    // (a pick-up, a combination, the lamp's light) hold input across frames too.
    runner.engine().assets().setLatency(millis(250));
    // The object tapped to start is tapped again, as a finger that keeps tapping would.
    if (GameObject* o = game.find(c.start))
        if (std::optional<Vec2> p = runner.screenPointOf(*o)) points.push_back(*p);
    EXPECT_TRUE(game.tap(c.start)) << c.start;

    GameManager& gm = game.gm();
    for (int f = 0; f < kRunFrames; ++f) {
        if (gm.InputBlocked()) {
            ++out.blockedFrames;
            out.lastBlockedFrame = f;
        }
        if (f < streamFrames) {
            gm.Block(false);
            runner.tapAt(points[static_cast<std::size_t>(f) % points.size()]);
        } else {
            runner.frames(1);
        }
    }
    out.progress = game.progressText();
    out.views = viewsOf(gm);
    out.slots = game.slotNames();
    out.itemPanel = game.active("UI/Game/ItemPanel");
    out.ending = game.active("UI/Finish");
    return out;
}

struct SequenceHoldTest : ::testing::TestWithParam<SequenceCase> {};

}  // namespace

TEST_P(SequenceHoldTest, TapsAndAStrayReleaseChangeNothing) {
    const SequenceCase& c = GetParam();
    const Outcome untouched = play(c, 0);
    ASSERT_GT(untouched.blockedFrames, 0) << "the sequence blocks input";
    ASSERT_LT(untouched.lastBlockedFrame, kRunFrames - 1) << "and ends within the run";
    const Outcome disturbed = play(c, untouched.lastBlockedFrame + 1);
    EXPECT_EQ(disturbed.blockedFrames, untouched.blockedFrames) << "frames under the block";
    EXPECT_EQ(disturbed.views, untouched.views);
    EXPECT_EQ(disturbed.slots, untouched.slots);
    EXPECT_EQ(disturbed.itemPanel, untouched.itemPanel);
    EXPECT_EQ(disturbed.ending, untouched.ending);
    EXPECT_EQ(disturbed.progress, untouched.progress);
}

INSTANTIATE_TEST_SUITE_P(EverySequence, SequenceHoldTest, ::testing::ValuesIn(sequenceCases()),
                         [](const ::testing::TestParamInfo<SequenceCase>& param) { return param.param.name; });
