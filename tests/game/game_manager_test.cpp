// The game manager's small pieces: the input block switch, sprite addresses by
// package, releases, and the fade panel's three states.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/ui/image.h"
#include "game/fade_panel.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "tests/support/game_content.h"

using namespace engine;

namespace {

// Builds the few objects the manager needs by hand instead of loading a scene file. Members are
// initialised in order and destroyed in reverse: content comes before the runner that takes its
// root, and the log capture goes before the runner whose log it reads.
struct GameManagerTest : ::testing::Test {
    GameContent content;
    HeadlessRunner runner{EngineConfig{content.root()}};
    std::unique_ptr<LogCapture> logs;
    GameManager* gm = nullptr;
    FadePanel* fade = nullptr;
    Animator* fadeAnimator = nullptr;
    SpritePtr loaded;

    void SetUp() override {
        content.writeTestGame();
        registerGameTypes(runner.engine().types());
        // Several tests check log lines, so logging is forced on before the capture is made.
        runner.engine().log().setForceOn(true);
        logs = std::make_unique<LogCapture>(runner.engine().log());
        Scene& scene = runner.engine().newScene("s");
        GameObject* o = scene.createObject("GameManager");
        o->setTag("GameManager");
        // Stays inactive until the fields and the fade panel are set up, so that activation at the
        // end finds everything in place.
        o->setActive(false);
        gm = o->addComponent<GameManager>();
        // Appears as the folder in the sprite addresses: Assets/Test/Sprites/...
        gm->title = "Test";
        gm->blockPanel = scene.createObject("Block")->addComponent<Image>();
        GameObject* panel = scene.createObject("Fade");
        fadeAnimator = panel->addComponent<Animator>();
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "FadeIn";
        clip->length = 1.0f;
        // Placed at the clip's very end, so a fade-in finishes after 1000 ms. No FadeOut state is
        // added, which the WaitFade test depends on.
        clip->events.push_back({1.0f, "Finish", {}});
        fadeAnimator->addState("FadeIn", clip);
        fade = panel->addComponent<FadePanel>();
        fade->animator = fadeAnimator;
        o->setActive(true);
    }
    // The name is taken by value because the coroutine can outlive the caller's temporary string.
    // Each call overwrites loaded, with null when nothing was loaded.
    Task<> load(std::string name, SpritePackage package) { loaded = co_await gm->SpriteLoad(name, package); }
};

}  // namespace

// Two calls with true are undone by one with false. Holds work differently: they are counted, and
// the panel stays on while the switch or a hold asks for it.
TEST_F(GameManagerTest, BlockIsOneSwitchNotACounter) {
    gm->Block(true);
    gm->Block(true);
    gm->Block(false);
    EXPECT_FALSE(gm->blockPanel->enabled());
    EXPECT_EQ(logs->texts().back(), "Block : False");
    EXPECT_TRUE(logs->contains("Block : True"));

    // A running sequence's hold outlasts a release of the switch, and every hold
    // counts; the panel goes off when the last one goes.
    {
        GameManager::InputHold first = gm->HoldInput();
        GameManager::InputHold second = gm->HoldInput();
        EXPECT_TRUE(gm->blockPanel->enabled());
        gm->Block(true);
        gm->Block(false);
        EXPECT_TRUE(gm->blockPanel->enabled());
        first.release();
        // If this repeat were counted, it would cancel the second hold and the panel would go off
        // too early.
        first.release();
        EXPECT_TRUE(gm->blockPanel->enabled()) << "a hold is released once";
        // Moving hands the hold over without releasing it. When the scope ends, destroying moved
        // gives up the last hold.
        GameManager::InputHold moved = std::move(second);
        EXPECT_TRUE(gm->blockPanel->enabled());
    }
    EXPECT_FALSE(gm->blockPanel->enabled());
    EXPECT_FALSE(gm->InputBlocked());
}

TEST_F(GameManagerTest, SpriteLoadBuildsTheAddressOfEachPackage) {
    struct Case {
        const char* name;
        int package;
        const char* address;  // nullptr: nothing is requested
    };
    // Package 0 has no subfolder. Coin appears with packages 2 and 4, so the package alone decides
    // whether anything is requested.
    const Case cases[] = {
        {"Coin", 2, "Assets/Test/Sprites/ItemIcon/Coin.png"},
        {"Main_0", 1, "Assets/Test/Sprites/Room/Main_0.png"},
        {"Hint1", 0, "Assets/Test/Sprites/Hint1.png"},
        {"Back", 3, "Assets/Test/Sprites/BackgroundImage/Back.png"},
        {"Coin", 4, nullptr},
    };
    for (const Case& c : cases) {
        // Requests and log lines are cleared so that each case is judged only on its own.
        runner.engine().assets().clearRequests();
        logs->clear();
        gm->startRoutine(load(c.name, static_cast<SpritePackage>(c.package)));
        runner.frames(2);
        const auto& requests = runner.engine().assets().requests();
        if (c.address) {
            ASSERT_EQ(requests.size(), 1u) << c.name;
            EXPECT_EQ(requests[0].address, c.address);
        } else {
            EXPECT_TRUE(requests.empty());
            EXPECT_EQ(loaded, nullptr);
        }
        EXPECT_TRUE(logs->contains("スプライトをロード")) << "logged also when nothing was loaded";
    }
}

// Releasing marks the sprite but leaves the object alive through the test's pointer, so its name
// can still be read.
TEST_F(GameManagerTest, ReleasedSpriteKeepsItsName) {
    gm->startRoutine(load("BoxView", SpritePackage::Room));
    runner.frames(2);
    ASSERT_TRUE(loaded);
    gm->SpriteRelease(loaded);
    EXPECT_EQ(logs->texts().back(), "スプライトをリリース：BoxView");
    EXPECT_TRUE(loaded->released());
    EXPECT_EQ(loaded->name(), "BoxView");
}

TEST_F(GameManagerTest, FadeHidesThePanelOnlyWhenAskedEvenIfAskedEarlier) {
    fade->Fade("In", FadePanel::AfterFade::Hide);
    fade->Fade("In", FadePanel::AfterFade::Keep);  // does not clear the pending hide
    runner.advance(1000);
    EXPECT_FALSE(fade->gameObject().activeSelf());
    // The request to hide is used up by the fade that carried it out, so it does not carry over to
    // the next one.
    EXPECT_FALSE(fade->gameObj_Hide);
    EXPECT_FALSE(fadeAnimator->enabled());
}

TEST_F(GameManagerTest, WaitFadeBringsTheHiddenPanelBackAndWaits2000msWithoutAState) {
    fade->gameObject().setActive(false);
    bool done = false;
    // Parameters are kept in the coroutine's frame, while captures would stay in the lambda
    // object. The flag is a reference, so done must outlive the routine.
    auto waiter = [](FadePanel* f, bool& flag) -> Task<> {
        co_await f->WaitFade("Out");  // the animator has no "FadeOut"
        flag = true;
    };
    gm->startRoutine(waiter(fade, done));
    // Checked before any time is advanced: the panel comes back as soon as the routine starts, not
    // at the end of the wait.
    EXPECT_TRUE(fade->gameObject().activeSelf());
    runner.advance(1999);
    EXPECT_FALSE(done);
    runner.advance(1);
    EXPECT_TRUE(done);
}
