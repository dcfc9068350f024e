// The room gimmicks of the test game's room 3, each in a close-up view of its own,
// played through taps and checked again after "Continue": the pink chest (its clip
// ends in the view's clear sequence and it never goes inert), the cardboard box, the
// clock, the triple picture (its glow restarts each time the view is shown), a plain
// crate, the smoke (restarted each time it is shown) and the butterfly (fades in on
// frame time).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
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

// Opens each close-up of one room from its object in the background, lets the gimmick run, and
// checks it at chosen moments on either side of a clip's end or a wait. Gimmicks that take an item
// share one table-driven test, where a predicate tells whether the done state is showing; the
// chest and those that restart or animate have tests of their own. The times are tied to each
// other: opening a view already uses 400 ms, which later limits on clip time and frame counts
// allow for.
const std::string kBg = "Object2D/RoomParent_NotMove/Room_3/Background/";
// Openers live under Background and their close-ups under Views, so a gimmick needs a path from
// each.
const std::string kViews = "Object2D/RoomParent_NotMove/Room_3/Views/";
// Progress holding one item (each gimmick takes an item of its own).
std::string holding(const std::string& item) {
    // "Gear" becomes {"itemGet":["Gear"],"inventory":["Gear"]}. The name is inserted unescaped, so
    // it must not contain quotes or backslashes.
    return R"({"itemGet":[")" + item + R"("],"inventory":[")" + item + R"("]})";
}

struct RoomGimmicksSceneTest : ::testing::Test {
    TestGame game;
    // A run continued from `progress`, in room 3.
    void continueWith(const std::string& progress) {
        // The file has to be written before the restart, since the new run reads its progress from
        // it.
        game.writeProgress(progress);
        restart();
    }
    // A new run of the program on the saved files, in room 3.
    void restart() {
        ASSERT_TRUE(game.restart());
        ASSERT_TRUE(game.turn("ArrowL"));
    }
    // Does not check that a view appeared, because an opener that is already cleared opens in
    // place; callers assert whichever outcome they expect.
    void open(const std::string& opener) {
        ASSERT_TRUE(game.tap(kBg + opener));
        game.advance(400);
    }
    void back() { ASSERT_TRUE(game.back()); }
    bool active(const std::string& path) { return game.active(path); }
    SpriteRenderer& picture(const std::string& path) { return *game.find(path)->getComponent<SpriteRenderer>(); }
    Animator& animator(const std::string& path) { return *game.find(path)->getComponent<Animator>(); }
    std::string spriteName(const std::string& path) { return game.spriteName(path); }
    bool touchable(const std::string& path) { return game.touchable(path); }
    bool select(const std::string& item) { return game.select(item); }
    int slotOf(const std::string& item) const { return game.slotOf(item); }
};

// The absolute value lets a quaternion and its negative count as equal, since both are the same
// rotation.
bool near(Quat a, Quat b) { return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-4f; }

// A gimmick that takes `item` in its view `view` (opened by `opener`): its object,
// and its done state before (false) and after the item is used.
struct ItemGimmickCase {
    const char* opener;
    // Also the key under which the clear is recorded.
    const char* view;
    const char* object;
    const char* item;
    // Has to be false before the item is used and until the clip ends, so it must test something
    // the finished gimmick alone shows.
    std::function<bool(RoomGimmicksSceneTest&, const std::string& gimmick)> done;
};

const std::vector<ItemGimmickCase>& itemGimmickCases() {
    static const std::vector<ItemGimmickCase> cases = {
        {"Danboru", "DanboruView", "Box", "Cutter",
         [](RoomGimmicksSceneTest& t, const std::string& g) {
             // Compares with the atlas sprite itself rather than by name, so a separately loaded
             // picture with the same name would not do.
             return t.active(g + "/Flap") && t.picture(g + "/Flap").sprite() == t.game.gm().SpriteAtlasLoad("BoxLid");
         }},
        {"Clock", "ClockView", "Face", "Gear",
         [](RoomGimmicksSceneTest& t, const std::string& g) {
             // Each hand is compared with its own marker, the hour hand with M0 and the minute
             // hand with M1, by world rotation.
             auto turned = [&](const char* hand, const char* marker) {
                 return near(t.game.find(g + "/" + hand)->transform().rotation(),
                             t.game.find(g + "/" + marker)->transform().rotation());
             };
             return t.picture(g + "/Hour").enabled() && turned("Hour", "M0") && turned("Minute", "M1");
         }},
        {"Art", "ArtView", "Art", "Brush",
         [](RoomGimmicksSceneTest& t, const std::string& g) {
             // The glow has an animator of its own on a child object. It keeps playing when the
             // animator of the gimmick itself is switched off.
             Animator& glow = t.animator(g + "/Glow");
             return t.picture(g + "/Frame").color() == Color{1, 1, 1, 1} && glow.enabled() &&
                    glow.currentState() == "Shine" && glow.isPlaying();
         }},
        // The plain gimmick: its done state is inertness; the clear shows the crate's mark.
        {"Crate", "CrateView", "Crate", "Crowbar",
         [](RoomGimmicksSceneTest& t, const std::string& g) {
             // The mark alone would not show inertness, so the crate's animator has to be off as
             // well.
             return t.picture(g + "/Mark").enabled() && !t.animator(g).enabled();
         }},
    };
    return cases;
}

}  // namespace

TEST_F(RoomGimmicksSceneTest, EachItemGimmickTakesItsItemGoesInertAndIsDoneAgainAfterContinue) {
    for (const ItemGimmickCase& c : itemGimmickCases()) {
        SCOPED_TRACE(c.opener);
        const std::string view = kViews + c.view;
        const std::string gimmick = view + "/" + c.object;
        // Each case starts from progress of its own, holding only the item it needs.
        continueWith(holding(c.item));
        open(c.opener);
        ASSERT_TRUE(active(view));
        EXPECT_FALSE(c.done(*this, gimmick));
        ASSERT_TRUE(select(c.item));
        ASSERT_TRUE(game.tap(gimmick));
        EXPECT_TRUE(game.blocked());
        EXPECT_EQ(slotOf(c.item), -1);
        EXPECT_TRUE(game.gm().saveManager->Check_Clear(c.view)) << "recorded when the item is used";
        // Checks at 300 ms and 550 ms enclose the end of the clip: the item is gone and the clear
        // recorded at once, but the done look and the release of input wait for the clip.
        game.advance(300);
        EXPECT_FALSE(c.done(*this, gimmick)) << "not before the clip's end";
        game.advance(250);
        EXPECT_FALSE(game.blocked()) << "the clip's AnimationEnd lifts the block";
        EXPECT_TRUE(c.done(*this, gimmick));
        EXPECT_FALSE(touchable(gimmick));
        EXPECT_TRUE(active(view)) << "the view stays open";

        // The item was used up, so the done state seen in this run can only come from the saved
        // clear.
        restart();
        open(c.opener);
        ASSERT_TRUE(active(view));
        EXPECT_TRUE(c.done(*this, gimmick)) << "done at creation";
        EXPECT_FALSE(touchable(gimmick));
        // With the animator off, the clip cannot play again over the restored state.
        EXPECT_FALSE(animator(gimmick).enabled());
    }
}

TEST_F(RoomGimmicksSceneTest, PinkChestClearsItsViewAndStaysTouchable) {
    continueWith(holding("ChestKey"));
    const std::string lid = kViews + "ChestView/Lid";
    open("Chest");
    ASSERT_TRUE(active(kViews + "ChestView"));
    EXPECT_EQ(spriteName(lid), "Lid_0");
    ASSERT_TRUE(select("ChestKey"));
    ASSERT_TRUE(game.tap(lid));
    EXPECT_TRUE(game.blocked());
    EXPECT_EQ(slotOf("ChestKey"), -1);
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("ChestView"));
    // Taken in the middle of the clip, when its event has already changed the lid's picture.
    game.advance(200);
    EXPECT_EQ(spriteName(lid), "Lid_1") << "the clip's SpriteRequest(1)";
    // This is 950 ms after the tap. The clip is over, but unlike in the item gimmicks its end does
    // not lift the block, because the clear sequence takes over from there.
    game.advance(350 + 400);
    EXPECT_TRUE(game.blocked()) << "the clear sequence waits before closing the view";
    EXPECT_TRUE(active(kViews + "ChestView"));
    // Now 1950 ms after the tap, past the sequence's wait and the closing of the view.
    game.advance(1000);
    EXPECT_FALSE(active(kViews + "ChestView"));
    EXPECT_TRUE(active(kBg + "Chest/Chest_Open"));
    EXPECT_TRUE(game.logs().contains("CLEAR"));
    EXPECT_FALSE(game.blocked());
    EXPECT_TRUE(touchable(lid)) << "the chest does not go inert";
    EXPECT_TRUE(animator(lid).enabled());

    // The clear was recorded at the tap, so the continued run goes straight to the opened chest
    // and the key stays used.
    restart();
    open("Chest");
    EXPECT_TRUE(active(kBg + "Chest/Chest_Open")) << "cleared: the tap opens the chest instead of its view";
    EXPECT_FALSE(active(kViews + "ChestView"));
    EXPECT_EQ(slotOf("ChestKey"), -1);
}

TEST_F(RoomGimmicksSceneTest, TripleArtGlowStartsOverEachTimeItsViewIsShown) {
    continueWith(holding("Brush"));
    const std::string art = kViews + "ArtView/Art";
    open("Art");
    ASSERT_TRUE(select("Brush"));
    ASSERT_TRUE(game.tap(art));
    // Runs past the end of the clip, which is when the glow begins.
    game.advance(550);
    ASSERT_TRUE(animator(art + "/Glow").isPlaying());
    // The glow must first get beyond 0.9, otherwise the low time after reopening would prove
    // nothing.
    game.advance(1000);
    EXPECT_GT(animator(art + "/Glow").stateTime(), 0.9f);
    back();
    open("Art");
    ASSERT_TRUE(active(kViews + "ArtView"));
    // The limit is 0.5 and not close to zero because open() itself lets 400 ms pass after the tap.
    EXPECT_LT(animator(art + "/Glow").stateTime(), 0.5f) << "restarted when the view was shown again";
    EXPECT_TRUE(animator(art + "/Glow").isPlaying());

    restart();
    open("Art");
    // In this run the glow was started by the saved state instead of the item, and it has to
    // restart in the same way.
    game.advance(1000);
    back();
    open("Art");
    EXPECT_LT(animator(art + "/Glow").stateTime(), 0.5f) << "also after Continue";
}

TEST_F(RoomGimmicksSceneTest, SmokePlaysEachTimeItsViewIsShown) {
    continueWith(R"({"itemGet":[],"inventory":[]})");
    const std::string smoke = kViews + "SmokeView/Smoke";
    // Both passes do the same; the restart at the end of the first makes the second one begin in a
    // run that has not shown the view yet.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "after Continue");
        open("Chimney");
        ASSERT_TRUE(active(kViews + "SmokeView"));
        EXPECT_EQ(animator(smoke).currentState(), "Smoke");
        EXPECT_TRUE(animator(smoke).isPlaying());
        EXPECT_EQ(picture(smoke + "/Puff").sprite(), game.gm().SpriteAtlasLoad("Smoke_0")) << "the atlas picture";
        game.advance(1000);
        // Lets the clip get far enough that the time below 0.5 after reopening can only mean a new
        // start.
        EXPECT_GT(animator(smoke).stateTime(), 0.9f);
        back();
        open("Chimney");
        EXPECT_LT(animator(smoke).stateTime(), 0.5f) << "started over when shown again";
        EXPECT_TRUE(animator(smoke).isPlaying());
        if (run == 0) restart();
    }
}

TEST_F(RoomGimmicksSceneTest, ButterflyFadesInOnFrameTimeThenFlutters) {
    continueWith(R"({"itemGet":[],"inventory":[]})");
    const std::string butterfly = kViews + "GardenView/Butterfly";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "after Continue");
        open("Garden");
        ASSERT_TRUE(active(kViews + "GardenView"));
        // Only 400 ms have passed since the tap, and the fade alone takes a second, so full
        // opacity is still out of reach.
        EXPECT_LT(picture(butterfly).color().a, 1.0f) << "a wait of up to a second, then a fade of one";
        EXPECT_EQ(picture(butterfly).sprite(), game.gm().SpriteAtlasLoad("Wing_0"));
        // Wait (at most a second) and fade (a second), then a wing change a second apart.
        float last = picture(butterfly).color().a;
        SpritePtr wing = picture(butterfly).sprite();
        int rises = 0, opaqueAt = -1;
        std::vector<int> changes;
        // 300 frames are about five seconds at 60 a second. Wait and fade end within 120 frames
        // and the second wing change comes about 61 later, so both changes fit well inside.
        for (int f = 0; f < 300; ++f) {
            game.runner().frames(1);
            const float a = picture(butterfly).color().a;
            // The alpha may stand still during the wait but must never fall, which rules out a
            // fade that starts over.
            ASSERT_GE(a, last) << "frame " << f;
            rises += a > last;
            last = a;
            // Keeps the first fully opaque frame only; -1 means that it has not been reached.
            if (opaqueAt < 0 && picture(butterfly).color() == Color{1, 1, 1, 1}) opaqueAt = f;
            if (picture(butterfly).sprite() != wing) {
                ASSERT_GE(opaqueAt, 0) << "no wing change before the fade ends";
                changes.push_back(f);
                // The new picture becomes the reference, so each change is counted once and not
                // again on every following frame.
                wing = picture(butterfly).sprite();
            }
        }
        // A one-second fade has about 60 steps. With no wait at all, some 24 of them pass inside
        // open(), which still leaves about 36.
        EXPECT_GT(rises, 30) << "the alpha climbs frame by frame";
        // Needed before the upper limit, which the unset value -1 would also satisfy.
        ASSERT_GE(opaqueAt, 0);
        EXPECT_LT(opaqueAt, 120);
        ASSERT_GE(changes.size(), 2u);
        EXPECT_EQ(changes[0], opaqueAt + 1) << "the first change comes on the frame after the fade";
        EXPECT_NEAR(changes[1] - changes[0], 60, 1) << "then one a second";
        EXPECT_EQ(picture(butterfly).color(), (Color{1, 1, 1, 1}));
        if (run == 0) {
            back();
            restart();
        }
    }
}
