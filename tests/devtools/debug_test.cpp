// The developer tools: screenshot names of the three schemes and their folder, what a
// shot hides and restores, one key a frame in the table's order, the scheme cycle
// with its silent step, the shot counter, the debug panel's buttons and log text, and
// the game manager's question about the flags.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/a_debug.h"
#include "devtools/screen_shot.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "tests/support/game_world.h"

using namespace engine;

namespace {

// Takes the date as people write it and shifts it to what std::tm stores: years counted from 1900
// and months from 0, so 2024, 1, 5 becomes tm_year 124, tm_mon 0, tm_mday 5. The remaining fields,
// such as the weekday, stay zero and are not worked out from the date.
std::tm localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

struct DebugTest : ::testing::Test {
    // The developer flag is what makes the debug keys answer; KeysAnswerOnlyWithTheDeveloperSwitch
    // builds a second world without it.
    GameWorld game{{.inventory = GameWorld::InventoryRow{}, .developer = true}};
    A_DEBUG* debug = nullptr;
    ScreenShot* shots = nullptr;
    GameObject* ads = nullptr;

    void SetUp() override {
        GameObject* o = game.scene->createObject("Debug");
        debug = o->addComponent<A_DEBUG>();
        shots = o->addComponent<ScreenShot>();
        // The order matters: BoxPathType::Default reads the first entry and Hint the second, so a
        // list with one entry leaves the hint folder unset.
        shots->boxPaths = {"/shots/default", "/shots/hint"};
        ads = game.scene->createObject("AdsPos");
        shots->adsPos = ads;
        // One frame passes before a test starts, then the sounds and log lines so far are dropped.
        // The tests compare whole lists, so leftovers from the setup would make them fail.
        game.runner->frames(1);
        game.takeOneShots();
        game.logs->clear();
    }

    // The key has taken effect when this returns: callers check flags and sounds straight away,
    // without running another frame.
    void press(Key key) { game.runner->pressKey(key); }
    const std::vector<std::string>& captures() { return game.runner->platform().captures(); }
    // One shot by key P, run to its end; the path it captured.
    std::string shoot() {
        // captures() refers to the platform's growing list, so the size has to be saved before the
        // key is pressed.
        const std::size_t before = captures().size();
        press(Key::P);
        // A shot takes 500 ms up to the picture and 1000 ms more until the ads return. A shorter
        // advance would leave the routine running into the next shot.
        game.runner->advance(1500);
        // Exactly one new capture counts. With none or several, the returned marker equals no
        // path, and the caller's comparison fails.
        return captures().size() == before + 1 ? captures().back() : std::string("(no capture)");
    }
    // Returns the whole matching lines in the order they were logged, so a caller can check their
    // text and their number in one comparison.
    std::vector<std::string> infoContaining(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& t : game.logs->texts())
            if (t.find(part) != std::string::npos) out.push_back(t);
        return out;
    }
};

}  // namespace

TEST_F(DebugTest, ShotNamesOfTheThreeSchemes) {
    struct Case {
        const char* what;
        ScreenShot::Type type;
        ScreenShot::BoxPathType box;
        int height;
        int count;
        std::tm time;
        std::vector<std::string> paths;  // one per shot
    };
    const std::tm none{};
    const std::vector<Case> cases = {
        {"unnamed shots are numbered", ScreenShot::Type::ObjectName, ScreenShot::BoxPathType::Default, 1920, 0, none,
         {"/shots/default/Null_0.png", "/shots/default/Null_1.png"}},
        {"size tag 65", ScreenShot::Type::IosScreenShot, ScreenShot::BoxPathType::Default, 2688, 3, none,
         {"/shots/default/IOS_SS_65_3.png"}},
        {"size tag 129, hint folder", ScreenShot::Type::IosScreenShot, ScreenShot::BoxPathType::Hint, 2732, 1, none,
         {"/shots/hint/IOS_SS_129_1.png"}},
        {"no size tag", ScreenShot::Type::IosScreenShot, ScreenShot::BoxPathType::Default, 1920, 0, none,
         {"/shots/default/IOS_SS__0.png"}},
        {"time without leading zeros, twice in one second", ScreenShot::Type::Time, ScreenShot::BoxPathType::Default,
         1920, 0, localTime(2024, 1, 5, 9, 3, 7), {"/shots/default/img202415937.png", "/shots/default/img202415937.png"}},
        {"time with two-digit fields", ScreenShot::Type::Time, ScreenShot::BoxPathType::Default, 1920, 0,
         localTime(2024, 12, 25, 18, 30, 45), {"/shots/default/img20241225183045.png"}},
    };
    // The cases build on each other from here: the two unnamed shots use 0 and 1, which leaves the
    // counter at 2 for the check after the loop.
    shots->name_Null_Count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shots->type = c.type;
        shots->boxPathType = c.box;
        shots->count = c.count;
        // With the width fixed, the height decides the size tag: 2688 gives 65, 2732 gives 129,
        // and 1920 gives none, which leaves two underscores in "IOS_SS__0".
        game.runner->platform().setScreenSize({1080, c.height});
        // The Time scheme joins the plain numbers: 2024, 1, 5, 9, 3, 7 become "202415937". A
        // second shot in the same second therefore gets the same name.
        game.runner->platform().setLocalTime(c.time);
        for (const std::string& path : c.paths) EXPECT_EQ(shoot(), path);
    }
    EXPECT_EQ(shots->name_Null_Count, 2) << "only unnamed ObjectName shots count";
    EXPECT_EQ(shots->now.tm_mday, 25) << "the moment of the last Time shot";

    // A given name is used as it is, and does not count.
    shots->type = ScreenShot::Type::ObjectName;
    // Runs the routine directly with a name, where the P key leaves the shot unnamed. The type was
    // set back first because the last case left it at Time.
    shots->startRoutine(shots->Shot("Room1"));
    game.runner->advance(1500);
    EXPECT_EQ(captures().back(), "/shots/default/Room1.png");
    EXPECT_EQ(shots->name_Null_Count, 2);
}

TEST_F(DebugTest, ShotHidesTheAdsWhileItTakesThePicture) {
    // Unlike adsPos, this object is not handed to the ScreenShot component; the test gives it
    // nothing but a name to be found by.
    GameObject* banner = game.scene->createObject("ADAPTIVE(Clone)");
    press(Key::P);
    EXPECT_EQ(game.takeOneShots(), std::vector<std::string>{GameWorld::clip(SE::Pi)});
    EXPECT_FALSE(ads->activeSelf());
    EXPECT_FALSE(banner->activeSelf());

    // 499 ms and then 1 ms pin the delay down: no picture one millisecond early, one picture at
    // exactly 500 ms.
    game.runner->advance(499);
    EXPECT_TRUE(captures().empty());
    game.runner->advance(1);
    ASSERT_EQ(captures().size(), 1u);
    EXPECT_EQ(game.runner->platform().captureLayers().back(), CaptureLayers::GameOnly)
        << "the front end's advertisements are left out too";
    // takeOneShots hands over the sounds since the last call, so the key's Pi is gone from the
    // list and Enter belongs to the capture.
    EXPECT_EQ(game.takeOneShots(), std::vector<std::string>{GameWorld::clip(SE::Enter)});
    EXPECT_TRUE(infoContaining("スクリーンショット：").empty()) << "logged only at the end";

    game.runner->advance(1000);
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_FALSE(banner->activeSelf()) << "the banner copy is not shown again";
    EXPECT_EQ(infoContaining("スクリーンショット："),
              std::vector<std::string>{"スクリーンショット：/shots/default/Null_0.png"});

    // A folder that is not set: nothing is hidden or captured.
    shots->boxPathType = ScreenShot::BoxPathType::Hint;
    shots->boxPaths = {"/shots/default"};
    press(Key::P);
    // Checked right after the key, since a shot that had started would show the ads again by its
    // end and a later check would prove nothing.
    EXPECT_TRUE(ads->activeSelf());
    game.runner->advance(1500);
    EXPECT_EQ(captures().size(), 1u);
}

TEST_F(DebugTest, OneKeyAFrameInTableOrder) {
    EXPECT_EQ(game.gm->a_Debug.get(), debug) << "registered with the game manager";
    EXPECT_EQ(debug->MGR_ScreenShot(), shots);

    // Both keys go down and up before the frame runs, so a single frame sees both. D comes first
    // here, yet O wins: the table's order decides, not the order of pressing.
    game.engine().input().keyPressed(Key::D);
    game.engine().input().keyPressed(Key::O);
    game.engine().input().keyReleased(Key::D);
    game.engine().input().keyReleased(Key::O);
    game.runner->frames(1);
    EXPECT_TRUE(game.logs->contains("Back_Clear_NoChange with no close-up view open")) << "AutoClear ran";
    game.runner->frames(2);
    EXPECT_FALSE(debug->debugMode) << "D of the same frame is not kept for later";
    EXPECT_TRUE(infoContaining("Debug Mode").empty());
    EXPECT_TRUE(game.takeOneShots().empty());

    press(Key::D);
    EXPECT_TRUE(debug->debugMode);
    EXPECT_EQ(infoContaining("Debug Mode : "), std::vector<std::string>{"Debug Mode : True"});
    EXPECT_EQ(game.takeOneShots(), std::vector<std::string>{GameWorld::clip(SE::Pi)});

    // The game manager's question: the named flag, else the debug flag.
    game.logs->clear();
    // "Anything" names no flag, so the answer is debugMode, now true. "AutoScreenShot" has its own
    // flag, still false, which shows that a known name does not fall back to debugMode.
    EXPECT_TRUE(game.gm->DebugMode("Anything"));
    EXPECT_FALSE(game.gm->DebugMode("AutoScreenShot"));
    EXPECT_EQ(game.logs->count("Debug Mode Event"), 2);

    press(Key::I);
    EXPECT_TRUE(game.items->debug_ItemAll);
}

TEST_F(DebugTest, KeysAnswerOnlyWithTheDeveloperSwitch) {
    GameWorld player{{.inventory = GameWorld::InventoryRow{}}};
    GameObject* o = player.scene->createObject("Debug");
    auto* keys = o->addComponent<A_DEBUG>();
    auto* taker = o->addComponent<ScreenShot>();
    taker->boxPaths = {"Screenshots"};
    player.runner->frames(1);
    // The keys are pressed one after another, so the rule of one key a frame cannot be the reason
    // that nothing happens. The advance that follows is long enough for a shot to finish.
    for (Key key : {Key::O, Key::I, Key::P, Key::C, Key::S, Key::D}) player.runner->pressKey(key);
    player.runner->advance(1500);
    EXPECT_FALSE(keys->debugMode);
    EXPECT_FALSE(player.items->debug_ItemAll);
    EXPECT_EQ(taker->count, 0);
    EXPECT_EQ(taker->type, ScreenShot::Type::ObjectName);
    EXPECT_TRUE(player.runner->platform().captures().empty());
    EXPECT_FALSE(player.logs->contains("Back_Clear_NoChange with no close-up view open"));
}

TEST_F(DebugTest, RelativeShotFolderLiesInTheDataFolder) {
    shots->boxPaths = {"Screenshots"};
    const std::string data = game.runner->platform().dataFolder();
    // An empty data folder would turn the expected path into a plain relative one, and the
    // comparison would no longer show where the folder lies.
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(shoot(), (std::filesystem::path(data) / "Screenshots").generic_string() + "/Null_0.png");
}

TEST_F(DebugTest, AutoClearWaitsForInputToBeFree) {
    game.gm->Block(true);
    press(Key::O);
    EXPECT_TRUE(game.logs->contains("AutoClear: ignored while input is blocked"));
    EXPECT_FALSE(game.logs->contains("Back_Clear_NoChange with no close-up view open")) << "no solve was started";
    // The same key works once the block is lifted, so the first press failed because of the block
    // and not for another reason.
    game.gm->Block(false);
    press(Key::O);
    EXPECT_TRUE(game.logs->contains("Back_Clear_NoChange with no close-up view open"));
}

TEST_F(DebugTest, TypeSwitchCyclesWithASilentStepAfterTime) {
    shots->type = ScreenShot::Type::ObjectName;
    // Four presses close the cycle. The null text marks the third, which leaves the type at Time
    // and logs nothing; the fourth moves on to ObjectName.
    const std::vector<std::pair<ScreenShot::Type, const char*>> steps = {
        {ScreenShot::Type::IosScreenShot, "ScreenShot Type Switch : IosScreenShot"},
        {ScreenShot::Type::Time, "ScreenShot Type Switch : Time"},
        {ScreenShot::Type::Time, nullptr},
        {ScreenShot::Type::ObjectName, "ScreenShot Type Switch : ObjectName"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        game.logs->clear();
        press(Key::S);
        EXPECT_EQ(shots->type, steps[i].first);
        const std::vector<std::string> logged = infoContaining("ScreenShot Type Switch");
        if (steps[i].second)
            EXPECT_EQ(logged, std::vector<std::string>{steps[i].second});
        else
            EXPECT_TRUE(logged.empty());
    }
}

TEST_F(DebugTest, CountKeyNamesTheStoreShots) {
    shots->type = ScreenShot::Type::IosScreenShot;
    game.runner->platform().setScreenSize({1242, 2208});
    // The count starts at 0, so three presses bring it to 3, the number the store names below end
    // in. The height 2208 gives the tag 55.
    for (int i = 0; i < 3; ++i) press(Key::C);
    EXPECT_EQ(infoContaining("カウント"), (std::vector<std::string>{"スクリーンショット　カウント：1", "スクリーンショット　カウント：2",
                                                                    "スクリーンショット　カウント：3"}));
    EXPECT_EQ(shoot(), "/shots/default/IOS_SS_55_3.png");
    EXPECT_EQ(shoot(), "/shots/default/IOS_SS_55_3.png") << "the count is not moved by a shot";
}

TEST_F(DebugTest, PanelButtonsAndLogText) {
    struct Case {
        const char* name;
        bool itemAll;
        bool autoScreenShot;
    };
    // The flags are not reset between rows, so the expected values add up: ItemAll stays on in the
    // second row, and "Other" changes neither flag but still plays the sound.
    for (const Case& c : std::vector<Case>{{"ItemAll", true, false}, {"AutoScreenShot", true, true}, {"Other", true, true}}) {
        SCOPED_TRACE(c.name);
        debug->ButtonSelect(c.name);
        EXPECT_EQ(game.items->debug_ItemAll, c.itemAll);
        EXPECT_EQ(debug->autoScreenShot, c.autoScreenShot);
        EXPECT_EQ(game.takeOneShots(), std::vector<std::string>{GameWorld::clip(SE::Pi)});
    }

    GameObject* panel = game.scene->createObject("DebugPanel");
    debug->debugLog = panel->addComponent<Text>();
    debug->debugLog->setText("x");
    // The new text is put after the old one with " - " between them, so "x" and "a" give "x - a".
    debug->DebugText("a");
    EXPECT_EQ(debug->debugLog->text(), "x - a");
    debug->debugPanel = panel;
    debug->DebugPanel_ONOFF();
    EXPECT_FALSE(panel->activeSelf());
    debug->DebugPanel_ONOFF();
    EXPECT_TRUE(panel->activeSelf());
}
