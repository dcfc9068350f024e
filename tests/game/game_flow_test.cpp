// The test game played headless from its scene file: the title, a new game with its
// loading bar, turns around the ring of rooms both ways, and a continued game that
// rebuilds the saved inventory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio/audio_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/scene/action_list.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "layout/camera_aspect.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "tests/support/game_shown.h"
#include "tests/support/test_game.h"

using namespace engine;

namespace {

// Records the loading bar's values as its change event reports them.
class BarProbe : public Component {
public:
    // Kept in the order the events arrive, repeats included, so the new-game test can compare both
    // the count and the sequence.
    std::vector<float> values;
    void Record(float v) { values.push_back(v); }
};

// Plays the game through TestGame and watches its loading bar. The raw pointers belong to the
// current run, so start() must go through attach() again before a test uses gm or bar; a pointer
// copied out before start() must not be used after it.
struct GameFlowTest : ::testing::Test {
    TestGame game;
    GameManager* gm = nullptr;
    BarProbe* bar = nullptr;

    // TestGame is already running once constructed, so the first run only needs attaching.
    void SetUp() override { attach(); }
    // A new run of the program on the same saved files.
    void start() {
        game.start();
        attach();
    }
    // Looks up this run's manager and hangs a probe on its loading bar. It has to happen before a
    // game is started, or the first bar values would be missed.
    void attach() {
        Engine& engine = game.runner().engine();
        gm = &game.gm();
        // The type must be registered before findMethod below can look up Record by its name. Each
        // run has its own lookup here, since start() leads back to this method.
        engine.types().add<BarProbe>("BarProbe").method("Record", &BarProbe::Record);
        bar = game.find("UI/Loading")->addComponent<BarProbe>();
        BoundCall record{Ref<Component>(bar), engine.types().find("BarProbe")->findMethod("Record"), {}, true};
        gm->slider->onValueChanged.add(record);
    }
    GameObject* find(const char* path) { return game.find(path); }
    bool blocked() { return game.blocked(); }
    // Only changes the file. Tests call start() afterwards so that a fresh run reads it, and then
    // choose Continue or NewGame.
    void writeProgress(const std::string& json) { game.writeProgress(json); }
    std::vector<std::string> slotNames() { return game.slotNames(); }
    // A fatal assertion returns from this helper only, so after a failed start the calling test
    // records the failure and still runs its own checks.
    void startGame(const char* button) { ASSERT_TRUE(game.startGame(button)); }
};

}  // namespace

TEST_F(GameFlowTest, TitleScreenBeforeAnyGame) {
    EXPECT_FALSE(find("UI/Game")->activeSelf());
    EXPECT_FALSE(find("Object2D")->activeSelf());
    EXPECT_FALSE(gm->continueButton->interactable()) << "no progress file yet";
    EXPECT_TRUE(find("FadeUI/FadePanel")->activeSelf());
    EXPECT_FLOAT_EQ(gm->cameraAspect->camera_2D->orthographicSize(), 9.1f);
    EXPECT_FALSE(game.runner().engine().platform().multiTouchEnabled());
}

TEST_F(GameFlowTest, NewGameLoadsBehindTheBarAndShowsTheFirstRoom) {
    // Gives every load a duration, so that loading spans several frames instead of finishing at
    // once behind the bar.
    game.runner().engine().assets().setLatency(millis(40));
    ASSERT_TRUE(game.runner().tap("UI/Title/NewGame"));
    // Stops 10 ms short of the 2000 ms fade-out; the next step ends 10 ms past it. The bar
    // therefore has to appear within that 20 ms window.
    game.runner().advance(1990);
    EXPECT_FALSE(find("UI/Loading")->activeSelf()) << "the fade-out takes 2000 ms";
    game.runner().advance(20);
    EXPECT_TRUE(find("UI/Loading")->activeSelf());
    ASSERT_TRUE(runUntilGameShown(game.runner()));

    // The bar: 0.1 once started, 0.8 shared out over the view pictures, then a step for
    // each atlas and the music.
    std::vector<float> expected = {0.1f};
    // The count comes from the scene rather than being fixed here. With 5 views the shared part
    // would step through 0.26, 0.42, 0.58, 0.74 and 0.90, and the whole list would hold 1 + 5 + 4
    // = 10 values.
    const std::size_t views = gm->roomSprites_name.size();
    ASSERT_GE(views, 5u);
    for (std::size_t i = 1; i <= views; ++i) expected.push_back(0.1f + 0.8f * static_cast<float>(i) / static_cast<float>(views));
    expected.insert(expected.end(), {0.92f, 0.94f, 0.96f, 1.0f});
    // Fatal, because the loop below indexes both lists. It also catches a value reported twice or
    // a step left out, which comparing values one by one would not name clearly.
    ASSERT_EQ(bar->values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(bar->values[i], expected[i], 1e-5f) << i;

    // The pictures were asked for one at a time, rooms first, in index order.
    std::vector<std::string> asked;
    // Requests made in other modes are skipped, since only the asynchronous ones belong to the
    // sequence checked here.
    for (auto& r : game.runner().engine().assets().requests())
        if (r.mode == LoadMode::Async) asked.push_back(r.address);
    // Four room pictures and at least five view pictures make nine. Rooms take places 0 to 3, so
    // the first view picture is at place 4.
    ASSERT_GE(asked.size(), 9u);
    EXPECT_EQ(asked[0], "Assets/Test/Sprites/Room/Main_0.png");
    EXPECT_EQ(asked[3], "Assets/Test/Sprites/Room/Main_3.png");
    EXPECT_EQ(asked[4], "Assets/Test/Sprites/Room/BoxView.png");

    EXPECT_FALSE(find("UI/Loading")->activeSelf());
    EXPECT_FALSE(find("UI/Title")->activeSelf());
    EXPECT_TRUE(find("UI/Game")->activeSelf());
    EXPECT_TRUE(find("Object2D")->activeSelf());
    // Spot checks that loaded pictures end up at the index they were asked for: place 2 holds
    // Main_2 and digit 7 holds Num_7. A shifted list would show the wrong room without any load
    // failing.
    EXPECT_EQ(gm->rooms_Image[2]->sprite()->name(), "Main_2");
    EXPECT_EQ(gm->roomSprites[1]->name(), "BoxView_After");
    EXPECT_EQ(gm->sprite_Number[7]->name(), "Num_7");
    EXPECT_TRUE(gm->audioManager->bgm->isPlaying());
    EXPECT_FALSE(find("FadeUI/FadePanel")->activeSelf()) << "the fade-in hides the panel at its end";
    EXPECT_FALSE(blocked());
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"", "", "", ""}));
}

// Follows one turn closely, from the tap to its end, then goes round the other way past room 0.
// Repeating turns matters because each one moves rooms between two parents, and an offset left
// behind by one would displace the next.
TEST_F(GameFlowTest, TurnsAroundTheRingBothWays) {
    startGame("UI/Title/NewGame");
    auto room = [&](int i) { return gm->rooms[static_cast<std::size_t>(i)].get(); };

    ASSERT_TRUE(game.runner().tap("UI/Game/ArrowR"));
    EXPECT_TRUE(blocked());
    // The target is known as soon as the arrow is tapped; roomNum is checked only after the turn
    // has ended. Both the room being left and the one being entered hang under the moving parent,
    // so they slide together.
    EXPECT_EQ(gm->roomNum_Move, 1);
    EXPECT_EQ(room(0)->parent(), &gm->roomParent_Move->gameObject());
    EXPECT_EQ(room(1)->parent(), &gm->roomParent_Move->gameObject());
    // Placed at minus the x of RoomMoveValue, under a parent that has not moved before.
    EXPECT_NEAR(room(1)->transform().localPosition().x, 10.8f, 1e-5f);
    EXPECT_FLOAT_EQ(room(1)->transform().position().z, 0.0f) << "whatever the depth of RoomMoveValue";
    game.runner().advance(500);
    EXPECT_EQ(gm->roomNum, 1);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(room(0)->activeSelf());
    EXPECT_TRUE(room(1)->activeSelf());
    // Both rooms go back to the parent that stays still, including the one now hidden. The entered
    // room must then stand at world x 0, whatever distance the moving parent has covered.
    EXPECT_EQ(room(0)->parent(), gm->roomParent_NotMove.get());
    EXPECT_EQ(room(1)->parent(), gm->roomParent_NotMove.get());
    EXPECT_NEAR(room(1)->transform().position().x, 0.0f, 1e-4f);

    // From room 1 the left arrow gives 0, then wraps to 3, then 2. The position is checked after
    // every turn, so an offset that adds up would show by the second or third.
    for (int expected : {0, 3, 2}) {
        ASSERT_TRUE(game.runner().tap("UI/Game/ArrowL"));
        game.runner().advance(500);
        EXPECT_EQ(gm->roomNum, expected);
        EXPECT_NEAR(room(expected)->transform().position().x, 0.0f, 1e-4f) << expected;
        EXPECT_FALSE(blocked());
    }
    // One step back to the right, from 2 to 3, shows that changing direction works from a room
    // reached by left turns.
    ASSERT_TRUE(game.runner().tap("UI/Game/ArrowR"));
    game.runner().advance(500);
    EXPECT_EQ(gm->roomNum, 3);
    // Counts all four rooms, because checking the current one alone would not notice an earlier
    // room left switched on.
    int active = 0;
    for (int i = 0; i < 4; ++i) active += room(i)->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
}

// The second tap comes before any time is advanced, while the first turn is running. Its result is
// not asserted, as it is not meant to reach the arrow. The single log line shows that no second
// turn began.
TEST_F(GameFlowTest, TapsDuringATurnAreBlocked) {
    startGame("UI/Title/NewGame");
    ASSERT_TRUE(game.runner().tap("UI/Game/ArrowR"));
    game.runner().tap("UI/Game/ArrowR");  // lands on the block panel
    game.runner().advance(500);
    EXPECT_EQ(gm->roomNum, 1);
    EXPECT_EQ(game.logs().count("Block : True"), 1);
}

// The file must be written before start(), since the Continue button's state and the restored data
// both come from what that run finds. GameClear in the clear list is what turns into the gameClear
// flag, and the inventory order becomes the slot order.
TEST_F(GameFlowTest, ContinueRebuildsTheSavedInventory) {
    writeProgress(R"({"clear":["GameClear"],"after":[],"itemGet":["Coin","Key"],"itemUse":[],"inventory":["Coin","Key"]})");
    start();
    EXPECT_TRUE(gm->continueButton->interactable());
    startGame("UI/Title/Continue");
    EXPECT_TRUE(gm->gameClear);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Coin", "Key", "", ""}));
    EXPECT_FALSE(gm->itemManager->selectItem) << "a restore selects nothing";
    EXPECT_TRUE(gm->saveManager->Check_ItemGet("Coin"));
}

// The file has a clear flag and an item much like the one in the Continue test, so the different
// outcome comes from the button chosen.
TEST_F(GameFlowTest, NewGameReadsNothingEvenWithAProgressFile) {
    writeProgress(R"({"clear":["GameClear"],"after":[],"itemGet":["Coin"],"itemUse":[],"inventory":["Coin"]})");
    start();
    startGame("UI/Title/NewGame");
    EXPECT_FALSE(gm->gameClear);
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(gm->saveManager->Check_ItemGet("Coin"));
}

// The refused name leaves no gap: Coin is second in the file but takes the first slot. The file
// also lacks the clear, after, itemGet and itemUse lists, and the game still continues from it.
TEST_F(GameFlowTest, HostileSavedNamesLoadNothing) {
    writeProgress(R"({"inventory":["../../../etc/passwd","Coin"]})");
    start();
    startGame("UI/Title/Continue");
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Coin", "", "", ""}));
    EXPECT_TRUE(game.logs().contains("refused"));
}

// Four slots out of 1000 saved entries leave 996, the number the log must give. Repeated names are
// not merged, so the same item fills the whole row.
TEST_F(GameFlowTest, ASavedInventoryLongerThanTheRowLoadsOnlyWhatFits) {
    std::string list;
    // The comma goes before every entry except the first, which keeps the list valid JSON.
    for (int i = 0; i < 1000; ++i) list += std::string(i ? "," : "") + "\"Coin\"";
    writeProgress(R"({"clear":[],"after":[],"itemGet":["Coin"],"itemUse":[],"inventory":[)" + list + "]}");
    start();
    startGame("UI/Title/Continue");
    EXPECT_EQ(slotNames(), (std::vector<std::string>{"Coin", "Coin", "Coin", "Coin"}));
    EXPECT_TRUE(gm->game->activeSelf()) << "the game is shown after the usual loading time";
    EXPECT_FALSE(find("UI/Loading")->activeSelf());
    EXPECT_EQ(game.logs().count("the saved inventory holds 1000 items; the row is full, 996 are not shown"), 1);
}

// The same button opens and closes the panel, and only the closing tap writes the file. The second
// half starts a new run to show that the values come back from disk and not from memory.
TEST_F(GameFlowTest, SettingsAreSavedWhenThePanelCloses) {
    ASSERT_TRUE(game.runner().tap("UI/Title/Setting"));
    EXPECT_TRUE(find("UI/SettingPanel")->activeSelf());
    EXPECT_FALSE(std::filesystem::exists(game.content().dataFolder() / "SaveData_System.json")) << "opening saves nothing";
    gm->audioManager->bgmSlider->setValue(-80.0f);  // the minimum mutes the music
    ASSERT_TRUE(game.runner().tap("UI/Title/Setting"));
    EXPECT_FALSE(find("UI/SettingPanel")->activeSelf());
    EXPECT_TRUE(game.logs().contains("SystemSave"));

    start();  // the next run restores them
    EXPECT_TRUE(gm->audioManager->Mute("BGM"));
    EXPECT_FLOAT_EQ(gm->audioManager->Volume("BGM"), -80.0f);
    EXPECT_TRUE(gm->audioManager->bgmBlock->enabled());
    // Compared with exact zero, not a tolerance: muted music must be silent, not just very quiet.
    EXPECT_EQ(gm->audioManager->bgm->effectiveGain(), 0.0f);
}

// What the player hears after a restart, with the settings panel never opened: the
// saved levels reach the mixer, and the saved mute flags stand.
TEST_F(GameFlowTest, SavedSoundLevelsReachTheMixerAtStartUp) {
    // The cases vary level and mute separately. In the last one the effects are muted yet keep
    // their saved -40, so muting must not overwrite the level.
    struct Case {
        const char* file;
        float bgmDb, seDb;
        bool bgmMuted, seMuted;
    } cases[] = {
        {R"({"bgmMute":false,"seMute":false,"bgmVol":-30,"seVol":-12})", -30, -12, false, false},
        {R"({"bgmMute":true,"seMute":false,"bgmVol":-80,"seVol":0})", -80, 0, true, false},
        {R"({"bgmMute":false,"seMute":true,"bgmVol":-6,"seVol":-40})", -6, -40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before start() reads it. Opening it also discards the previous case's content.
        std::ofstream(game.content().dataFolder() / "SaveData_System.json") << c.file;
        start();
        AudioManager& am = *gm->audioManager;
        ASSERT_FALSE(find("UI/SettingPanel")->activeSelf());
        // Starts at 1, a level that no case uses, so a value left unwritten cannot pass for a
        // restored one.
        float bgmDb = 1, seDb = 1;
        ASSERT_TRUE(am.audioMixer->getFloat("BGMVol", bgmDb));
        ASSERT_TRUE(am.audioMixer->getFloat("SEVol", seDb));
        EXPECT_FLOAT_EQ(bgmDb, c.bgmDb);
        EXPECT_FLOAT_EQ(seDb, c.seDb);
        EXPECT_EQ(am.Mute("BGM"), c.bgmMuted);
        EXPECT_EQ(am.Mute("SE"), c.seMuted);
        // The expected gain is the source's own volume times the mixer level converted from
        // decibels, or zero when muted.
        const float bgmGain = c.bgmMuted ? 0.0f : am.bgm->volume() * AudioMixer::decibelsToGain(c.bgmDb);
        const float seGain = c.seMuted ? 0.0f : am.se->volume() * AudioMixer::decibelsToGain(c.seDb);
        EXPECT_NEAR(am.bgm->effectiveGain(), bgmGain, 1e-6);
        EXPECT_NEAR(am.se->effectiveGain(), seGain, 1e-6);
    }
}
