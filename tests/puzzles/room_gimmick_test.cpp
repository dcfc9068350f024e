// The room-specific gimmicks: the five animation variants in their done states after
// the animation and on a rebuilt game, "PinkMiniChest" clearing its view without going
// inert, the "TripleArt" restart, unknown variant names (refused by the loader, inert
// when set in code), the lamp loading its light once, the smoke's restart, the
// butterfly's three phases at 60 frames a second, and the effect hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/action_list.h"
#include "engine/scene/scene_loader.h"
#include "game/game_manager.h"
#include "progress/save_manager.h"
#include "puzzles/animation_gimmick_game1.h"
#include "puzzles/butterfly.h"
#include "puzzles/effect.h"
#include "puzzles/effect_game1.h"
#include "puzzles/smoke.h"
#include "puzzles/stand.h"
#include "tests/support/gimmick_world.h"

using namespace engine;
using SEv = AudioManager::SE;

namespace {

// A name without a texture is enough here, because the gimmicks' atlas substitution goes by name:
// the tests compare its result with SpriteAtlasLoad of the same name.
SpritePtr placeholder(const std::string& name) { return std::make_shared<Sprite>(name, nullptr, Rect{}); }

bool sameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

// Everything any variant uses, set up as a scene would: the parent (the key), the
// gimmick's object with its animator (state named as the variant: SpriteRequest(1) at
// 0.1 s, AnimationEnd at 0.5 s) and touch area, two pictures, an object to show, a
// lid to show, two markers under a turned dial, and an after animator.
struct Game1Rig {
    GameObject* parent = nullptr;
    AnimationGimmick_Game1* gimmick = nullptr;
    Animator* animator = nullptr;
    BoxCollider2D* area = nullptr;
    SpriteRenderer* r0 = nullptr;
    SpriteRenderer* r1 = nullptr;
    GameObject* flowers = nullptr;
    SpriteRenderer* lid = nullptr;
    Animator* after = nullptr;

    // The parent's name carries the variant, so "Clock" is saved under "Spot_Clock", and two rigs
    // of one variant share a key unless a parent is renamed. Building has to be finished before
    // play(), which creates the gimmick from these fields.
    Game1Rig(GimmickWorld& w, const std::string& variant, GameObject* under = nullptr) {
        parent = w.object("Spot_" + variant, under);
        GameObject* o = w.object("Gimmick", parent);
        animator = o->addComponent<Animator>();
        std::vector<AnimationEvent> events = {{0.5f, "AnimationEnd", {}}};
        if (variant == "PinkMiniChest") events.push_back({0.1f, "SpriteRequest", CallArg{1}});
        animator->addState(variant, GimmickWorld::clip(variant, 0.5f, events));
        area = o->addComponent<BoxCollider2D>();
        gimmick = o->addComponent<AnimationGimmick_Game1>();
        gimmick->useItemName = "Key";
        gimmick->animationName = variant;

        r0 = w.object("Hand0", o)->addComponent<SpriteRenderer>();
        r0->setSprite(placeholder("HandH"));
        // The two pictures start differently so that a change can be seen: r0 is half transparent
        // and disabled, for TripleArt to make opaque and Clock to enable; r1 is enabled but fully
        // transparent, for FlowerStand to make opaque.
        r0->setColor({1, 1, 1, 0.5f});
        r0->setEnabled(false);
        r1 = w.object("Hand1", o)->addComponent<SpriteRenderer>();
        r1->setSprite(placeholder("HandM"));
        r1->setColor({1, 1, 1, 0});
        gimmick->spriteRenderers = {r0, r1};

        flowers = w.object("Flowers", o);
        flowers->setActive(false);
        gimmick->gameObjects = {flowers};

        GameObject* lidObject = w.object("Lid", o);
        lidObject->setActive(false);
        lid = lidObject->addComponent<SpriteRenderer>();
        lid->setSprite(placeholder("BoxLid"));
        gimmick->spriteRenderers_Sub = {lid};

        gimmick->sprites = {placeholder("Lid_0"), placeholder("Lid_1")};

        GameObject* dial = w.object("Dial", o);
        // Rotations about one axis add up: the dial's 10 degrees turn the markers' local 20 and 80
        // into 30 and 90 in the world. With an unturned dial, local and world rotation would be
        // equal and the Clock check could not tell them apart.
        dial->transform().setLocalRotation(rotationZ(10));
        GameObject* m0 = w.object("Mark0", dial);
        m0->transform().setLocalRotation(rotationZ(20));
        GameObject* m1 = w.object("Mark1", dial);
        m1->transform().setLocalRotation(rotationZ(80));
        gimmick->positions = {m0, m1};

        GameObject* glow = w.object("Glow", o);
        after = glow->addComponent<Animator>();
        // Five seconds without events: long enough to be still playing when the tests look, and
        // nothing in it can call back into a gimmick.
        after->addState("Shine", GimmickWorld::clip("Shine", 5.0f, {}));
        after->setEnabled(false);
        gimmick->after_Animator = after;
        gimmick->afterAnimationName = "Shine";
    }

    bool inert() const { return !area->enabled() && !animator->enabled(); }
};

// The done state of each variant (FlowerStand, Danboru, Clock, TripleArt).
struct VariantCase {
    const char* variant;
    std::function<void(GimmickWorld&, Game1Rig&)> expectDone;
};

// Built on the first call and shared by reference after that. "PinkMiniChest" is not in the list
// because it does not go inert; it has its own test.
const std::vector<VariantCase>& variantCases() {
    static const std::vector<VariantCase> cases = {
        {"FlowerStand",
         [](GimmickWorld&, Game1Rig& r) {
             EXPECT_TRUE(r.inert());
             EXPECT_EQ(r.r1->color(), (Color{1, 1, 1, 1}));
             EXPECT_TRUE(r.flowers->activeSelf());
         }},
        {"Danboru",
         [](GimmickWorld& w, Game1Rig& r) {
             EXPECT_TRUE(r.inert());
             EXPECT_TRUE(r.lid->gameObject().activeSelf());
             EXPECT_EQ(r.lid->sprite(), w.gm->SpriteAtlasLoad("BoxLid"));
         }},
        {"Clock",
         [](GimmickWorld&, Game1Rig& r) {
             EXPECT_TRUE(r.inert());
             EXPECT_TRUE(r.r0->enabled());
             EXPECT_TRUE(sameRotation(r.r0->transform().rotation(), rotationZ(30))) << "the marker's world rotation";
             EXPECT_TRUE(sameRotation(r.r1->transform().rotation(), rotationZ(90)));
         }},
        {"TripleArt",
         [](GimmickWorld&, Game1Rig& r) {
             EXPECT_TRUE(r.inert());
             EXPECT_EQ(r.r0->color(), (Color{1, 1, 1, 1}));
             EXPECT_TRUE(r.after->enabled());
             EXPECT_EQ(r.after->currentState(), "Shine");
             EXPECT_TRUE(r.after->isPlaying());
         }},
    };
    return cases;
}

void expectUntouched(Game1Rig& r) {
    EXPECT_FALSE(r.inert());
    EXPECT_FALSE(r.flowers->activeSelf());
    EXPECT_FALSE(r.lid->gameObject().activeSelf());
    EXPECT_FALSE(r.r0->enabled());
    EXPECT_FALSE(r.after->enabled());
}

}  // namespace

TEST(RoomGimmickTest, VariantsReachTheirDoneStateAtTheAnimationsEndAndAtOnceWhenRebuilt) {
    for (const VariantCase& c : variantCases()) {
        SCOPED_TRACE(c.variant);
        GimmickWorld w;
        {
            // The inner block ends the first rig before rebuild(), so its pointers into the
            // earlier run cannot be used afterwards.
            Game1Rig rig(w, c.variant);
            w.play();
            EXPECT_EQ(rig.r0->sprite(), w.gm->SpriteAtlasLoad("HandH")) << "base atlas substitution";
            w.give("Key");
            rig.gimmick->Play();
            EXPECT_TRUE(w.save->Check_Clear(std::string("Spot_") + c.variant));
            EXPECT_TRUE(w.blocked());
            // 300 ms is inside the 500 ms clip: the key is already saved, but the done state has
            // to wait for AnimationEnd. The step after it ends at 550 ms.
            w.runner().advance(300);
            expectUntouched(rig);
            w.runner().advance(250);
            EXPECT_FALSE(w.blocked());
            c.expectDone(w, rig);
        }
        // The key saved by Play above is what the second half relies on. No item is given and no
        // time is advanced, so the done state must come from creation alone.
        w.rebuild();
        Game1Rig rebuilt(w, c.variant);
        w.play();
        c.expectDone(w, rebuilt);
    }
}

TEST(RoomGimmickTest, PinkMiniChestClearsItsViewWithoutSoundAndWithoutGoingInert) {
    GimmickWorld w;
    // Placed under the chest's view, which is opened below so that the end of the animation has a
    // view to clear. Two keys get saved: its own at Play and "ChestView" by the clear sequence.
    Game1Rig rig(w, "PinkMiniChest", &w.chestView->gameObject());
    w.play();
    w.openView();
    EXPECT_FALSE(rig.inert());
    w.give("Key");
    rig.gimmick->Play();
    EXPECT_TRUE(w.save->Check_Clear("Spot_PinkMiniChest"));
    w.runner().advance(200);
    EXPECT_EQ(rig.r0->sprite(), w.gm->SpriteAtlasLoad("Lid_1")) << "SpriteRequest shows an atlas frame";

    w.runner().advance(350);
    EXPECT_TRUE(w.save->Check_Clear("ChestView")) << "the clear sequence of the open view";
    EXPECT_TRUE(w.blocked());
    EXPECT_FALSE(rig.inert());
    // 950 ms from Play is 450 ms after the animation's end, so the wait is not over. The next step
    // goes to 950 ms after the end, when the view has closed.
    w.runner().advance(400);
    EXPECT_EQ(w.gm->roomTreeNum, 0) << "500 ms wait before the view closes";
    w.runner().advance(500);
    EXPECT_EQ(w.gm->roomTreeNum, -1);
    EXPECT_TRUE(w.logs().contains("CLEAR"));
    EXPECT_FALSE(w.blocked());
    int oneShots = 0;
    for (const AudioCommand& c : w.engine().audio().recording()->commands()) oneShots += c.kind == AudioCommandKind::OneShot;
    EXPECT_EQ(oneShots, 0);

    w.rebuild();
    Game1Rig rebuilt(w, "PinkMiniChest");
    w.play();
    EXPECT_FALSE(rebuilt.inert()) << "its Action does nothing, also when rebuilt";
}

TEST(RoomGimmickTest, TripleArtRestartsItsAfterAnimationWhenShownAgainOnlyOnceDone) {
    GimmickWorld w;
    w.save->Save_Clear("Spot_TripleArt");
    Game1Rig done(w, "TripleArt");
    GameObject* holder = w.object("Other");
    Game1Rig waiting(w, "TripleArt", holder);
    // The rig names both parents "Spot_TripleArt". Renaming this one before play() gives it a key
    // that was not saved, so the two gimmicks differ in their progress.
    waiting.parent->setName("Spot_Waiting");
    w.play();
    w.runner().advance(1000);
    EXPECT_NEAR(done.after->stateTime(), 1.0f, 0.02f);

    for (GameObject* view : {done.parent, holder}) view->setActive(false);
    w.runner().advance(100);
    for (GameObject* view : {done.parent, holder}) view->setActive(true);
    // Exact zero is right because no frame runs between the activation and this check. An animator
    // that merely resumed would stand at about one second or more.
    EXPECT_EQ(done.after->stateTime(), 0.0f) << "started from its beginning";
    EXPECT_TRUE(done.after->isPlaying());
    EXPECT_EQ(waiting.after->currentState(), "") << "not done: nothing to restart";
}

TEST(RoomGimmickTest, UnknownVariantIsAContentErrorAndStaysInert) {
    GimmickWorld w;
    // The rig names the animator's state after the variant and gives it an AnimationEnd, so the
    // unknown name is the one thing left that can make Play refuse.
    Game1Rig rig(w, "Bookshelf");
    w.play();
    EXPECT_TRUE(w.logs().contains("unknown animationName \"Bookshelf\""));
    w.give("Key");
    rig.gimmick->Play();
    w.runner().advance(600);
    EXPECT_FALSE(w.blocked());
    EXPECT_EQ(w.slotNames()[0], "Key") << "the item is not spent";
    EXPECT_FALSE(w.save->Check_Clear("Spot_Bookshelf"));
}

TEST(RoomGimmickTest, SceneLoaderReadsTheVariantsAndRejectsOtherNames) {
    GimmickWorld w;
    // The two documents differ in this name alone, so the second has no other reason to fail. The
    // raw string is cut open inside the quotes of animationName to put the name in.
    auto document = [](const char* name) {
        return Json::parse(std::string(R"({"objects": [{"name": "Shelf", "children": [
            {"name": "Glow", "components": [{"type": "Animator"}]},
            {"name": "Gimmick", "components": [{"type": "AnimationGimmick_Game1", "fields": {
                "useItemName": "Key", "animationName": ")") + name + R"(",
                "after_Animator": "Shelf/Glow", "afterAnimationName": "Shine",
                "positions": ["Shelf/Glow"], "sprites": [{"name": "Lid_0"}]}}]}]}]})");
    };
    std::string error;
    auto scene = loadSceneJson(w.engine(), document("TripleArt"), "good", error);
    ASSERT_TRUE(scene) << error;
    auto* g = scene->find("Shelf/Gimmick")->getComponent<AnimationGimmick_Game1>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->animationName, "TripleArt");
    EXPECT_EQ(g->afterAnimationName, "Shine");
    EXPECT_EQ(g->after_Animator.get(), scene->find("Shelf/Glow")->getComponent<Animator>());
    ASSERT_EQ(g->positions.size(), 1u);
    ASSERT_EQ(g->sprites.size(), 1u);

    // Cleared so that text left by the first load cannot satisfy the searches below. The message
    // must give both the field and the refused value.
    error.clear();
    EXPECT_FALSE(loadSceneJson(w.engine(), document("Bookshelf"), "bad", error));
    EXPECT_NE(error.find("animationName"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown variant \"Bookshelf\""), std::string::npos) << error;
}

namespace {

struct Lamp {
    Stand* stand = nullptr;
    SpriteRenderer* chain = nullptr;
    SpriteRenderer* light = nullptr;

    // The object's name matters: the light's picture is requested under that name plus "_LightON",
    // so "Lamp" gets its picture and "Broken" does not.
    Lamp(GimmickWorld& w, const std::string& name) {
        GameObject* o = w.object(name);
        stand = o->addComponent<Stand>();
        chain = w.object("Chain", o)->addComponent<SpriteRenderer>();
        light = w.object("Light", o)->addComponent<SpriteRenderer>();
        light->setEnabled(false);
        stand->chain = chain;
        stand->spriteRenderer = light;
        stand->chain_Sprites = {placeholder("Chain_0"), placeholder("Chain_1")};
    }
    // As the scene binds it.
    void pull(bool b) {
        // Going through an ActionList also checks that "Switch" can be bound by name with a bool.
        // ASSERT_TRUE leaves just this function when it fails; the test that called pull() goes
        // on.
        ActionList call;
        ASSERT_TRUE(call.add(*stand, "Switch", CallArg{b}));
        call.invoke();
    }
};

}  // namespace

TEST(RoomGimmickTest, LampLoadsItsLightOnceOverThreeSwitches) {
    GimmickWorld w;
    Lamp lamp(w, "Lamp");
    w.play();
    EXPECT_EQ(lamp.chain->sprite(), w.gm->SpriteAtlasLoad("Chain_0"));
    // A false pull moves the chain and makes no sound, which is why four pulls in this test give
    // three UnPlug sounds at the end.
    lamp.pull(false);
    EXPECT_EQ(lamp.chain->sprite(), w.gm->SpriteAtlasLoad("Chain_1"));
    EXPECT_EQ(w.oneShots(SEv::UnPlug), 0);

    const std::string address = "Assets/Game1/Sprites/Room/Lamp_LightON.png";
    w.engine().assets().setLatency(millis(100));
    lamp.pull(true);
    EXPECT_EQ(lamp.chain->sprite(), w.gm->SpriteAtlasLoad("Chain_0"));
    EXPECT_TRUE(w.blocked()) << "blocked while the light loads";
    EXPECT_FALSE(lamp.light->enabled());
    w.runner().advance(150);
    EXPECT_FALSE(w.blocked());
    EXPECT_TRUE(lamp.light->enabled());
    ASSERT_TRUE(lamp.light->sprite());
    EXPECT_EQ(lamp.light->sprite()->name(), "Lamp_LightON");

    // The light has its sprite now, so further true pulls just toggle it. On, off and on again
    // make three sounds but one request.
    lamp.pull(true);
    EXPECT_FALSE(lamp.light->enabled()) << "off";
    lamp.pull(true);
    EXPECT_TRUE(lamp.light->enabled()) << "on again at once, without a load";
    EXPECT_FALSE(w.blocked());
    EXPECT_EQ(w.engine().assets().requestCount(address), 1);
    EXPECT_EQ(w.oneShots(SEv::UnPlug), 3);
}

TEST(RoomGimmickTest, LampWhoseLightCannotBeLoadedReleasesTheBlockAndStaysOff) {
    GimmickWorld w;
    Lamp lamp(w, "Broken");
    w.play();
    lamp.pull(true);
    w.runner().advance(100);
    EXPECT_FALSE(w.blocked());
    EXPECT_FALSE(lamp.light->enabled());
    EXPECT_TRUE(w.logs().contains("Broken_LightON could not be loaded"));
    // A failed load is not remembered as done: the next pull asks again, and the block it sets has
    // to be lifted again too.
    lamp.pull(true);
    w.runner().advance(100);
    EXPECT_EQ(w.engine().assets().requestCount("Assets/Game1/Sprites/Room/Broken_LightON.png"), 2) << "tried again";
    EXPECT_FALSE(w.blocked());
}

TEST(RoomGimmickTest, SmokeTakesAtlasPicturesAndRestartsWhenShown) {
    GimmickWorld w;
    GameObject* o = w.object("Smoke");
    auto* animator = o->addComponent<Animator>();
    animator->addState("Smoke", GimmickWorld::clip("Smoke", 3.0f, {}));
    auto* smoke = o->addComponent<Smoke>();
    auto* puff = w.object("Puff", o)->addComponent<SpriteRenderer>();
    puff->setSprite(placeholder("Smoke_0"));
    smoke->spriteRenderers = {puff};
    w.play();
    EXPECT_EQ(puff->sprite(), w.gm->SpriteAtlasLoad("Smoke_0"));
    EXPECT_EQ(animator->currentState(), "Smoke");
    w.runner().advance(500);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 0.02f);
    // Off and on with no frame between: the half second already played must be dropped by the
    // activation itself.
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(animator->stateTime(), 0.0f);
}

TEST(RoomGimmickTest, ButterflyWaitsFadesInAndFluttersAtSixtyFramesASecond) {
    GimmickWorld w;
    GameObject* o = w.object("Butterfly");
    auto* picture = o->addComponent<SpriteRenderer>();
    auto* b = o->addComponent<Butterfly>();
    b->spriteRenderer = picture;
    b->sprites = {placeholder("Wing_0"), placeholder("Wing_1"), placeholder("Wing_2")};
    // With a_value 1 and fadeTime 2 s, a frame adds 1/60 / 2 = 1/120 to the alpha, so the fade
    // takes about 120 frames.
    b->fadeTime = 2.0f;
    b->a_value = 1.0f;
    w.play();
    EXPECT_EQ(picture->color(), (Color{1, 1, 1, 0}));
    EXPECT_EQ(picture->sprite(), w.gm->SpriteAtlasLoad("Wing_0"));
    EXPECT_GE(b->waitTime, 0.0f);
    EXPECT_LE(b->waitTime, 1.0f);

    int waited = 0;
    // The limit ends the loop if the phase does not change. 100 frames are more than the longest
    // wait, one second or about 60 frames.
    while (b->type == 0 && waited < 100) {
        w.runner().frames(1);
        ++waited;
    }
    ASSERT_EQ(b->type, 1);
    EXPECT_NEAR(static_cast<float>(waited) / 60.0f, b->waitTime, 1.0f / 60.0f + 1e-3f);
    EXPECT_EQ(b->nowTime, 0.0f);
    EXPECT_EQ(picture->color().a, 0.0f) << "the fade starts on the next frame";

    int fading = 0;
    while (b->type == 1 && fading < 200) {
        const float before = picture->color().a;
        w.runner().frames(1);
        ++fading;
        // The last frame snaps the colour instead of adding a step, so its difference is not
        // compared.
        if (b->type != 1) break;
        ASSERT_NEAR(picture->color().a - before, 1.0f / 120.0f, 1e-5f) << "frame " << fading;
    }
    EXPECT_GE(fading, 119);
    EXPECT_LE(fading, 121);
    EXPECT_EQ(picture->color(), (Color{1, 1, 1, 1})) << "snaps to opaque white";
    EXPECT_EQ(b->count, 0);
    // This leftover time is why the first wing change needs no second of waiting. nowTime goes
    // back to 0 with that change, and the steps after it take 60 frames.
    EXPECT_GT(b->nowTime, 1.0f) << "not reset by the end of the fade";

    w.runner().frames(1);
    EXPECT_EQ(b->count, 1) << "the first wing change comes on the next frame";
    EXPECT_EQ(picture->sprite(), w.gm->SpriteAtlasLoad("Wing_1"));
    EXPECT_EQ(b->nowTime, 0.0f);

    w.runner().frames(59);
    EXPECT_EQ(b->count, 1) << "each step needs more than a second";
    w.runner().frames(1);
    EXPECT_EQ(b->count, 2);
    w.runner().frames(60);
    EXPECT_EQ(b->count, 0) << "back to the first frame after the last";
    EXPECT_EQ(picture->sprite(), w.gm->SpriteAtlasLoad("Wing_0"));
}

TEST(RoomGimmickTest, ButterflyTintChannelsClimbPastOneWhileFading) {
    GimmickWorld w;
    GameObject* o = w.object("Butterfly");
    auto* picture = o->addComponent<SpriteRenderer>();
    auto* b = o->addComponent<Butterfly>();
    b->spriteRenderer = picture;
    b->fadeTime = 2.0f;
    b->a_value = 1.0f;
    w.play();
    // Set after play(), because creation puts its own value into waitTime and would overwrite an
    // earlier one.
    b->waitTime = 0.0f;
    w.runner().frames(3);  // into the fade, then two steps
    EXPECT_EQ(b->type, 1);
    // Red rises by 1 with each of the two fade steps, from 1 to 3, while alpha reaches just 2/120
    // = 0.017. The snap at the end of a fade, seen in the test above, brings the colour back to
    // white.
    EXPECT_FLOAT_EQ(picture->color().r, 3.0f);
    EXPECT_LT(picture->color().a, 0.02f);
}

TEST(RoomGimmickTest, EffectHooksLogTheirClass) {
    GimmickWorld w;
    Effect* base = w.object("Base")->addComponent<Effect>();
    Effect* game1 = w.object("Game1")->addComponent<Effect_Game1>();
    w.play();
    // Drops whatever creation logged, so the list compared below holds the two hooks' lines alone,
    // in the order they were added.
    w.logs().clear();
    ActionList calls;
    ASSERT_TRUE(calls.add(*base, "Tests"));
    ASSERT_TRUE(calls.add(*game1, "Tests"));
    calls.invoke();
    EXPECT_EQ(w.logs().texts(), (std::vector<std::string>{"Base Class", "Game1 Class"}));
}
