// The end of the game: the timeline of Finish started by GameComplete (completion
// recorded at once, the door, the fade, the advertisement's panel, the ending screen,
// the block), and SceneMove's scene changes by name, including a name that does not
// load.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "game/fade_panel.h"
#include "game/game_complete.h"
#include "game/game_manager.h"
#include "game/scene_move.h"
#include "progress/save_manager.h"
#include "tests/support/hint_ads_scene.h"

using namespace engine;

namespace {

int doorsSounded(const HintAdsScene& s) { return s.oneShots(SE::Door); }

}  // namespace

TEST(Ending, FinishRecordsFadesWaitsForTheAdvertisementAndShowsTheEnding) {
    HintAdsScene s;
    s.advance(400);
    GameObject* complete = s.runner->scene()->createObject("Complete", s.uiContent);
    complete->setActive(false);
    complete->addComponent<GameComplete>()->gm = s.gm;
    s.fade->animator->play("FadeIn");

    complete->setActive(true);  // the game's last step
    EXPECT_TRUE(s.blocked());
    EXPECT_TRUE(s.save->Check_Clear("GameClear"));
    EXPECT_EQ(s.net->requestCount(AdFormat::Interstitial), 1);
    EXPECT_FALSE(s.gm->gameClear) << "only a later Continue sets the flag";

    s.advance(399);
    EXPECT_EQ(doorsSounded(s), 0);
    s.advance(1);
    EXPECT_EQ(doorsSounded(s), 1);
    s.advance(799);
    EXPECT_EQ(s.fade->animator->currentState(), "FadeIn");
    s.advance(1);
    EXPECT_EQ(s.fade->animator->currentState(), "FadeOut");
    s.advance(1999);
    EXPECT_FALSE(s.finish->activeSelf());
    EXPECT_FALSE(s.adCheckPanel->activeSelf());
    EXPECT_TRUE(s.blocked());
    s.advance(1);
    EXPECT_TRUE(s.finish->activeSelf());
    EXPECT_TRUE(s.adCheckPanel->activeSelf());
    EXPECT_TRUE(s.adCheckText->activeSelf());
    EXPECT_FALSE(s.blocked());

    // The interstitial loaded during the fade and is shown at the first check.
    s.advance(1000);
    ASSERT_TRUE(s.net->fullScreen());
    s.net->closeFullScreen();
    s.frames(1);
    EXPECT_FALSE(s.adCheckPanel->activeSelf());
    EXPECT_TRUE(s.finish->activeSelf()) << "the ending screen stays";
}

TEST(Ending, AnInterstitialThatCannotBeShownLetsTheEndingGoOn) {
    HintAdsScene s;
    s.net->setShowFails(AdFormat::Interstitial, true);
    s.advance(400);
    s.gm->startRoutine(s.gm->Finish());
    s.advance(4300);
    EXPECT_TRUE(s.finish->activeSelf());
    EXPECT_FALSE(s.adCheckPanel->activeSelf());
    EXPECT_FALSE(s.musicPaused());
    EXPECT_FALSE(s.blocked());
}

TEST(Ending, SceneMoveChangesScenesByName) {
    HintAdsScene s;
    for (const char* name : {"Home", "Credits"}) {
        std::ofstream(s.files.root() / "Scenes" / (std::string(name) + ".scene.json")) << R"({"objects": []})";
    }
    auto sceneMove = [&](const std::string& target) {
        GameObject* o = s.runner->scene()->createObject("Move" + target, s.uiContent);
        o->setActive(false);
        auto* move = o->addComponent<SceneMove>();
        move->target = target;
        move->blockPanel = s.gm->blockPanel;
        o->setActive(true);
        return move;
    };

    // A scene that does not load: the change is refused and the panel comes down.
    sceneMove("Missing");
    s.frames(1);
    EXPECT_TRUE(s.blocked());
    s.frames(1);
    EXPECT_EQ(s.runner->scene()->name(), "hints");
    EXPECT_FALSE(s.blocked());
    EXPECT_EQ(s.count("SceneMove: the scene \"Missing\" could not be loaded; staying"), 1);

    SceneMove* home = sceneMove("Home");
    s.frames(5);
    EXPECT_EQ(s.runner->scene()->name(), "hints") << "Home waits for its button";
    EXPECT_FALSE(s.blocked());
    home->Action();
    EXPECT_TRUE(s.blocked());
    s.frames(1);
    EXPECT_EQ(s.runner->scene()->name(), "Home");

    // Any other target goes as soon as it becomes active (here from the new scene).
    GameObject* o = s.runner->scene()->createObject("Move");
    o->setActive(false);
    o->addComponent<SceneMove>()->target = "Credits";
    o->setActive(true);
    s.frames(1);
    EXPECT_EQ(s.runner->scene()->name(), "Credits");
}
