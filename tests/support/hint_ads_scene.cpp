#include "tests/support/hint_ads_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include "ads/gma_update.h"
#include "ads/google_admob_controller.h"
#include "ads/idfa.h"
#include "audio/audio_manager.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/assets/image.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/fade_panel.h"
#include "game/game_manager.h"
#include "hints/hand.h"
#include "hints/hint_manager.h"
#include "progress/save_manager.h"
#include "puzzles/button_controller.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr Vec2 kShown{0, 100};
constexpr Vec2 kHidden{0, -5000};

RectTransform* rect(Scene& s, GameObject* parent, const std::string& name, Vec2 anchored = {0, 0}) {
    GameObject* o = s.createObject(name, parent);
    auto* r = o->addComponent<RectTransform>();
    r->setAnchoredPosition(anchored);
    return r;
}

}  // namespace

std::vector<HintData> HintAdsScene::twoSets() {
    return {
        HintData("Key_A", "Hint/A1", "A1 text", "Hint/A2", "A2 text", "Hint/APos",
                 HandPos("a", {120, -40}, rotationZ(30)), "Hint/AAns", "A answer"),
        HintData("Key_B", "", "B1 text", "Hint/B2", "", "Hint/BPos", HandPos("b", {-60, 80}, rotationZ(-15)), "",
                 "B answer"),
    };
}

HintAdsScene::Setup HintAdsScene::defaults() {
    Setup s;
    s.datas = twoSets();
    s.network.latencyMs = 300;
    s.network.adTimeMs = 3000;
    return s;
}

HintAdsScene::HintAdsScene(Setup setup) {
    dir = fs::temp_directory_path() /
          ("hint_ads_" + std::to_string(::getpid()) + "_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    const fs::path pictures = dir / "content/Assets/Game1/Sprites/Hint";
    fs::create_directories(pictures);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "content/Scenes");
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 180);
    std::string error;
    for (const char* name : {"A1", "A2", "APos", "AAns", "B2", "BPos"})
        EXPECT_TRUE(writePng(pictures / (std::string(name) + ".png"), 4, 4, pixels, error)) << error;

    runner = std::make_unique<HeadlessRunner>(EngineConfig{dir / "content"}, ScreenSize{1080, 1920});
    runner->platform().setDataFolder((dir / "data").string());
    Engine& engine = runner->engine();
    engine.log().setForceOn(true);
    logs = std::make_unique<LogCapture>(engine.log());
    net = simulatedAdNetwork(engine);
    net->setOptions(setup.network);

    auto scene = std::make_unique<Scene>(engine, "hints");
    Scene& s = *scene;
    GameObject* manager = s.createObject("GameManager");
    manager->setTag("GameManager");
    gm = manager->addComponent<GameManager>();
    gm->title = "Game1";
    gm->setEnabled(false);  // its start-up needs the whole game scene
    save = manager->addComponent<SaveManager>();
    save->gm = gm;
    gm->saveManager = save;

    audio = manager->addComponent<AudioManager>();
    audio->bgm = s.createObject("BGM", manager)->addComponent<AudioSource>();
    audio->se = s.createObject("SE", manager)->addComponent<AudioSource>();
    for (const char* name : {"none", "Cursor", "Key_Oven", "UnPlug", "PlugIN", "Enter", "Pi", "Door", "Match",
                             "IshiKudakeru", "Card", "PaperTear"})
        audio->audioClips.push_back(std::make_shared<AudioClip>(name, std::string("sound/") + name));
    audio->bgm->setClip(std::make_shared<AudioClip>("BGM", "sound/BGM"));
    audio->bgm->setLoop(true);
    audio->bgm->setMute(setup.bgmMuted);
    gm->audioManager = audio;

    GameObject* ui = s.createObject("UI");
    ui->addComponent<Canvas>();
    rect(s, ui, "Block");
    gm->blockPanel = ui->find("Block")->addComponent<Image>();
    gm->blockPanel->setEnabled(false);

    GameObject* fadeObject = s.createObject("Fade", ui);
    fade = fadeObject->addComponent<FadePanel>();
    fade->animator = fadeObject->addComponent<Animator>();
    for (const char* state : {"FadeIn", "FadeOut"}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = state;
        clip->length = 2.0f;
        fade->animator->addState(state, clip);
    }
    gm->fadePanel = fade;
    finish = s.createObject("Finish", ui);
    finish->setActive(false);
    gm->finish = finish;

    // The game content, activated late.
    game = s.createObject("Game", ui);
    game->setActive(false);

    GameObject* window = s.createObject("HintWindow", game);
    hints = window->addComponent<HintManager>();
    gm->hintManager = hints;
    hints->gm = gm;
    hints->datas = setup.datas;
    hints->toumei = std::make_shared<Sprite>("toumei", nullptr, Rect{});

    GameObject* hintPanel = s.createObject("Hint", window);
    hintPanel->setActive(false);
    hints->hintPanel = hintPanel;
    GameObject* select = s.createObject("Select", hintPanel);
    hints->select = select;
    for (const char* name : {"Hint1", "Hint2", "Pos", "Answer"}) {
        RectTransform* r = rect(s, select, name);
        auto* button = r->gameObject().addComponent<ButtonController>();
        button->image = r->gameObject().addComponent<Image>();
        buttons.push_back(button);
    }
    hints->hint1_Button = buttons[0];
    hints->hint2_Button = buttons[1];
    hints->pos_Button = buttons[2];
    hints->answer_Button = buttons[3];
    hints->check = s.createObject("Check", hintPanel);
    hints->check->setActive(false);
    GameObject* errorPanel = s.createObject("Error", hintPanel);
    errorPanel->setActive(false);
    hints->errorMessage = errorPanel;
    hints->errorText = rect(s, errorPanel, "Text")->gameObject().addComponent<Text>();

    hints->image_Pos_Def = rect(s, hintPanel, "PosDef", kShown);
    hints->image_Pos_Hide = rect(s, hintPanel, "PosHide", kHidden);
    hints->text_Pos_Center = rect(s, hintPanel, "TextCenter", {0, 0});
    hints->text_Pos_Bottom = rect(s, hintPanel, "TextBottom", {0, -400});
    RectTransform* imagePanel = rect(s, hintPanel, "ImagePanel", kHidden);
    hints->imageClose_Rect = imagePanel;
    hints->image = rect(s, &imagePanel->gameObject(), "Image")->gameObject().addComponent<Image>();
    hints->text = rect(s, &imagePanel->gameObject(), "Text", {0, -400})->gameObject().addComponent<Text>();
    RectTransform* handRect = rect(s, &imagePanel->gameObject(), "Hand");
    handRect->gameObject().setActive(false);
    hand = handRect->gameObject().addComponent<Hand>();
    hand->hand = handRect;
    hints->hand = hand;

    adCheckPanel = s.createObject("AdCheck", ui);
    adCheckPanel->setActive(false);
    adCheckText = s.createObject("Text", adCheckPanel);
    adCheckText->setActive(false);

    GameObject* adsObject = s.createObject("Ads", game);
    ads = adsObject->addComponent<GoogleAdMobController>();
    ads->setEnabled(false);
    update = adsObject->addComponent<GMA_Update>();
    update->setEnabled(false);
    idfa = adsObject->addComponent<IDFA>();
    ads->gm = gm;
    ads->gma_Update = update;
    ads->adCheckPanel = adCheckPanel;
    ads->adCheckText = adCheckText;
    ads->bannerID_Android = setup.bannerID_Android;
    ads->rewardID_Android = setup.rewardID_Android;
    ads->interstitialID_Android = setup.interstitialID_Android;
    ads->interstitial_TimeOut = setup.interstitial_TimeOut;
    update->adMobController = ads;
    update->timeOut = setup.bannerCheckSeconds;
    idfa->googleAdMobController = ads;
    idfa->gma_Update = update;
    hints->googleAdMobController = ads;
    gm->googleAdMob = ads;

    engine.setScene(std::move(scene));
    audio->bgm->play();
    game->setActive(true);
}

HintAdsScene::~HintAdsScene() {
    logs.reset();
    runner.reset();
    fs::remove_all(dir);
}

bool HintAdsScene::blocked() const { return gm->blockPanel->enabled(); }

AudioSource& HintAdsScene::bgm() const { return *audio->bgm; }

bool HintAdsScene::musicPaused() const { return audio->bgm->isPaused(); }

std::string HintAdsScene::enabledButtons() const {
    std::string out;
    const char* marks[] = {"1", "2", "P", "A"};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->buttonEnabled) out += marks[i];
    return out;
}

bool HintAdsScene::imageShown() const {
    return hints->imageClose_Rect->anchoredPosition() == hints->image_Pos_Def->anchoredPosition();
}

bool HintAdsScene::handShown() const { return hand->gameObject().activeSelf(); }

bool HintAdsScene::panel(const char* which) const {
    const std::string w = which;
    if (w == "hint") return hints->hintPanel->activeSelf();
    if (w == "select") return hints->select->activeSelf();
    if (w == "check") return hints->check->activeSelf();
    if (w == "error") return hints->errorMessage->activeSelf();
    ADD_FAILURE() << "no panel " << which;
    return false;
}

std::string HintAdsScene::errorText() const { return hints->errorText->text(); }

std::string HintAdsScene::shownSprite() const {
    return hints->image->sprite() ? hints->image->sprite()->name() : std::string();
}

Vec2 HintAdsScene::textPosition() const {
    return hints->text->gameObject().getComponent<RectTransform>()->anchoredPosition();
}

std::vector<std::string> HintAdsScene::lines(const char* from) const {
    std::vector<std::string> all = logs->texts(LogLevel::Info);
    if (!from) return all;
    auto it = std::find(all.begin(), all.end(), std::string(from));
    return {it, all.end()};
}
