// The demo game as the player sees it, headless on the 9:16 reference screen and on a
// tall phone, through the record of the drawn frames (draw_record.h): the screen fade
// drawn at the title, at the start and before the ending, the loading bar filling
// over the opaque fade, the select line around the selected slot, the sliders' fill
// and knob for values across their range, the lamp's chain back at rest when
// the finger is lifted away from the lamp, and the back key closing the top-most
// panel or view.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/assets/sprite.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/headless_runner.h"
#include "engine/render/draw_record.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_geometry.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "progress/item_manager.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Plays the demo through its scene paths and checks what the last drawn frame shows. A Demo builds
// a runner on a fresh data folder, loads the main scene and draws one frame; a test then taps
// objects, lets time pass and asks for an object's visibility or its rectangle in pixels. Both
// answers describe the present moment of the run, so a change needs a wait or a frame before it is
// checked. The waits follow the game's fades and loading, which makes their sums matter when those
// times change. All tests but the one for the back key repeat on both screens, 9:16 and 9:20.
const ScreenSize kScreens[] = {{540, 960}, {1080, 2400}};
const std::string kRoom0 = "Object2D/RoomParent_NotMove/Room_0/Background/";

std::string str(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// The demo on a screen of its own, with a data folder of its own.
struct Demo {
    fs::path data;
    std::unique_ptr<HeadlessRunner> runner;

    explicit Demo(ScreenSize screen, const std::string& progress = {}) {
        // Process id, screen size and test name together keep test processes that run side by
        // side, and the two screens of one test, out of each other's saves.
        data = fs::temp_directory_path() /
               ("escape_demo_screen_" + std::to_string(::getpid()) + "_" + str(screen) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        fs::create_directories(data);
        // The temporary stream closes at the end of this statement, so the progress is fully on
        // disk before the runner is created. Without progress no file is written and the game
        // starts with no save.
        if (!progress.empty()) std::ofstream(data / "SaveData_Atelier.json") << progress;
        runner = std::make_unique<HeadlessRunner>(EngineConfig{ESCAPE_DEMO_CONTENT}, screen);
        // The data folder and the game's types are set before the scene is loaded, so both are in
        // place while its objects are built.
        runner->platform().setDataFolder(data.string());
        registerGameTypes(runner->engine().types());
        EXPECT_TRUE(runner->engine().loadSceneNow("Main"));
        // Visibility is read from the record of a drawn frame, so one has to be drawn before the
        // first question.
        runner->frames(1);
    }
    ~Demo() {
        // The runner goes first, so the game no longer uses the folder when it is deleted.
        runner.reset();
        fs::remove_all(data);
    }
    GameObject& find(const std::string& path) {
        GameObject* o = runner->scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        // A reference has to be returned and EXPECT_NE does not stop the function, so a missing
        // object ends the test here by an exception instead of a null dereference.
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    Visibility seen(const std::string& path) { return runner->visibility(find(path)); }
    bool tap(const std::string& path) { return runner->tap(path); }
    void wait(int ms) { runner->advance(ms); }
    ScreenSize screen() { return runner->platform().screenSize(); }
    // The element's rectangle on screen, in pixels.
    Rect rectOf(const std::string& path) {
        std::array<Vec2, 4> q;
        EXPECT_TRUE(uiScreenCorners(*find(path).getComponent<RectTransform>(), screen(), q)) << path;
        // Corners 0 and 2 lie diagonally opposite, so their difference is the size: (10, 20) and
        // (110, 70) give a rectangle at 10, 20 that is 100 wide and 50 high. This holds for
        // elements that are not rotated.
        return {q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
    }
    // From the title into the game: "NewGame" or "Continue".
    void start(const std::string& button) {
        // Lets the title finish fading in before the tap. The 6000 ms after it cover the fade out,
        // the loading and the fade into the room. An ASSERT that fails in here leaves start()
        // only; the calling test goes on.
        wait(1000);
        ASSERT_TRUE(tap("UI/Title/" + button));
        wait(6000);
        ASSERT_TRUE(find("UI/Game").activeInHierarchy());
    }
};

// A macro and not a function, so that a failure is reported at the line of the check. The do-while
// makes it one statement, which lets it follow an if without braces.
#define EXPECT_SEEN(demo, path) \
    do { \
        Visibility v_ = (demo).seen(path); \
        EXPECT_TRUE(v_.visible()) << (path) << ": " << v_.reason; \
    } while (0)

}  // namespace

TEST(DemoScreen, TheFadeIsDrawnAndTheLoadingBarFillsAboveIt) {
    for (ScreenSize screen : kScreens) {
        SCOPED_TRACE(str(screen));
        Demo d(screen);
        d.wait(300);
        // At 300 ms the fade is partly transparent: the panel itself counts as seen, and so does
        // the button beneath it. By 1200 ms the panel must have become fully transparent.
        EXPECT_SEEN(d, "FadeUI/FadePanel");  // the title fades in
        EXPECT_SEEN(d, "UI/Title/NewGame");
        d.wait(900);
        EXPECT_STREQ(sightName(d.seen("FadeUI/FadePanel").sight), sightName(Sight::Transparent)) << "faded in";

        ASSERT_TRUE(d.tap("UI/Title/NewGame"));
        d.wait(500);
        EXPECT_SEEN(d, "FadeUI/FadePanel");  // fading out
        EXPECT_SEEN(d, "UI/Title/NewGame");
        d.wait(1000);
        // Comparing the reason, not just the sight, pins down that it is the fade that hides the
        // button, and not an inactive title.
        EXPECT_EQ(d.seen("UI/Title/NewGame").reason, "covered by FadeUI/FadePanel");
        d.wait(600);
        // Loading: the bar and its fill are drawn over the opaque fade.
        EXPECT_SEEN(d, "FadeUI/Loading");
        EXPECT_SEEN(d, "FadeUI/Loading/Fill");
        const Rect bar = d.rectOf("FadeUI/Loading"), fill = d.rectOf("FadeUI/Loading/Fill");
        EXPECT_NEAR(fill.x, bar.x, 0.5f) << "the fill grows from the bar's left edge";
        EXPECT_LE(fill.x + fill.width, bar.x + bar.width + 0.5f);
        // Together with the 500, 1000 and 600 ms above this makes 6000 ms since the tap, the same
        // wait that start() uses.
        d.wait(3900);
        ASSERT_TRUE(d.find("UI/Game").activeInHierarchy());
        EXPECT_EQ(d.seen("FadeUI/FadePanel").reason, "not drawn: it is inactive") << "faded in and put away";
        EXPECT_SEEN(d, "UI/Game/ArrowR");
        EXPECT_SEEN(d, kRoom0 + "Door");

        // The ending: the game fades out, the ending screen fades in.
        GameManager& gm = *findGameManager(*d.runner->scene());
        // Starts the ending routine directly, without solving the puzzles that lead to it. After
        // 1700 ms the fade is part way and the door still shows through, after 3200 ms it covers
        // the door, and after 4700 ms the ending screen is visible.
        gm.startRoutine(gm.Finish(), "Finish");
        d.wait(1200 + 500);
        EXPECT_SEEN(d, "FadeUI/FadePanel");
        EXPECT_SEEN(d, kRoom0 + "Door");
        d.wait(1500);
        EXPECT_EQ(d.seen(kRoom0 + "Door").reason, "covered by FadeUI/FadePanel");
        d.wait(1500);
        EXPECT_SEEN(d, "UI/Finish/Picture");
        EXPECT_SEEN(d, "UI/Finish/ToHome");
    }
}

TEST(DemoScreen, TheSelectLineSurroundsTheSelectedSlot) {
    const char* kProgress =
        R"({"clear":[],"after":[],"itemGet":["Cutter","Battery","Fish"],"itemUse":[],"inventory":["Cutter","Battery","Fish"]})";
    for (ScreenSize screen : kScreens) {
        SCOPED_TRACE(str(screen));
        Demo d(screen, kProgress);
        d.start("Continue");
        // The row and the line as the item manager holds them, wherever they lie.
        ItemManager& items = *findGameManager(*d.runner->scene())->itemManager;
        // Begins in the middle, then goes back one slot and forward two, so the line has to follow
        // the selection in both directions along the row.
        for (std::size_t slot : {1u, 0u, 2u}) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const std::string path = items.inventory.at(slot)->gameObject().path();
            ASSERT_TRUE(d.tap(path));
            d.wait(300);
            ASSERT_EQ(items.selectItem.get(), items.inventory[slot].get());
            const std::string line = items.selectLine->gameObject().path();
            EXPECT_SEEN(d, line);
            EXPECT_SEEN(d, path);
            const Rect s = d.rectOf(path), l = d.rectOf(line);
            // Equal centres and a larger size together mean the line stands out on all four sides:
            // 8 pixels wider, for example, leaves 4 on the left and 4 on the right. Both being
            // seen also shows that the line does not hide its slot.
            EXPECT_NEAR(l.center().x, s.center().x, 0.5f);
            EXPECT_NEAR(l.center().y, s.center().y, 0.5f);
            EXPECT_GT(l.width, s.width);
            EXPECT_GT(l.height, s.height);
        }
    }
}

TEST(DemoScreen, SliderKnobsSitAtTheEndOfTheirFill) {
    for (ScreenSize screen : kScreens) {
        SCOPED_TRACE(str(screen));
        Demo d(screen);
        d.wait(1000);
        ASSERT_TRUE(d.tap("UI/Title/Setting"));
        d.wait(300);
        // The loading bar, shown as the start shows it.
        d.find("FadeUI/Loading").setActive(true);
        const Rect panel = d.rectOf("UI/SettingPanel/Panel");
        struct Case {
            const char* bar;
            const char* knob;  // empty: the bar has none
            float min, max;
        };
        const Case cases[] = {{"UI/SettingPanel/BGMSlider", "UI/SettingPanel/BGMSlider/Handle", -40, 0},
                              {"UI/SettingPanel/SESlider", "UI/SettingPanel/SESlider/Handle", -40, 0},
                              {"FadeUI/Loading", "", 0, 1}};
        for (const Case& c : cases)
            for (float t : {0.0f, 0.5f, 1.0f}) {
                SCOPED_TRACE(std::string(c.bar) + " at " + std::to_string(t));
                // Maps t onto the slider's own range: for -40 to 0, a t of 0.5 gives -40 + 40 *
                // 0.5 = -20, while the loading bar gets 0.5 itself.
                d.find(c.bar).getComponent<Slider>()->setValue(c.min + (c.max - c.min) * t);
                // The rectangles and the visibility are read after a frame with the new value, not
                // with the one before it.
                d.runner->frames(1);
                const Rect bar = d.rectOf(c.bar), fill = d.rectOf(std::string(c.bar) + "/Fill");
                // Where the fill must end: a bar at x 100 that is 300 wide ends its fill at 250
                // for a t of 0.5. The knob's centre is held to the same point.
                const float end = bar.x + bar.width * t;
                EXPECT_NEAR(fill.x, bar.x, 0.5f) << "the fill starts at the bar's left edge";
                EXPECT_NEAR(fill.x + fill.width, end, 0.5f);
                // At t = 0 the fill has no width, so there is nothing of it to see.
                if (t > 0) EXPECT_SEEN(d, std::string(c.bar) + "/Fill");
                // An empty knob path starts with the terminating zero; the loading bar is done
                // here, before a lookup that would throw.
                if (!*c.knob) continue;
                const Rect knob = d.rectOf(c.knob);
                EXPECT_NEAR(knob.center().x, end, 0.5f) << "the knob at the end of the fill";
                EXPECT_NEAR(knob.center().y, bar.center().y, 0.5f);
                EXPECT_GE(knob.x, panel.x) << "inside the panel";
                EXPECT_LE(knob.x + knob.width, panel.x + panel.width);
                EXPECT_SEEN(d, c.knob);
                // The minimum of 44 is in pixels of the small screen, so the other one skips it. A
                // check added below this line would run at 540x960 only.
                if (screen.width != 540) continue;
                // A finger's width to touch at 540x960.
                EXPECT_GE(d.rectOf(std::string(c.bar) + "/Bar").height, 44.0f);
                EXPECT_GE(knob.height, 44.0f);
            }
    }
}

TEST(DemoScreen, TheBackKeyClosesTheTopMostPanelOrViewAndNothingElse) {
    Demo d(kScreens[0]);
    d.wait(1000);
    GameObject& title = d.find("UI/Title");
    GameObject& settings = d.find("UI/SettingPanel");
    // Presses the key and lets the given time pass, so the panel or view has finished closing
    // before the state is checked.
    auto back = [&](int ms) {
        d.runner->pressKey(Key::Escape);
        d.wait(ms);
    };
    back(300);
    EXPECT_TRUE(title.activeInHierarchy()) << "nothing open on the title: nothing happens";
    ASSERT_TRUE(d.tap("UI/Title/Setting"));
    d.wait(300);
    ASSERT_TRUE(settings.activeInHierarchy());
    back(300);
    EXPECT_FALSE(settings.activeInHierarchy()) << "the settings close";
    EXPECT_TRUE(title.activeInHierarchy());

    d.start("NewGame");
    GameManager* gm = findGameManager(*d.runner->scene());
    ASSERT_NE(gm, nullptr);
    back(1000);
    EXPECT_TRUE(d.find("UI/Game").activeInHierarchy()) << "nothing open in a room: nothing happens";
    // -1 stands for the room itself with no close-up open; the tap on the desk below turns it to
    // 0.
    EXPECT_EQ(gm->roomTreeNum, -1);

    ASSERT_TRUE(d.tap(kRoom0 + "Desk"));
    d.wait(1000);
    ASSERT_EQ(gm->roomTreeNum, 0);
    ASSERT_TRUE(d.tap("UI/Game/HintButton"));
    d.wait(400);
    GameObject& hint = d.find("UI/Game/HintWindow/Hint");
    ASSERT_TRUE(hint.activeInHierarchy());
    // Two things are open now, the hint window over the desk's view. Each press may close just one
    // of them, so the view number must still be 0 after this one.
    back(400);
    EXPECT_FALSE(hint.activeInHierarchy()) << "the hint window closes first";
    EXPECT_EQ(gm->roomTreeNum, 0) << "the view under it stays";
    back(1000);
    EXPECT_EQ(gm->roomTreeNum, -1) << "then the close-up view goes back";
    // One press more than there are things to close: the room has to stay as it is, and the game
    // must not leave for the title.
    back(1000);
    EXPECT_EQ(gm->roomTreeNum, -1);
    EXPECT_TRUE(d.find("UI/Game").activeInHierarchy());
}

TEST(DemoScreen, TheLampsChainIsBackAtRestWhenTheFingerLeavesTheLamp) {
    for (ScreenSize screen : kScreens) {
        SCOPED_TRACE(str(screen));
        Demo d(screen);
        d.start("NewGame");
        const std::string lamp = kRoom0 + "FloorLamp";
        SpriteRenderer& chain = *d.find(lamp + "/Chain").getComponent<SpriteRenderer>();
        // Gives "none" for a missing sprite, so the comparison fails with a readable name instead
        // of following a null pointer.
        auto chainShown = [&] { return chain.sprite() ? chain.sprite()->name() : std::string("none"); };
        std::optional<Vec2> at = d.runner->screenPointOf(d.find(lamp));
        ASSERT_TRUE(at);
        // Screen y grows downwards, so adding moves the point lower: 288 pixels at a height of
        // 960, 720 at 2400.
        const Vec2 away{at->x, at->y + 0.3f * static_cast<float>(screen.height)};  // the floor below the lamp

        Input& input = d.runner->engine().input();
        // Press and release are sent one by one because tap() takes a single path, and here the
        // finger has to come up at another point. The frame between them lets the game react to
        // the press alone.
        input.pointerDown(*at);
        d.runner->frames(1);
        EXPECT_EQ(chainShown(), "Chain_1") << "pulled while pressed";
        EXPECT_SEEN(d, lamp + "/Chain");
        input.pointerUp(away);
        d.runner->frames(1);
        EXPECT_EQ(chainShown(), "Chain_0") << "back at rest when the finger is lifted away";
        EXPECT_SEEN(d, lamp + "/Chain");
        // The same 900 ms that follow the real click below, where the light does come on; its
        // absence here therefore means that no click was taken, not that the wait was too short.
        d.wait(900);
        EXPECT_STREQ(sightName(d.seen(lamp + "/Light").sight), sightName(Sight::NotDrawn)) << "no click, no light";

        input.pointerDown(*at);
        d.runner->frames(1);
        input.pointerUp(*at);
        d.runner->frames(1);
        EXPECT_EQ(chainShown(), "Chain_0");
        d.wait(900);
        EXPECT_SEEN(d, lamp + "/Light");  // a click lights the lamp
    }
}
