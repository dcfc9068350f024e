// The end of the game: the game manager's Finish, the component that starts it and
// the scene change. Depends on the game manager, the save store, the audio manager,
// the fade and the ad controller.
#include "ads/google_admob_controller.h"
#include "audio/audio_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/ending_types.h"
#include "game/fade_panel.h"
#include "game/game_complete.h"
#include "game/game_manager.h"
#include "game/scene_move.h"
#include "progress/save_manager.h"

engine::Task<> GameManager::Finish() {
    Block(true);
    InputHold hold = HoldInput();
    saveManager->Save_Clear("GameClear");
    // Without an ad controller the ending still comes; only the advertisement is lost.
    GoogleAdMobController* ads = googleAdMob.get();
    if (ads)
        ads->RequestInterstitial();
    else
        log().warning("Finish: no ad controller on the game manager; the ending goes on without an advertisement");
    co_await engine::waitMs(400);
    audioManager->PlayOneShot(SE::Door);
    co_await engine::waitMs(800);
    co_await fadePanel->WaitFade("Out");
    if ((ads = googleAdMob.get())) ads->RequestInterstitialShow(GoogleAdMobController::InterstitialType::End);
    finish->setActive(true);
    // The fade-out left the panel opaque over everything: the ending fades in from it.
    fadePanel->Fade("In", FadePanel::AfterFade::Hide);
    hold.release();
    Block(false);
}

void GameComplete::onCreate() {
    if (!gm) {
        reportNoGameManager(*this, "the ending does not run");
        return;
    }
    // Owned by the game manager: the routine outlives this component's object.
    gm->startRoutine(gm->Finish(), "Finish");
}

void SceneMove::onStart() {
    if (target != "Home") Action();
}

void SceneMove::Action() {
    if (blockPanel) blockPanel->setEnabled(true);
    if (target.empty()) {
        log().warning("SceneMove on " + gameObject().path() + " has no target scene");
        if (blockPanel) blockPanel->setEnabled(false);
        return;
    }
    engine().loadScene(target);
    startRoutine(WatchChange(), "SceneMove");
}

engine::Task<> SceneMove::WatchChange() {
    // The change happens at the end of the frame in which it was asked for; two
    // frame waits end after it whatever part of the frame asked. When the scene did
    // change, this component is gone and the routine never resumes.
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    log().warning("SceneMove: the scene \"" + target + "\" could not be loaded; staying");
    if (blockPanel) blockPanel->setEnabled(false);
}

void registerEndingTypes(engine::TypeRegistry& types) {
    types.add<GameComplete>("GameComplete").field("gm", &GameComplete::gm);
    types.add<SceneMove>("SceneMove")
        .field("target", &SceneMove::target)
        .field("blockPanel", &SceneMove::blockPanel)
        .method("Action", &SceneMove::Action);
}
