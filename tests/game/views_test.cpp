// Close-up views, clear sequences and items in the test game, tap by tap: nesting and
// "Back", the solve of a view with the object shown open and an item picked up from
// it, the view behind a door with its 300/1000/600 ms steps, after pictures, the
// exclusive open picture, placing an item, combining two, "Continue" rebuilding it,
// and the game's way out played to its ending.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "puzzles/arrow_button.h"
#include "tests/support/test_game.h"

using namespace engine;

namespace {

// The paths below are built from this one, so it has to stay first: objects at namespace scope in
// one file are initialised in the order in which they are defined.
const std::string kRoom = "Object2D/RoomParent_NotMove/Room_0/";
const std::string kBg = kRoom + "Background/";
const std::string kViews = kRoom + "Views/";

// Each test gets its own TestGame, already started as a new game by SetUp. A failed ASSERT there
// keeps the test body from running at all.
struct ViewsTest : ::testing::Test {
    TestGame game;
    void SetUp() override { ASSERT_TRUE(game.startGame()); }

    // The path must name an existing object, because the result of find is used directly. The
    // answer is the object's own flag.
    bool active(const std::string& path) { return game.find(path)->activeSelf(); }
    // An arrow counts as shown when its image is enabled; whether its object is active is not
    // looked at.
    bool arrowShown(ArrowButton* arrow) { return arrow->image->enabled(); }
    // How many one-shots of the effect have started so far.
    int oneShots(SE se) {
        // The recording covers the whole run, so the result is a running total. A test that cares
        // about one moment takes the count before and after it, as the door test does.
        auto& out = *game.runner().engine().audio().recording();
        // The enum value is the index into audioClips, so that list has to be in the order of SE.
        // Commands are matched by clip name, and two effects sharing a name would be counted
        // together.
        const std::string& clip = game.gm().audioManager->audioClips[static_cast<std::size_t>(se)]->name();
        int n = 0;
        for (auto& c : out.commands())
            if (c.kind == AudioCommandKind::OneShot && c.clip == clip) ++n;
        return n;
    }
    // Starts the routine that ends a solved view, without working its puzzle, so the view has to
    // be the open one. With a sound, wait is the pause before it, and a further 500 ms pass before
    // the view starts to close.
    void solveTopView(SE se = SE::Key_Oven, int wait = 500) {
        game.gm().startRoutine(game.gm().Back_Clear_NoChange(se, wait, std::nullopt));
    }
    // The progress is written before the restart so that "Continue" finds it. The restart replaces
    // the game begun in SetUp, so tests that need the manager ask for game.gm() after this call. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void continueWith(const std::string& progress) {
        game.writeProgress(progress);
        game.start();
        ASSERT_TRUE(game.startGame("UI/Title/Continue"));
    }
};

}  // namespace

// roomTreeNum is the index of the open view: -1 in the room, 0 in the box's view, 1 in the note's
// view opened from it. Each Back lowers it by one and shows what lay beneath.
TEST_F(ViewsTest, NestedViewsOpenAndCloseWithBack) {
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap(kBg + "Box"));
    EXPECT_TRUE(game.blocked());
    EXPECT_TRUE(gm.imageFadeCamera->enabled());
    // The transition takes about 333 ms, so 400 ms is enough to see it finished and input free
    // again.
    game.advance(400);
    EXPECT_FALSE(game.blocked()) << "released at the end of GameScreenFade";
    EXPECT_FALSE(gm.imageFadeCamera->enabled());
    EXPECT_EQ(gm.roomTreeNum, 0);
    EXPECT_TRUE(active(kViews + "BoxView"));
    EXPECT_FALSE(active(kRoom + "Background"));
    EXPECT_TRUE(arrowShown(gm.arrow_Back.get()));
    EXPECT_FALSE(arrowShown(gm.arrow_L.get()));
    EXPECT_EQ(game.find(kViews + "BoxView")->getComponent<SpriteRenderer>()->sprite()->name(), "BoxView");
    EXPECT_TRUE(game.logs().contains("セーブデータのクリアチェック：初期Box"));

    ASSERT_TRUE(game.tap(kViews + "BoxView/Note"));
    game.advance(400);
    EXPECT_EQ(gm.roomTreeNum, 1);
    EXPECT_TRUE(active(kViews + "NoteView"));
    EXPECT_FALSE(active(kViews + "BoxView"));

    ASSERT_TRUE(game.tap("UI/Game/ArrowBack"));
    game.advance(400);
    EXPECT_EQ(gm.roomTreeNum, 0);
    EXPECT_TRUE(active(kViews + "BoxView"));
    EXPECT_FALSE(active(kViews + "NoteView"));
    // Back also empties the slot of the view it left, so no closed view stays in the tree above
    // the current index.
    EXPECT_FALSE(gm.rooms_Tree[1]);

    ASSERT_TRUE(game.tap("UI/Game/ArrowBack"));
    game.advance(400);
    EXPECT_EQ(gm.roomTreeNum, -1);
    EXPECT_TRUE(active(kRoom + "Background"));
    EXPECT_TRUE(arrowShown(gm.arrow_L.get()));
    EXPECT_FALSE(arrowShown(gm.arrow_Back.get()));
    EXPECT_FALSE(game.blocked());

    // The log still holds the choice made at the first opening. Without clearing it, the check
    // after the second opening would find that old text.
    game.logs().clear();
    ASSERT_TRUE(game.tap(kBg + "Box"));  // the picture was chosen the first time
    game.advance(400);
    EXPECT_FALSE(game.logs().contains("セーブデータのクリアチェック"));
}

// Counted from the solve, the sound comes at 500 ms, the closing transition starts at 1000 ms and
// is over by 1400 ms. Input stays blocked all the way through.
TEST_F(ViewsTest, SolvedViewClosesShowsTheObjectOpenAndGivesItsItem) {
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap(kBg + "Box"));
    game.advance(400);
    solveTopView();
    // No time has passed since the routine was started, so the clear is recorded before its first
    // wait and does not depend on the closing being played out.
    EXPECT_TRUE(gm.saveManager->Check_Clear("BoxView"));
    EXPECT_TRUE(game.blocked());
    // The 499 + 1 steps pin the moment exactly: nothing at 499 ms, one sound at 500 ms. The next
    // pair does the same for the transition, which is still off at 999 ms and on at 1000 ms.
    game.advance(499);
    EXPECT_EQ(oneShots(SE::Key_Oven), 0);
    game.advance(1);
    EXPECT_EQ(oneShots(SE::Key_Oven), 1);
    game.advance(499);
    EXPECT_FALSE(gm.imageFadeCamera->enabled());
    game.advance(1);
    EXPECT_TRUE(gm.imageFadeCamera->enabled()) << "the transition starts 500 ms after the sound";
    game.advance(400);
    EXPECT_FALSE(active(kViews + "BoxView"));
    EXPECT_TRUE(active(kRoom + "Background"));
    EXPECT_TRUE(active(kBg + "Box/Box_Open"));
    EXPECT_TRUE(game.logs().contains("CLEAR"));
    EXPECT_FALSE(game.blocked());
    // Once solved, the box toggles its open picture and no longer leads to this view, so the
    // view's picture is given up when it closes.
    EXPECT_TRUE(game.find(kViews + "BoxView")->getComponent<SpriteRenderer>()->sprite()->released());

    ASSERT_TRUE(game.tap(kBg + "Box"));  // the coin lies in the open box
    game.advance(100);
    EXPECT_FALSE(active(kBg + "Box/Box_Open/Get_Coin"));
    EXPECT_TRUE(active(kBg + "Box/Box_Open"));
    EXPECT_EQ(game.slotNames()[0], "Coin");
    EXPECT_FALSE(game.blocked());
    EXPECT_TRUE(active("UI/Game/ItemPanel")) << "a new item is shown large";

    ASSERT_TRUE(game.tap("UI/Game/ItemPanel/Close"));
    // With the coin gone the same tap reaches the box itself and hides its open picture. The tap
    // before it took the coin and left the box open.
    ASSERT_TRUE(game.tap(kBg + "Box"));
    EXPECT_FALSE(active(kBg + "Box/Box_Open"));
    EXPECT_TRUE(game.logs().contains("閉じました"));

    // The next run rebuilds all of it from the progress file.
    game.start();
    ASSERT_TRUE(game.startGame("UI/Title/Continue"));
    EXPECT_EQ(game.slotNames()[0], "Coin");
    EXPECT_TRUE(game.find(kBg + "BoxMark")->getComponent<SpriteRenderer>()->enabled()) << "GameClear view";
    EXPECT_FALSE(game.find(kBg + "CoinView")->getComponent<SpriteRenderer>()->enabled()) << "the coin is taken";
    ASSERT_TRUE(game.tap(kBg + "Box"));
    EXPECT_TRUE(active(kBg + "Box/Box_Open")) << "a solved object toggles open instead of opening its view";
    // The manager is asked for again here, because gm was taken before the restart and belongs to
    // the earlier run.
    EXPECT_EQ(game.gm().roomTreeNum, -1);
    EXPECT_FALSE(active(kBg + "Box/Box_Open/Get_Coin")) << "created with the open box, already taken";
}

// Counted from the solve, the view starts to close at 500 ms and is closed at about 833 ms. The
// door sounds 300 ms later, at about 1133 ms. After another 1000 ms the transition into the
// cabinet starts, and it is done at about 2467 ms.
TEST_F(ViewsTest, SolvedDoorLeadsIntoTheViewBehind) {
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap(kBg + "Door"));
    game.advance(400);
    solveTopView(SE::none, 500);
    game.advance(499);
    EXPECT_FALSE(gm.imageFadeCamera->enabled());
    game.advance(1);
    EXPECT_TRUE(gm.imageFadeCamera->enabled()) << "no sound, no second pause";
    EXPECT_TRUE(active(kBg + "Door/Door_Open")) << "the room shows the unlocked door open as the view closes";
    // Transition end (about 333 ms later), then 300 ms, then the door sounds.
    game.advance(320);
    // Taken at 820 ms, shortly before the transition ends. Comparing with this count leaves out
    // door sounds played earlier; the next step reaches 1150 ms, just past the expected sound.
    const int doorsBefore = oneShots(SE::Door);
    game.advance(330);
    EXPECT_TRUE(active(kBg + "Door/Door_Open"));
    EXPECT_EQ(oneShots(SE::Door), doorsBefore + 1);
    EXPECT_TRUE(game.blocked());
    // This reaches 2140 ms, when the second transition has barely begun: the cabinet must not be
    // shown yet, and input must still be held between the two transitions.
    game.advance(990);
    EXPECT_FALSE(active(kViews + "CabinetView"));
    EXPECT_TRUE(game.blocked());
    game.advance(400);
    EXPECT_TRUE(active(kViews + "CabinetView"));
    EXPECT_FALSE(game.blocked());
    EXPECT_FALSE(gm.enterTheRoom);

    ASSERT_TRUE(game.tap("UI/Game/ArrowBack"));
    game.advance(400);
    EXPECT_FALSE(active(kBg + "Door/Door_Open")) << "leaving the room closed the exclusive picture";
    // On a later visit the door needs no solve: its picture opens at once, and the transition into
    // the cabinet follows after 600 ms. At 590 ms the cabinet is still hidden, and at 990 ms it is
    // open, since 600 + 333 is about 933.
    ASSERT_TRUE(game.tap(kBg + "Door"));
    EXPECT_TRUE(game.blocked());
    EXPECT_TRUE(active(kBg + "Door/Door_Open"));
    game.advance(590);
    EXPECT_FALSE(active(kViews + "CabinetView"));
    game.advance(400);
    EXPECT_TRUE(active(kViews + "CabinetView"));
    EXPECT_FALSE(game.blocked());
}

// A solve started while the view is still opening (the developer key) holds input
// for its whole run: the end of the opening transition does not free it, so the back
// arrow cannot pop the view under the solve.
TEST_F(ViewsTest, ASolveStartedWhileTheViewOpensKeepsInputUntilItsEnd) {
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap(kBg + "Box"));
    // 10 ms is well inside the opening transition of about 333 ms, so the solve and the opening
    // overlap.
    game.advance(10);
    solveTopView();
    // Now 700 ms after the tap. The opening ended at about 333 ms, and the solve, begun at 10 ms,
    // starts its closing transition only at about 1010 ms. Nothing but the solve itself can be
    // holding input here.
    game.advance(690);
    EXPECT_TRUE(game.blocked()) << "the opening has ended, the solve still runs";
    // A true result from tap does not show that the arrow acted. A back step would take the block
    // and log it, so an unchanged count of those log entries is the proof.
    const int backsBefore = game.logs().count("Block : True");
    ASSERT_TRUE(game.tap("UI/Game/ArrowBack"));
    EXPECT_EQ(game.logs().count("Block : True"), backsBefore) << "the back arrow is not reached";
    game.advance(2000);
    EXPECT_EQ(gm.roomTreeNum, -1);
    EXPECT_FALSE(active(kViews + "BoxView"));
    EXPECT_TRUE(active(kRoom + "Background"));
    EXPECT_TRUE(active(kBg + "Box/Box_Open"));
    EXPECT_TRUE(gm.saveManager->Check_Clear("BoxView"));
    EXPECT_FALSE(game.blocked());
    EXPECT_TRUE(game.logs().texts(LogLevel::Error).empty());
}

TEST_F(ViewsTest, ExclusiveAndIndependentOpenPicturesAfterContinue) {
    // BoxView and ShelfView are solved and the coin is already taken, so a tap on the box toggles
    // its picture at once and picks nothing up. DoorView is left out so that the door still opens
    // its view.
    continueWith(R"({"clear":["BoxView","ShelfView"],"after":[],"itemGet":["Coin"],"itemUse":[],"inventory":["Coin"]})");
    EXPECT_TRUE(active(kBg + "Shelf/Shelf_Open")) << "a solved OpenKeep object is shown open at creation";
    ASSERT_TRUE(game.tap(kBg + "Box"));
    EXPECT_TRUE(active(kBg + "Box/Box_Open"));
    ASSERT_TRUE(game.tap(kBg + "Shelf"));
    EXPECT_FALSE(active(kBg + "Shelf/Shelf_Open"));
    EXPECT_TRUE(active(kBg + "Box/Box_Open")) << "the independent picture leaves the exclusive one alone";
    ASSERT_TRUE(game.tap(kBg + "Shelf"));
    EXPECT_TRUE(active(kBg + "Shelf/Shelf_Open"));
    ASSERT_TRUE(game.tap(kBg + "Door"));  // the door's exclusive picture replaces the box's
    EXPECT_FALSE(active(kBg + "Door/Door_Open")) << "the door's view is not solved: it opens its view";
    game.advance(400);
    EXPECT_TRUE(active(kViews + "DoorView"));
    EXPECT_FALSE(active(kBg + "Box/Box_Open")) << "leaving the room hides the exclusive picture";
}

// An OpenKeep object solved in play stays as independent as after "Continue": the
// exclusive picture of another object neither hides it nor is hidden by it.
TEST_F(ViewsTest, AnOpenKeepObjectSolvedInPlayStaysIndependent) {
    // Only the box is solved in the progress. The shelf is solved below during play, so its open
    // picture comes from the solve and not from the creation of the room.
    continueWith(R"({"clear":["BoxView"],"after":[],"itemGet":["Coin"],"itemUse":[],"inventory":["Coin"]})");
    ASSERT_TRUE(game.tap(kBg + "Shelf"));
    game.advance(400);
    ASSERT_TRUE(active(kViews + "ShelfView"));
    solveTopView();
    game.advance(2000);
    ASSERT_FALSE(game.blocked());
    EXPECT_TRUE(active(kBg + "Shelf/Shelf_Open"));
    EXPECT_FALSE(game.gm().keep_Open) << "an independent picture is not the exclusive one";

    // Both runs make the same taps from the same state, box shut and shelf open. The taps also end
    // in that state: the box opens, the shelf shuts and opens again, then the box shuts. This lets
    // the second run expect exactly what the first did.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "in play" : "after Continue");
        if (run == 1) {
            game.start();
            ASSERT_TRUE(game.startGame("UI/Title/Continue"));
        }
        ASSERT_TRUE(game.tap(kBg + "Box"));
        EXPECT_TRUE(active(kBg + "Box/Box_Open"));
        EXPECT_TRUE(active(kBg + "Shelf/Shelf_Open"));
        ASSERT_TRUE(game.tap(kBg + "Shelf"));
        EXPECT_FALSE(active(kBg + "Shelf/Shelf_Open"));
        EXPECT_TRUE(active(kBg + "Box/Box_Open"));
        ASSERT_TRUE(game.tap(kBg + "Shelf"));
        ASSERT_TRUE(game.tap(kBg + "Box"));
        EXPECT_FALSE(active(kBg + "Box/Box_Open"));
        EXPECT_TRUE(active(kBg + "Shelf/Shelf_Open"));
    }
}

TEST_F(ViewsTest, ViewInItsAfterStateShowsItsAfterPicture) {
    // The after state is kept under "Box", while a solve of the view is kept under "BoxView". As
    // "BoxView" is not in the clear list, the box does not count as solved and a tap still opens
    // its view.
    continueWith(R"({"clear":["Box"],"after":["Box"],"itemGet":[],"itemUse":[],"inventory":[]})");
    ASSERT_TRUE(game.tap(kBg + "Box"));
    game.advance(400);
    EXPECT_EQ(game.find(kViews + "BoxView")->getComponent<SpriteRenderer>()->sprite()->name(), "BoxView_After");
    EXPECT_TRUE(game.logs().contains("セーブデータのクリアチェック：アフター"));
}

TEST_F(ViewsTest, PlacingTheSelectedItemAndCombiningTwo) {
    continueWith(R"({"clear":[],"after":[],"itemGet":["Book","Coin"],"itemUse":[],"inventory":["Book","Coin"]})");
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap("UI/Game/Inventory/Slot_0"));  // select the book
    // The selection is the very object held in the slot, not another one of the same name.
    EXPECT_EQ(gm.itemManager->selectItem.get(), gm.itemManager->inventory[0].get());
    ASSERT_TRUE(game.tap(kBg + "Shelf"));
    game.advance(400);
    // The placeholder takes the selected item: its sprite comes on and its collider goes off, so
    // it cannot be tapped a second time. BookPlaced comes on with it, and the use is saved.
    ASSERT_TRUE(game.tap(kViews + "ShelfView/Put_Book"));
    auto* placed = game.find(kViews + "ShelfView/Put_Book");
    EXPECT_TRUE(placed->getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(placed->getComponent<Collider2D>()->enabled());
    EXPECT_TRUE(game.find(kViews + "ShelfView/BookPlaced")->getComponent<SpriteRenderer>()->enabled());
    EXPECT_EQ(game.slotNames()[0], "");
    EXPECT_TRUE(gm.saveManager->Check_ItemUse("Book"));

    game.start();
    ASSERT_TRUE(game.startGame("UI/Title/Continue"));
    ASSERT_TRUE(game.tap(kBg + "Shelf"));
    game.advance(400);
    // Looked up again because the restart built the scene anew; the earlier pointer belongs to the
    // run before it.
    placed = game.find(kViews + "ShelfView/Put_Book");
    EXPECT_TRUE(placed->getComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(placed->getComponent<Collider2D>()->enabled());
    EXPECT_TRUE(game.find(kViews + "ShelfView/BookPlaced")->getComponent<SpriteRenderer>()->enabled());
    // Placing the book left slot 0 empty during play. After "Continue" the slots are filled from
    // the front, so the coin has moved from slot 1 to slot 0.
    EXPECT_EQ(game.slotNames(), (std::vector<std::string>{"Coin", "", "", ""}));
}

// A first tap on a slot selects the item, a second shows it large, and a tap on another slot then
// combines the two. Both ingredients go, and the product takes the slot of the selected one, here
// slot 0.
TEST_F(ViewsTest, CombinationInEitherOrder) {
    continueWith(R"({"clear":[],"after":[],"itemGet":["Key","Coin"],"itemUse":[],"inventory":["Key","Coin"]})");
    ASSERT_TRUE(game.tap("UI/Game/Inventory/Slot_0"));  // select the key
    ASSERT_TRUE(game.tap("UI/Game/Inventory/Slot_0"));  // show it large
    EXPECT_TRUE(active("UI/Game/ItemPanel"));
    ASSERT_TRUE(game.tap("UI/Game/Inventory/Slot_1"));  // the row lists Coin first
    game.advance(100);
    EXPECT_EQ(game.slotNames(), (std::vector<std::string>{"Box_Key", "", "", ""}));
    EXPECT_TRUE(game.gm().saveManager->Check_Clear("Box_Key")) << "a clear-save item";
    EXPECT_TRUE(game.logs().contains("アイテム合成"));
    EXPECT_FALSE(game.blocked());
}

// The picture has changed by about 333 ms, and the item follows 300 ms later, at about 633 ms. The
// checks at 400 ms and 700 ms lie on either side of the hand-over.
TEST_F(ViewsTest, AfterChangeSwapsThePictureAndHandsTheItemOver) {
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap(kBg + "Box"));
    game.advance(400);
    gm.startRoutine(gm.AfterChange_Clear("Key"));
    game.advance(400);
    EXPECT_EQ(game.find(kViews + "BoxView")->getComponent<SpriteRenderer>()->sprite()->name(), "BoxView_After");
    EXPECT_TRUE(game.blocked()) << "the item comes 300 ms after the transition";
    game.advance(300);
    EXPECT_EQ(game.slotNames()[0], "Key");
    EXPECT_FALSE(game.blocked());
    EXPECT_EQ(gm.roomTreeNum, 0) << "the view stays open";
}

TEST_F(ViewsTest, HandOverToAFullInventoryReleasesTheBlock) {
    // The inventory has four slots, and all of them are taken here, so the Box_Key has nowhere to
    // go.
    continueWith(R"({"clear":[],"after":[],"itemGet":["A","B","C","D"],"itemUse":[],"inventory":["Coin","Key","Coin","Key"]})");
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap(kBg + "Box"));
    game.advance(400);
    gm.startRoutine(gm.AfterChange_Clear("Box_Key"));
    game.advance(800);
    EXPECT_FALSE(game.blocked()) << "a full inventory must not leave the game stuck";
    EXPECT_TRUE(game.logs().contains("インベントリに空きが無い"));
    // The note of the item being handed over must be emptied even though nothing was received; the
    // hand-over would otherwise count as still under way.
    EXPECT_TRUE(gm.flag_ItemGet.empty());
}

// The test game's way out, by taps from a new game: the box's dial (the note's code),
// its coin and room 1's key made into the box key, the door opened with it, and the
// cabinet's exit, whose view ends the game.
TEST_F(ViewsTest, TheWayOutIsPlayedByTapsToTheEnding) {
    GameManager& gm = game.gm();
    ASSERT_TRUE(game.tap(kBg + "Box"));
    game.advance(400);
    ASSERT_TRUE(active(kViews + "BoxView"));
    // The dial is turned by real taps, three on D0 and one on D1, so here the puzzle itself starts
    // the solve and solveTopView is not used.
    for (int k : {0, 0, 0, 1}) ASSERT_TRUE(game.tap(kViews + "BoxView/Dial/D" + std::to_string(k)));
    game.advance(3000);
    EXPECT_TRUE(gm.saveManager->Check_Clear("BoxView"));
    EXPECT_FALSE(active(kViews + "BoxView"));
    ASSERT_TRUE(game.tap(kBg + "Box"));  // the coin lies in the open box
    game.advance(100);
    ASSERT_GE(game.slotOf("Coin"), 0);
    ASSERT_TRUE(game.tap("UI/Game/ItemPanel/Close"));

    ASSERT_TRUE(game.turn("ArrowR"));
    ASSERT_TRUE(game.tap("Object2D/RoomParent_NotMove/Room_1/Background/Get_Key"));
    game.advance(100);
    ASSERT_TRUE(game.tap("UI/Game/ItemPanel/Close"));
    ASSERT_TRUE(game.select("Key"));
    ASSERT_TRUE(game.select("Key"));  // shown large
    ASSERT_TRUE(game.select("Coin"));
    game.advance(100);
    // This also guards the index taken further down: slotOf gives -1 for an item that is not held,
    // which would become a huge number when cast to size_t.
    ASSERT_GE(game.slotOf("Box_Key"), 0);
    ASSERT_TRUE(game.tap("UI/Game/ItemPanel/Close"));

    ASSERT_TRUE(game.turn("ArrowL"));
    ASSERT_TRUE(game.tap(kBg + "Door"));
    game.advance(400);
    ASSERT_TRUE(active(kViews + "DoorView"));
    // The made item takes the slot that was selected, and stays selected.
    const auto made = static_cast<std::size_t>(game.slotOf("Box_Key"));
    EXPECT_EQ(gm.itemManager->selectItem.get(), gm.itemManager->inventory[made].get());
    // The lock works with the selected item, so the Box_Key must still be selected here. It is
    // used up by the lock, and the view stays open, which is why the test leaves by Back before it
    // taps the door again.
    ASSERT_TRUE(game.tap(kViews + "DoorView/Lock"));
    game.advance(600);
    EXPECT_TRUE(gm.saveManager->Check_Clear("DoorView"));
    EXPECT_EQ(game.slotOf("Box_Key"), -1);
    ASSERT_TRUE(game.back());
    ASSERT_TRUE(game.tap(kBg + "Door"));
    // The unlocked door takes 600 ms and then a transition of about 333 ms, so 1500 ms leaves room
    // to spare.
    game.advance(1500);
    ASSERT_TRUE(active(kViews + "CabinetView"));
    EXPECT_FALSE(gm.saveManager->Check_Clear("GameClear"));

    ASSERT_TRUE(game.tap(kViews + "CabinetView/Exit"));
    game.advance(4000);
    EXPECT_TRUE(gm.saveManager->Check_Clear("GameClear"));
    EXPECT_TRUE(active("UI/Finish"));
}
