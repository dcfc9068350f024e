// The item-use and animation gimmicks: the parent's key recorded before the animation
// ends, the inert state at the animation's end and on a rebuilt game, refusals that
// would leave input blocked, the after-change hand-over through the game manager's
// sequence, and placement spots counted at creation without solving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_manager.h"
#include "progress/item.h"
#include "progress/save_manager.h"
#include "progress/view.h"
#include "puzzles/after_change_clear.h"
#include "puzzles/animation_gimmick.h"
#include "puzzles/item_use_gimmick.h"
#include "tests/support/gimmick_world.h"

using namespace engine;
using SEv = AudioManager::SE;

namespace {

// The match is exact and covers the whole list, so an empty list or a key that is just part of an
// entry gives false.
bool holds(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The parts of an animation gimmick as a scene sets them up: a parent whose name is
// the key, the object with animator, touch area and gimmick, one picture from the
// atlas and one progress view. The animation "Open" sounds UnPlug at 0.2 s (an event
// with the enum's name) and ends at 0.5 s with AnimationEnd.
template <class G>
struct Rig {
    GameObject* parent = nullptr;
    G* gimmick = nullptr;
    Animator* animator = nullptr;
    BoxCollider2D* area = nullptr;
    SpriteRenderer* picture = nullptr;
    SpriteRenderer* shown = nullptr;  // the view's picture

    // Wires the parts without starting anything. Tests may still change fields such as getItemName
    // or animationName between this and play(), which activates the content.
    Rig(GimmickWorld& w, GameObject* under, const std::string& parentName, bool withEnd = true) {
        parent = w.object(parentName, under);
        GameObject* o = w.object("Lock", parent);
        animator = o->addComponent<Animator>();
        // Event times are seconds into the clip. Without AnimationEnd the clip keeps its state and
        // its sound, so the missing end is the one thing left for Play to refuse.
        std::vector<AnimationEvent> events = {{0.2f, "SE", CallArg{std::string("UnPlug")}}};
        if (withEnd) events.push_back({0.5f, "AnimationEnd", {}});
        animator->addState("Open", GimmickWorld::clip("Open", 0.5f, events));
        area = o->addComponent<BoxCollider2D>();
        gimmick = o->addComponent<G>();
        gimmick->useItemName = "Key";
        gimmick->animationName = "Open";
        picture = w.object("Picture", o)->addComponent<SpriteRenderer>();
        // The sprite has a name and no texture. The atlas sprite that replaces it at creation is a
        // different object, so comparing the pointers shows whether the swap took place.
        picture->setSprite(std::make_shared<Sprite>("Vase", nullptr, Rect{}));
        gimmick->spriteRenderers = {picture};
        GameObject* v = w.object("Glint", o);
        shown = v->addComponent<SpriteRenderer>();
        shown->setEnabled(false);
        View* view = v->addComponent<View>();
        view->spriteRenderer = shown;
        view->searchSaveName = "NotDone";
        gimmick->view = {view};
    }
    // True when touch area and animator are both off. A false result therefore says that at least
    // one is on, not that both are.
    bool inert() const { return !area->enabled() && !animator->enabled(); }
};

struct GimmickTest : ::testing::Test {
    GimmickWorld w;
    // Replaces the store's memory by what the file holds, so checks made after this call also read
    // the loaded data. "clear" and "after" pick their lists; another name picks itemGet.
    bool inFile(const std::string& list, const std::string& key) {
        w.save->SaveData_Load();  // the file, not the store's memory
        const auto& p = w.save->player;
        const std::vector<std::string>& l = list == "clear" ? p.clear : list == "after" ? p.after : p.itemGet;
        return holds(l, key);
    }
};

}  // namespace

TEST_F(GimmickTest, AnimationGimmickRecordsItsParentAtOnceAndGoesInertWhenTheAnimationEnds) {
    Rig<AnimationGimmick> rig(w, nullptr, "Shelf");
    w.play();
    EXPECT_EQ(rig.picture->sprite(), w.gm->SpriteAtlasLoad("Vase")) << "atlas substitution at creation";
    w.give("Key");

    rig.gimmick->Play();
    EXPECT_TRUE(w.save->Check_Clear("Shelf")) << "recorded before the animation has run";
    EXPECT_TRUE(w.blocked());
    EXPECT_TRUE(rig.shown->enabled());
    EXPECT_EQ(w.slotNames()[0], "") << "the item is spent";
    EXPECT_EQ(rig.animator->currentState(), "Open");

    // 300 ms lies between the sound at 200 ms and the end at 500 ms, so the sound has come while
    // the block must still hold. The next step ends at 550 ms, just past the end.
    w.runner().advance(300);
    EXPECT_EQ(w.oneShots(SEv::UnPlug), 1) << "SE event with the enum's name";
    EXPECT_TRUE(w.blocked());
    EXPECT_FALSE(rig.inert());

    w.runner().advance(250);
    EXPECT_FALSE(w.blocked()) << "AnimationEnd lifts the block";
    EXPECT_TRUE(rig.inert());
    EXPECT_TRUE(inFile("clear", "Shelf"));
}

TEST_F(GimmickTest, GimmicksAreInertAtOnceInARebuiltGame) {
    // The rig is local to the lambda that builds it, so what it shows is copied into plain values
    // before it goes.
    struct Seen {
        bool inert = false;
        bool substituted = false;
    };
    // Builds the gimmick in the world's current run and activates the content.
    auto animation = [](GimmickWorld& g) {
        Rig<AnimationGimmick> rig(g, nullptr, "Shelf");
        g.play();
        return Seen{rig.inert(), rig.picture->sprite() == g.gm->SpriteAtlasLoad("Vase")};
    };
    auto after = [](GimmickWorld& g) {
        Rig<AfterChange_Clear> rig(g, g.views, "Chest");
        g.play();
        return Seen{rig.inert(), rig.picture->sprite() == g.gm->SpriteAtlasLoad("Vase")};
    };
    struct Case {
        const char* name;
        const char* key;
        Seen (*build)(GimmickWorld&);
    };
    const Case cases[] = {{"AnimationGimmick", "Shelf", animation}, {"AfterChange_Clear", "Chest", after}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GimmickWorld g;
        EXPECT_FALSE(c.build(g).inert) << "a new game waits for the item";
        // The key is written straight to the store and Play is not called, so an inert result
        // after the rebuild comes from creation reading the saved key.
        g.save->Save_Clear(c.key);
        g.rebuild();
        Seen rebuilt = c.build(g);
        EXPECT_TRUE(rebuilt.inert);
        EXPECT_TRUE(rebuilt.substituted);
    }
}

TEST_F(GimmickTest, NoOrWrongItemDoesNothingButTheInventorysLogLine) {
    for (const char* selected : {"", "Coin"}) {
        SCOPED_TRACE(selected);
        GimmickWorld g;
        Rig<AnimationGimmick> rig(g, nullptr, "Shelf");
        Rig<AfterChange_Clear> after(g, g.views, "Chest");
        g.play();
        if (*selected) g.give(selected);
        rig.gimmick->Play();
        after.gimmick->Play();
        // Longer than the 500 ms clip, so a clip started by mistake would have sounded UnPlug by
        // now and be counted below.
        g.runner().advance(600);
        EXPECT_EQ(g.logs().count("アイテム　Key　が必要"), 2);
        EXPECT_FALSE(g.blocked());
        EXPECT_TRUE(g.save->player.clear.empty());
        EXPECT_TRUE(g.save->player.after.empty());
        EXPECT_EQ(g.oneShots(SEv::UnPlug), 0);
        EXPECT_FALSE(rig.shown->enabled());
        EXPECT_EQ(rig.animator->currentState(), "");
        EXPECT_FALSE(rig.inert());
    }
}

TEST_F(GimmickTest, PlayRefusesWhatWouldLeaveInputBlockedAndKeepsTheItem) {
    struct Case {
        const char* name;
        bool withEnd;
        const char* state;
        const char* expectedLog;
    };
    // Each row breaks one thing. In the first the state exists, but nothing would lift the block
    // at its end; in the second the clip has its end event but is registered as "Open", so "Opem"
    // finds no state.
    const Case cases[] = {
        {"no AnimationEnd event", false, "Open", "has no AnimationEnd event"},
        {"no such state", true, "Opem", "the animator has no state \"Opem\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GimmickWorld g;
        Rig<AnimationGimmick> rig(g, nullptr, "Shelf", c.withEnd);
        rig.gimmick->animationName = c.state;
        g.play();
        g.give("Key");
        rig.gimmick->Play();
        // A refusal has to come before any lasting effect: the block is not set, the item stays in
        // its slot and no key is saved.
        EXPECT_FALSE(g.blocked());
        EXPECT_EQ(g.slotNames()[0], "Key");
        EXPECT_FALSE(g.save->Check_Clear("Shelf"));
        EXPECT_TRUE(g.logs().contains(c.expectedLog));
    }
}

TEST_F(GimmickTest, AfterChangeRecordsClearAndAfterThenHandsOverToTheAfterChangeSequence) {
    // The parent carries the trigger's name, so the view's after key is this one.
    Rig<AfterChange_Clear> rig(w, w.views, "Chest");
    rig.gimmick->getItemName = "Gem";
    w.play();
    // The sequence needs an open view whose picture it can change; the next test covers the case
    // without one.
    w.openView();
    w.give("Key");

    rig.gimmick->Play();
    EXPECT_TRUE(w.save->Check_Clear("Chest"));
    EXPECT_TRUE(w.save->Check_After("Chest"));
    EXPECT_TRUE(holds(w.save->player.itemGet, "Gem")) << "the returned item is recorded with the use";
    EXPECT_TRUE(inFile("after", "Chest"));
    EXPECT_TRUE(w.blocked());

    // 20 ms past the clip's end the gimmick is finished, but unlike AnimationGimmick it must not
    // lift the block itself, or input would be free during the transition.
    w.runner().advance(520);
    EXPECT_TRUE(rig.inert());
    EXPECT_TRUE(w.blocked()) << "the gimmick leaves the block to the sequence";
    w.runner().advance(150);
    ASSERT_TRUE(w.chestView->sprite());
    EXPECT_EQ(w.chestView->sprite()->name(), "ChestView_After");
    EXPECT_EQ(w.gm->roomTreeNum, 0) << "the view stays open";

    // This brings the time since Play to 1320 ms. The item was recorded at Play but reaches the
    // slot here, so being recorded and being held are two separate steps.
    w.runner().advance(300 + 300 + 50);
    EXPECT_EQ(w.slotNames()[0], "Gem") << "handed over 300 ms after the transition";
    EXPECT_FALSE(w.blocked());
}

TEST_F(GimmickTest, AfterChangeWithNoViewOpenReleasesTheBlockAndStillGivesTheItem) {
    Rig<AfterChange_Clear> rig(w, w.views, "Chest");
    rig.gimmick->getItemName = "Gem";
    w.play();
    w.give("Key");
    // Without openView() there is no picture to change. The hand-over must still come to its end,
    // or the block set here would stay and the item already recorded would not reach the slot.
    rig.gimmick->Play();
    w.runner().advance(600);
    EXPECT_TRUE(rig.inert());
    EXPECT_FALSE(w.blocked());
    EXPECT_EQ(w.slotNames()[0], "Gem");
    EXPECT_TRUE(w.logs().contains("ended with no close-up view open"));
}

namespace {

// Three spots wanting Key, Coin and Gem, in the chest's view. The spots lie below
// the gimmick's object (created after it) or before it in the tree.
struct Spots {
    ItemUseGimmick* gimmick = nullptr;
    std::vector<ItemOut*> spots;

    // The flag decides the tree order. With spotsBelow the spots are children of the gimmick's
    // object; otherwise they hang under "Before", which is made ahead of "Tray", so they come
    // earlier in the tree. The count taken at creation must be the same either way.
    Spots(GimmickWorld& w, bool spotsBelow) {
        GameObject* view = &w.chestView->gameObject();
        GameObject* before = spotsBelow ? nullptr : w.object("Before", view);
        GameObject* holder = w.object("Tray", view);
        GameObject* spotParent = spotsBelow ? holder : before;
        for (const char* item : {"Key", "Coin", "Gem"}) {
            GameObject* o = w.object(std::string("Out_") + item, spotParent);
            o->addComponent<BoxCollider2D>();
            auto* placed = o->addComponent<SpriteRenderer>();
            placed->setEnabled(false);
            auto* spot = o->addComponent<ItemOut>();
            spot->gm = w.gm;
            spot->type = Item::Type::SpriteRender;
            spot->spriteRenderer = placed;
            spots.push_back(spot);
        }
        gimmick = holder->addComponent<ItemUseGimmick>();
        // The index in items is the number Action takes: 0 wants Key, 1 wants Coin, 2 wants Gem.
        for (ItemOut* s : spots) gimmick->items.push_back(s);
        gimmick->clear_se = SEv::Key_Oven;
        gimmick->waitTime = 300;
    }
};

}  // namespace

TEST_F(GimmickTest, ItemUseGimmickCountsAnEarlierPlacementAndSolvesWhenTheLastSpotIsFilled) {
    for (bool below : {true, false}) {
        SCOPED_TRACE(below ? "spots below the gimmick" : "spots before the gimmick");
        GimmickWorld g;
        Spots rig(g, below);
        // Saved before play(), because the gimmick counts existing placements when it is created.
        g.save->Save_ItemUse("Coin", "", "", "");  // placed in an earlier game
        g.play();
        g.openView();
        EXPECT_EQ(rig.gimmick->count, 1);
        EXPECT_TRUE(rig.spots[1]->spriteRenderer->enabled());

        g.give("Key");
        rig.gimmick->Action(0);
        EXPECT_EQ(rig.gimmick->count, 2);
        EXPECT_EQ(g.oneShots(SEv::UnPlug), 1);
        EXPECT_FALSE(g.blocked()) << "not solved yet";

        // Coin from the save, then Key, then Gem: 1 + 1 + 1 = 3 fills the last spot, and that
        // placement starts the clear sequence from inside Action.
        g.give("Gem");
        rig.gimmick->Action(2);
        EXPECT_EQ(rig.gimmick->count, 3);
        EXPECT_EQ(g.oneShots(SEv::UnPlug), 2);
        EXPECT_TRUE(g.blocked()) << "the clear sequence has started";
        EXPECT_TRUE(g.save->Check_Clear("ChestView"));
        // 290 ms and then 310 ms lie on either side of the 300 ms waitTime.
        g.runner().advance(290);
        EXPECT_EQ(g.oneShots(SEv::Key_Oven), 0);
        g.runner().advance(20);
        EXPECT_EQ(g.oneShots(SEv::Key_Oven), 1) << "clear_se after waitTime";
        g.runner().advance(500 + 50 + 300 + 50);
        EXPECT_EQ(g.gm->roomTreeNum, -1);
        EXPECT_TRUE(g.logs().contains("CLEAR"));
        EXPECT_FALSE(g.blocked());
    }
}

TEST_F(GimmickTest, ItemUseGimmickWithEverySpotFilledAtCreationDoesNotSolve) {
    Spots rig(w, true);
    for (const char* item : {"Key", "Coin", "Gem"}) w.save->Save_ItemUse(item, "", "", "");
    w.play();
    w.openView();
    // Well beyond the 1.2 s or so in which the test above sees a whole clear sequence finish, so
    // one started by the count at creation would show.
    w.runner().advance(2000);
    EXPECT_EQ(rig.gimmick->count, 3);
    EXPECT_FALSE(w.save->Check_Clear("ChestView"));
    EXPECT_EQ(w.gm->roomTreeNum, 0) << "the view stays open";
    EXPECT_EQ(w.oneShots(SEv::Key_Oven), 0);
}

TEST_F(GimmickTest, ItemUseGimmickIgnoresWrongItemsAndSpotsItDoesNotHave) {
    Spots rig(w, true);
    w.play();
    w.openView();
    w.give("Coin");
    rig.gimmick->Action(0);  // wants Key
    // 3 and -1 lie just outside the valid indices 0 to 2. Both log "no spot"; the wrong item at a
    // real spot does not, hence the count of 2 below.
    rig.gimmick->Action(3);
    rig.gimmick->Action(-1);
    EXPECT_EQ(rig.gimmick->count, 0);
    EXPECT_EQ(w.oneShots(SEv::UnPlug), 0);
    EXPECT_EQ(w.slotNames()[0], "Coin");
    EXPECT_EQ(w.logs().count("no spot"), 2);
}
