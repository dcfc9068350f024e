// Item-requesting characters: a chain A -> B played through a hand-over and rebuilt
// from the save store after a restart, the hand-over's timing, the bubble toggle,
// the bubble closed when the room is hidden, and a full inventory at the hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "puzzles/character_item_request.h"
#include "puzzles/fukidashi.h"
#include "tests/support/game_world.h"

using namespace engine;

namespace {

// A new object each time, so equality by pointer with SpriteAtlasLoad proves that the character
// swapped in the atlas sprite; the name alone would match either way.
SpritePtr named(const std::string& name) { return std::make_shared<Sprite>(name, nullptr, Rect{}); }

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// A character as a scene sets it up: visible, its picture and after picture named
// after atlas sprites, a bubble (with its own Fukidashi) holding the wanted item's icon.
struct CharacterParts {
    // Plain pointers to parts of the current scene, which this struct does not own. After a
    // rebuild they are to be used again only once buildChain has filled them anew.
    Character_ItemRequest* character = nullptr;
    SpriteRenderer* picture = nullptr;
    BoxCollider2D* touch = nullptr;
    GameObject* bubble = nullptr;
    SpriteRenderer* icon = nullptr;
};

struct CharacterTest : ::testing::Test {
    // The inventory has two slots. The full-inventory test depends on that number, as it fills
    // both with two items.
    GameWorld game{{.icons = {"Apple", "Key", "Pear", "Coin", "Stone"},
                    .atlas = {"A_Before", "A_After", "B_Before", "B_After"},
                    .inventory = GameWorld::InventoryRow{GameWorld::row(2)}}};
    GameObject* room = nullptr;
    CharacterParts a, b;

    // The two characters of a chain, A first: A's next is B, B's prerequisite is A.
    void buildChain() {
        // Common parent of both characters, so that hiding it hides the whole chain.
        room = game.object("Room");
        a = character("CharA", "A", "Apple", "Key");
        b = character("CharB", "B", "Pear", "Coin");
        // The links are set before activate(), because whether B starts hidden is decided from its
        // prerequisite when the scene comes up.
        a.character->next = b.character;
        b.character->zentei = a.character;
        game.activate();
        game.runner->frames(1);
    }

    CharacterParts character(const std::string& name, const std::string& look, const std::string& wants,
                             const std::string& gives) {
        CharacterParts p;
        GameObject* o = game.object(name, room);
        p.picture = o->addComponent<SpriteRenderer>();
        p.picture->setSprite(named(look + "_Before"));
        // Uneven colour values, so a change of more than the alpha would be noticed.
        p.picture->setColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
        p.touch = o->addComponent<BoxCollider2D>();
        p.bubble = game.object(name + "Bubble", o);
        p.bubble->setActive(false);
        auto* animator = p.bubble->addComponent<Animator>();
        // An empty clip is enough: the tests look at the state's name and not at any movement.
        animator->addState("Fukidashi", std::make_shared<AnimationClip>());
        p.bubble->addComponent<Fukidashi>()->animator = animator;
        // The icon starts without a sprite, so the one checked later must have been put there when
        // the character came up.
        p.icon = game.object(wants, p.bubble)->addComponent<SpriteRenderer>();
        p.character = o->addComponent<Character_ItemRequest>();
        p.character->fukidashiAnimator = animator;
        p.character->collider2Ds = {p.touch};
        p.character->useItemName = wants;
        p.character->getItemName = gives;
        p.character->spriteRenderer = p.picture;
        p.character->milla_After = named(look + "_After");
        p.character->useItem = p.icon;
        return p;
    }

    // Starts the character's routine directly, without pointer or collider. A hidden character is
    // therefore judged by its disabled touch area in hidden(), not by a tap that misses.
    void tap(CharacterParts& p) { p.character->startRoutine(p.character->Button(), "Button"); }

    // Reports a failure if alpha and touch area disagree, even where the caller expects false.
    static bool active(const CharacterParts& p) {
        EXPECT_EQ(p.picture->color().a == 1.0f, p.touch->enabled()) << "alpha and touch area go together";
        return p.picture->color().a == 1.0f && p.touch->enabled();
    }
    // Stricter than "not active": a character left half changed, say invisible but still
    // touchable, is neither active nor hidden.
    static bool hidden(const CharacterParts& p) { return p.picture->color().a == 0.0f && !p.touch->enabled(); }
    std::string pictureName(const CharacterParts& p) const {
        return p.picture->sprite() ? p.picture->sprite()->name() : std::string();
    }
};

}  // namespace

TEST_F(CharacterTest, ChainHandsOverAfterOnePointFiveSecondsAndSurvivesARestart) {
    buildChain();
    EXPECT_TRUE(active(a)) << "no prerequisite: as the scene set it";
    EXPECT_TRUE(hidden(b)) << "prerequisite not served";
    EXPECT_EQ(b.picture->color().r, 0.2f) << "only the alpha changes";
    EXPECT_EQ(a.picture->sprite(), game.gm->SpriteAtlasLoad("A_Before")) << "atlas substitution";
    ASSERT_TRUE(a.icon->sprite());
    EXPECT_EQ(a.icon->sprite()->name(), "Apple") << "the bubble shows the wanted item's icon";

    game.holdSelected("Apple");
    a.bubble->setActive(true);
    // Discards the sounds made so far, so that the later lists hold nothing but those of the
    // hand-over.
    game.takeOneShots();
    tap(a);
    EXPECT_TRUE(game.blocked());
    EXPECT_FALSE(a.bubble->activeSelf());
    EXPECT_EQ(game.slotName(0), "") << "the used item leaves the inventory";
    // Use and clear are recorded at the tap itself, before any time passes, so the record does not
    // wait for the 1.5 s to run out.
    EXPECT_TRUE(contains(game.save->player.clear, "CharA"));
    EXPECT_TRUE(contains(game.save->player.itemUse, "Apple"));

    // 599 + 1 reaches 600 ms, and 899 + 1 further down reaches 1500 ms. The last millisecond is
    // stepped alone to catch a change that comes too early.
    game.runner->advance(599);
    EXPECT_EQ(pictureName(a), "A_Before");
    game.runner->advance(1);
    EXPECT_EQ(a.picture->sprite(), game.gm->SpriteAtlasLoad("A_After")) << "after picture at 600 ms";

    game.runner->advance(899);
    EXPECT_TRUE(game.takeOneShots().empty()) << "nothing handed back before 1.5 s";
    EXPECT_TRUE(active(a));
    EXPECT_TRUE(hidden(b));
    game.runner->advance(1);
    EXPECT_EQ(game.takeOneShots(), std::vector<std::string>{GameWorld::clip(SE::Enter)}) << "the returned item at 1.5 s";
    EXPECT_TRUE(hidden(a)) << "A vanishes and B appears in the same instant";
    EXPECT_TRUE(active(b));
    // The sound comes at once, but the slot is read only after two more frames, by when the item
    // has arrived and the block is lifted.
    game.runner->frames(2);
    EXPECT_EQ(game.slotName(0), "Key");
    EXPECT_FALSE(game.blocked());

    // A new run on the saved progress: A served, so B is the one shown.
    game.rebuild();
    // The save is loaded before the chain is built, since the characters decide from it at
    // activation whether they are shown.
    game.save->SaveData_Load();
    buildChain();
    EXPECT_TRUE(hidden(a)) << "a served character is invisible and cannot be tapped";
    EXPECT_TRUE(active(b)) << "its prerequisite was served";
}

TEST_F(CharacterTest, TapWithoutTheItemTogglesTheBubble) {
    buildChain();
    game.holdSelected("Stone");
    // Three taps cover opening, closing and opening again, so a bubble that works only once would
    // fail.
    for (bool open : {true, false, true}) {
        tap(a);
        EXPECT_EQ(a.bubble->activeSelf(), open);
    }
    EXPECT_FALSE(game.blocked());
    EXPECT_TRUE(game.save->player.clear.empty());
    EXPECT_EQ(game.slotName(0), "Stone") << "the wrong item stays";
}

TEST_F(CharacterTest, HidingTheRoomClosesTheBubble) {
    buildChain();
    auto* bubble = a.bubble->getComponent<Fukidashi>();
    // Opens the bubble without a tap; Play switches the object on as well as starting its state.
    bubble->Play();
    EXPECT_TRUE(a.bubble->activeSelf());
    EXPECT_EQ(bubble->animator->currentState(), "Fukidashi");

    room->setActive(false);
    room->setActive(true);
    EXPECT_TRUE(active(a));
    // activeSelf is the bubble's own switch and does not depend on the room, so false means that
    // the bubble was really closed and not merely hidden along with its parent.
    EXPECT_FALSE(a.bubble->activeSelf()) << "shown again with the bubble closed";

    // The bubble on its own: hidden with its surroundings, it stays hidden.
    bubble->Play();
    // This time the character alone is switched off and the room stays on.
    a.character->gameObject().setActive(false);
    a.character->gameObject().setActive(true);
    EXPECT_FALSE(a.bubble->activeSelf());
}

TEST_F(CharacterTest, FullInventoryAtTheHandOverStillEndsIt) {
    buildChain();
    game.holdSelected("Apple");
    tap(a);
    // The tap has just freed Apple's slot, so Stone and Pear occupy both places and the returned
    // Key finds none at 1.5 s.
    game.holdSelected("Stone");
    game.holdSelected("Pear");  // both slots taken again while the character turns
    // Split at the picture change: 600 ms and then 900 ms make up the full 1.5 s.
    game.runner->advance(600);
    game.runner->advance(900);
    EXPECT_TRUE(game.logs->contains("インベントリに空きが無い"));
    EXPECT_TRUE(hidden(a));
    EXPECT_TRUE(active(b));
    EXPECT_FALSE(game.blocked()) << "the block is lifted";
    // The Key is not taken in and pushes nothing out; the chain still moves on to B.
    EXPECT_EQ(game.slotName(0), "Stone");
    EXPECT_EQ(game.slotName(1), "Pear");
}
