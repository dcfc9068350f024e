/*
 * Assembles a small playable game around a headless engine and keeps raw pointers to its parts for
 * tests to use. The constructor writes the files first, then build() makes the engine and either
 * loads a scene file or creates the objects in code, wires them to the game manager and hands the
 * scene to the engine. The engine side belongs to the runner, so the handles last until rebuild()
 * or destruction. The remaining methods act on those handles: they add rooms, fill inventory
 * slots, and read back sprite names and recorded sounds.
 */
#include "tests/support/game_world.h"

#include <gtest/gtest.h>

#include "ads/gma_update.h"
#include "ads/google_admob_controller.h"
#include "ads/idfa.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/fade_panel.h"
#include "game/flag.h"
#include "game/object_call.h"
#include "hints/hand.h"
#include "hints/hint_manager.h"
#include "puzzles/arrow_button.h"
#include "puzzles/button_controller.h"

using namespace engine;

namespace {

// Returns the RectTransform rather than the object, so callers can keep the rect or go on through
// gameObject() to add an Image, Text or button.
RectTransform* uiRect(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchored = {0, 0}) {
    GameObject* o = scene.createObject(name, &parent);
    auto* r = o->addComponent<RectTransform>();
    r->setAnchoredPosition(anchored);
    return r;
}

Image* uiImage(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchored) {
    return uiRect(scene, parent, name, anchored)->gameObject().addComponent<Image>();
}

}  // namespace

std::vector<Vec2> GameWorld::row(int count, Vec2 first) {
    std::vector<Vec2> out;
    // Three slots from {0, 0} land at x = 0, 200 and 400 with the same y; a count of zero gives an
    // empty row.
    for (int i = 0; i < count; ++i) out.push_back({first.x + 200.0f * static_cast<float>(i), first.y});
    return out;
}

GameWorld::GameWorld() : GameWorld(Options{}) {}

// The members are declared as options, then files, so files reads the content source from the
// stored options and not from the moved-from parameter. The files are in place before build()
// starts an engine on them, and rebuild() does not write them again.
GameWorld::GameWorld(Options o) : options(std::move(o)), files(options.contentSource) {
    if (options.writeFiles) options.writeFiles(files);
    for (const std::string& icon : options.icons)
        files.picture("Assets/" + options.title + "/Sprites/ItemIcon/" + icon + ".png", Color{0.5f, 0.5f, 0.5f, 1.0f}, 4, 4);
    if (options.hints)
        for (const std::string& picture : options.hints->pictures)
            files.picture("Assets/" + options.title + "/Sprites/Hint/" + picture + ".png", Color{0.7f, 0.7f, 0.7f, 1.0f},
                          4, 4);
    build();
}

GameWorld::~GameWorld() {
    // The capture was made on the engine's log, so it goes before the runner that owns the engine.
    // The content folder outlives both, since files is destroyed after this body.
    logs.reset();
    runner.reset();
}

// Leaves options and files alone, so saves written by the previous run are there for the new one.
// Pointers a test copied from the old world are dangling afterwards.
void GameWorld::rebuild() {
    logs.reset();
    runner.reset();
    build();
}

void GameWorld::build() {
    // Optional parts set their handles only when they are built, so clear them first: after a
    // rebuild they would still point into the destroyed engine. The two lists must be emptied as
    // well, because the builders append to them and buildHintWindow() picks its buttons by index.
    slots.clear();
    hintButtons.clear();
    items = nullptr;
    fade = nullptr;
    finish = nullptr;
    hints = nullptr;
    hand = nullptr;
    net = nullptr;
    ads = nullptr;
    update = nullptr;
    idfa = nullptr;
    adCheckPanel = nullptr;
    adCheckText = nullptr;
    EngineConfig config{files.root()};
    config.developer = options.developer;
    runner = std::make_unique<HeadlessRunner>(config, options.screen);
    runner->platform().setDataFolder(files.dataFolder().string());
    // Runs before the log capture exists and before any scene object, so types registered here are
    // known when a scene file is loaded.
    if (options.prepare) options.prepare(engine());
    engine().log().setForceOn(true);  // the game manager switches the log off
    logs = std::make_unique<LogCapture>(engine().log());
    if (options.ads) {
        net = simulatedAdNetwork(engine());
        net->setOptions(options.ads->network);
    }

    // A loaded scene skips the rest of this function, but the platform folder, the prepare hook
    // and the log capture above apply to it too.
    if (!options.sceneFile.empty()) {
        loadScene();
        return;
    }

    auto owned = std::make_unique<Scene>(engine(), options.sceneName);
    // The scene is filled while this function still owns it. Moving the unique_ptr into the engine
    // later does not move the Scene itself, so this pointer and those to its objects stay good.
    scene = owned.get();
    Scene& s = *owned;
    GameObject* manager = s.createObject("GameManager");
    manager->setTag("GameManager");
    gm = manager->addComponent<GameManager>();
    gm->title = options.title;
    gm->setEnabled(false);
    useAtlases();

    save = manager->addComponent<SaveManager>();
    save->gm = gm;
    gm->saveManager = save;

    GameObject* sound = s.createObject("Audio");
    audio = sound->addComponent<AudioManager>();
    audio->bgm = s.createObject("BGM", sound)->addComponent<AudioSource>();
    audio->se = s.createObject("SE", sound)->addComponent<AudioSource>();
    // Appended in order of the SE value, so the index is the value: entry 3 is the clip "SE_3".
    // oneShots() recognises an effect by that same name.
    for (int i = 0; i < 12; ++i)
        audio->audioClips.push_back(std::make_shared<AudioClip>(clip(static_cast<SE>(i)), clip(static_cast<SE>(i)) + ".wav",
                                                                options.clipSeconds));
    if (options.music) {
        audio->bgm->setClip(std::make_shared<AudioClip>("BGM", "BGM.wav"));
        audio->bgm->setLoop(true);
        audio->bgm->setMute(options.musicMuted);
    }
    gm->audioManager = audio;

    ui = s.createObject("UI");
    ui->addComponent<Canvas>();
    if (options.inventory) buildInventory(s, *options.inventory);
    if (options.viewTransition) {
        // Pairs each object name with the address of the manager's field, so one loop can create
        // the arrow and store it where it belongs.
        const std::pair<const char*, Ref<ArrowButton>*> arrows[] = {
            {"ArrowL", &gm->arrow_L}, {"ArrowR", &gm->arrow_R}, {"ArrowBack", &gm->arrow_Back}};
        for (const auto& [name, slot] : arrows) {
            Image* image = uiImage(s, *ui, name, {0, 800});
            ArrowButton* arrow = image->gameObject().addComponent<ArrowButton>();
            arrow->image = image;
            *slot = arrow;
        }
    }
    if (options.fade) buildFade(s);
    uiContent = s.createObject("Game", ui);
    // Switched off before the hint window and the ads are built beneath it, so their fields can be
    // wired before activate() wakes them. The hint window comes first because buildAds() links the
    // controller into it when there is one.
    uiContent->setActive(false);
    if (options.hints) buildHintWindow(s, *options.hints);
    if (options.ads) buildAds(s, *options.ads);
    // Last in the canvas and over all of it, so that it takes every tap while it is on.
    gm->blockPanel = uiImage(s, *ui, "Block", {0, 0});
    auto* cover = gm->blockPanel->gameObject().getComponent<RectTransform>();
    // Anchored to opposite corners with no extra size, the panel follows the canvas at whatever
    // screen size the options give. It is also fully transparent, and blocked() reads its enabled
    // flag.
    cover->setAnchorMin({0, 0});
    cover->setAnchorMax({1, 1});
    cover->setSizeDelta({0, 0});
    gm->blockPanel->setColor({0, 0, 0, 0});
    gm->blockPanel->setEnabled(false);

    if (options.worldCamera) {
        GameObject* camera = s.createObject("Camera2D");
        camera->transform().setPosition({0, 0, -10});
        camera->addComponent<Camera>()->setOrthographicSize(9.6f);
    }
    if (options.viewTransition) buildViewTransition(s);

    content = s.createObject("game");
    content->setActive(false);
    engine().setScene(std::move(owned));
    // Drop what the set-up sent to the output, so a test counts from zero. The music starts after
    // this, which keeps its commands in the recording. An output without a recording gives null
    // here.
    if (RecordingAudioOutput* out = engine().audio().recording()) out->clearCommands();
    if (options.music) audio->bgm->play();
}

// Sprites that carry a name and a size only, as the scene's sprites do before
// substitution.
void GameWorld::useAtlases() {
    const float size = options.atlasSpriteSize;
    gameAtlas_ = std::make_shared<SpriteAtlas>("SpriteAtlas");
    for (const std::string& name : options.atlas)
        gameAtlas_->add(std::make_shared<Sprite>(name, nullptr, Rect{0, 0, size, size}));
    gm->spriteAtlas = gameAtlas_;
    // Without shared names the manager keeps its own shared atlas field and digits untouched.
    if (options.shareAtlas.empty()) return;
    shareAtlas_ = std::make_shared<SpriteAtlas>("ShareSpriteAtlas");
    for (const std::string& name : options.shareAtlas) {
        auto sprite = std::make_shared<Sprite>(name, nullptr, Rect{0, 0, size, size});
        shareAtlas_->add(sprite);
        // "Num_3" fills digit 3 with the very sprite the atlas holds; a name such as "A" matches
        // no digit and goes into the atlas alone.
        for (std::size_t d = 0; d < gm->sprite_Number.size(); ++d)
            if (name == "Num_" + std::to_string(d)) gm->sprite_Number[d] = sprite;
    }
    gm->shareSpriteAtlas = shareAtlas_;
}

void GameWorld::buildInventory(Scene& s, const InventoryRow& inventory) {
    GameObject* row = s.createObject("Inventory", ui);
    row->addComponent<RectTransform>();
    items = row->addComponent<ItemManager>();
    items->gm = gm;
    gm->itemManager = items;
    // Both lists get the slots in the same order, so slotName(i) reads the manager's inventory
    // entry i. A slot starts with its image disabled.
    for (std::size_t i = 0; i < inventory.slots.size(); ++i) {
        Image* slot = uiImage(s, *row, "Slot" + std::to_string(i), inventory.slots[i]);
        slot->setEnabled(false);
        slots.push_back(slot);
        items->inventory.push_back(slot);
    }
    // A row without slots still needs a place for the line, so it counts from the origin: {0, 0}
    // puts the line at {0, -300}.
    const Vec2 first = inventory.slots.empty() ? Vec2{0, 0} : inventory.slots.front();
    items->selectLine = uiImage(s, *row, "SelectLine", {first.x, first.y - 300.0f});
    items->selectLine->setEnabled(false);
    GameObject* panel = s.createObject("ItemPanel", ui);
    panel->setActive(false);
    items->itemPanel = panel;
    items->itemPanel_Image = uiImage(s, *panel, "Image", {0, 0});
}

void GameWorld::buildViewTransition(Scene& s) {
    GameObject* fadeCamera = s.createObject("CameraFade");
    fadeCamera->transform().setPosition({0, 0, -10});
    gm->imageFadeCamera = fadeCamera->addComponent<Camera>();
    gm->imageFadeCamera->setEnabled(false);

    // As the game scene has it: the transition's end event reaches the flag.
    GameObject* object2D = s.createObject("Object2D");
    auto* transition = object2D->addComponent<Animator>();
    auto screenFade = std::make_shared<AnimationClip>();
    screenFade->name = "GameScreenFade";
    screenFade->length = 0.3f;
    // Placed at 0.3 s, the full length of the clip, so it marks the end of the transition. The
    // flag type travels as an int argument, and the Flag that handles it sits on the same object
    // as the Animator.
    screenFade->events.push_back({0.3f, "Action", CallArg{static_cast<int>(Flag::Type::ImageFade)}});
    transition->addState("GameScreenFade", screenFade);
    object2D->addComponent<Flag>();
    gm->object2D = object2D;
    gm->object2D_Animator = transition;
}

void GameWorld::buildFade(Scene& s) {
    GameObject* panel = s.createObject("Fade", ui);
    fade = panel->addComponent<FadePanel>();
    fade->animator = panel->addComponent<Animator>();
    for (const char* state : {"FadeIn", "FadeOut"}) {
        // The clips carry a name and a length but no events, so a test sees the two states and
        // their timing and nothing is called when they end.
        auto clip = std::make_shared<AnimationClip>();
        clip->name = state;
        clip->length = 2.0f;
        fade->animator->addState(state, clip);
    }
    gm->fadePanel = fade;
    finish = s.createObject("Finish", ui);
    finish->setActive(false);
    gm->finish = finish;
}

void GameWorld::buildHintWindow(Scene& s, const HintWindow& window) {
    constexpr Vec2 kShown{0, 100};
    // Far below a screen 1920 high. The image panel starts at the same position as the PosHide
    // marker, so it is out of view at first.
    constexpr Vec2 kHidden{0, -5000};
    GameObject* object = s.createObject("HintWindow", uiContent);
    hints = object->addComponent<HintManager>();
    gm->hintManager = hints;
    hints->gm = gm;
    hints->datas = window.datas;
    hints->toumei = std::make_shared<Sprite>("toumei", nullptr, Rect{});

    GameObject* hintPanel = s.createObject("Hint", object);
    // The window object itself stays active and only its panel is off: activate() wakes the
    // HintManager while the hint display remains closed.
    hintPanel->setActive(false);
    hints->hintPanel = hintPanel;
    GameObject* select = s.createObject("Select", hintPanel);
    hints->select = select;
    // The order matters: the four assignments after the loop take the buttons by index, and
    // hintButtons shows tests the same order.
    for (const char* name : {"Hint1", "Hint2", "Pos", "Answer"}) {
        RectTransform* r = uiRect(s, *select, name);
        auto* button = r->gameObject().addComponent<ButtonController>();
        button->image = r->gameObject().addComponent<Image>();
        hintButtons.push_back(button);
    }
    hints->hint1_Button = hintButtons[0];
    hints->hint2_Button = hintButtons[1];
    hints->pos_Button = hintButtons[2];
    hints->answer_Button = hintButtons[3];
    hints->check = s.createObject("Check", hintPanel);
    hints->check->setActive(false);
    GameObject* errorPanel = s.createObject("Error", hintPanel);
    errorPanel->setActive(false);
    hints->errorMessage = errorPanel;
    hints->errorText = uiRect(s, *errorPanel, "Text")->gameObject().addComponent<Text>();

    // These four rects hold no picture or text; they are positions for the manager to refer to.
    hints->image_Pos_Def = uiRect(s, *hintPanel, "PosDef", kShown);
    hints->image_Pos_Hide = uiRect(s, *hintPanel, "PosHide", kHidden);
    hints->text_Pos_Center = uiRect(s, *hintPanel, "TextCenter", {0, 0});
    hints->text_Pos_Bottom = uiRect(s, *hintPanel, "TextBottom", {0, -400});
    RectTransform* imagePanel = uiRect(s, *hintPanel, "ImagePanel", kHidden);
    hints->imageClose_Rect = imagePanel;
    hints->image = uiRect(s, imagePanel->gameObject(), "Image")->gameObject().addComponent<Image>();
    hints->text = uiRect(s, imagePanel->gameObject(), "Text", {0, -400})->gameObject().addComponent<Text>();
    RectTransform* handRect = uiRect(s, imagePanel->gameObject(), "Hand");
    // Switched off before the Hand is added, so activate() on the content above does not wake it.
    handRect->gameObject().setActive(false);
    hand = handRect->gameObject().addComponent<Hand>();
    hand->hand = handRect;
    hints->hand = hand;
}

void GameWorld::buildAds(Scene& s, const Ads& part) {
    // Hangs on the canvas and not under uiContent, so activate() does not affect it. Panel and
    // text are each off, and showing the text takes switching on both.
    adCheckPanel = s.createObject("AdCheck", ui);
    adCheckPanel->setActive(false);
    adCheckText = s.createObject("Text", adCheckPanel);
    adCheckText->setActive(false);

    GameObject* object = s.createObject("Ads", uiContent);
    ads = object->addComponent<GoogleAdMobController>();
    ads->setEnabled(false);
    update = object->addComponent<GMA_Update>();
    update->setEnabled(false);
    // Stays enabled, unlike the controller and the banner check, so it is the one of the three
    // that activate() starts; it gets references to both.
    idfa = object->addComponent<IDFA>();
    ads->gm = gm;
    ads->gma_Update = update;
    ads->adCheckPanel = adCheckPanel;
    ads->adCheckText = adCheckText;
    ads->bannerID_Android = part.bannerID_Android;
    ads->rewardID_Android = part.rewardID_Android;
    ads->interstitialID_Android = part.interstitialID_Android;
    ads->interstitial_TimeOut = part.interstitial_TimeOut;
    update->adMobController = ads;
    update->timeOut = part.bannerCheckSeconds;
    idfa->googleAdMobController = ads;
    idfa->gma_Update = update;
    // The hint window is optional, and it exists by now if the options asked for it.
    if (hints) hints->googleAdMobController = ads;
    gm->googleAdMob = ads;
}

GameWorld::Room GameWorld::addRoom(const RoomParts& parts) {
    Room r;
    // Named before the room is added to the list, so the first is Room_0 and the number equals its
    // index. rooms and rooms_Image each grow by one per call, which keeps a room and its
    // background at the same index.
    r.room = object("Room_" + std::to_string(gm->rooms.size()));
    gm->rooms.push_back(r.room);
    r.background = object("Background", r.room)->addComponent<SpriteRenderer>();
    gm->rooms_Image.push_back(r.background);
    // Background and view are opposites: one is active while the other is not. The trigger and its
    // open picture are children of the background and vanish with it.
    r.background->gameObject().setActive(!parts.viewShown);
    GameObject* trigger = object(parts.trigger, &r.background->gameObject());
    r.trigger = trigger->addComponent<ObjectCall>();
    r.open = object(parts.open, trigger)->addComponent<SpriteRenderer>();
    r.open->gameObject().setActive(false);
    // Placed under the room and not under the background, so the view can show while the
    // background is off.
    r.views = object("Views", r.room);
    r.view = object(parts.view, r.views)->addComponent<SpriteRenderer>();
    r.view->gameObject().setActive(parts.viewShown);
    r.trigger->target = r.view;
    r.trigger->open = r.open;
    // Only grows: after a room with depth 3, one with depth 2 leaves three entries.
    if (gm->rooms_Tree.size() < parts.viewDepth) gm->rooms_Tree.resize(parts.viewDepth);
    return r;
}

void GameWorld::loadScene() {
    const Options& o = options;
    // ADD_FAILURE marks the test as failed but does not stop it, so the load below still goes
    // ahead.
    if (o.inventory || !o.shareAtlas.empty() || o.worldCamera || o.viewTransition || o.fade || o.music || o.hints ||
        o.ads)
        ADD_FAILURE() << "the parts are built in code; the scene file " << o.sceneFile << " brings its own";
    // Cleared before the load, so the early returns below leave null handles and not those of the
    // previous run. ui, content and uiContent stay null even after a good load, which is how
    // activate() recognises a loaded scene.
    scene = nullptr;
    ui = content = uiContent = nullptr;
    gm = nullptr;
    save = nullptr;
    audio = nullptr;
    if (!engine().loadSceneNow(o.sceneFile)) {
        ADD_FAILURE() << "the scene " << o.sceneFile << " did not load";
        return;
    }
    scene = runner->scene();
    gm = findGameManager(*scene);
    if (!gm) {
        ADD_FAILURE() << "no game manager in the scene " << o.sceneFile;
        return;
    }
    save = gm->saveManager.get();
    audio = gm->audioManager.get();
    // The scene may have no item manager; slots then stays empty. Otherwise it follows the
    // manager's order, as in a scene built in code.
    items = gm->itemManager.get();
    if (items)
        for (auto& slot : items->inventory) slots.push_back(slot.get());
}

void GameWorld::activate() {
    if (!content || !uiContent) {
        ADD_FAILURE() << "a loaded scene activates its own content";
        return;
    }
    // The world objects wake before the canvas content, so the hint window and the ads come after
    // them.
    content->setActive(true);
    uiContent->setActive(true);
}

GameObject* GameWorld::object(const std::string& name, GameObject* parent) {
    return scene->createObject(name, parent ? parent : content);
}

void GameWorld::hold(const std::string& icon) {
    if (!items) {
        ADD_FAILURE() << "no inventory row to hold " << icon;
        return;
    }
    // Reads the path the constructor writes for options.icons, so the icon must be listed there or
    // be in the content folder by other means. The load is immediate, with no frame to run in
    // between.
    items->AddToInventory_Start(
        engine().assets().loadSpriteNow("Assets/" + options.title + "/Sprites/ItemIcon/" + icon + ".png"));
}

void GameWorld::holdSelected(const std::string& icon) {
    hold(icon);
    // The slot is found by its sprite's name, which relies on the loaded sprite being named after
    // the icon file without its extension.
    for (Image* slot : slots)
        if (slot->sprite() && slot->sprite()->name() == icon) items->Select(*slot);
}

std::string GameWorld::slotName(int i) const {
    // The index must lie within slots; nothing checks it here. An empty slot has no sprite and
    // gives "".
    const SpritePtr& s = slots[static_cast<std::size_t>(i)]->sprite();
    return s ? s->name() : std::string();
}

std::vector<std::string> GameWorld::slotNames() const {
    std::vector<std::string> out;
    // Empty slots keep their place: a key in the first of three gives {"Key", "", ""}.
    for (std::size_t i = 0; i < slots.size(); ++i) out.push_back(slotName(static_cast<int>(i)));
    return out;
}

std::string GameWorld::panelName() const {
    // Needs the inventory part, since items is null without it. The picture is read whether or not
    // the panel is showing.
    const SpritePtr& s = items->itemPanel_Image->sprite();
    return s ? s->name() : std::string();
}

std::vector<std::string> GameWorld::takeOneShots() {
    std::vector<std::string> played;
    RecordingAudioOutput* out = runner->engine().audio().recording();
    if (!out) return played;
    for (const AudioCommand& c : out->commands())
        if (c.kind == AudioCommandKind::OneShot) played.push_back(c.clip);
    // Clears the whole recording, music commands included, so a later oneShots() counts from here.
    // Without a recording output the result is an empty list.
    out->clearCommands();
    return played;
}

int GameWorld::oneShots(SE se) const {
    const RecordingAudioOutput* out = runner->engine().audio().recording();
    if (!out) return 0;
    int n = 0;
    // Counts without clearing, so repeated calls add up until takeOneShots() empties the
    // recording.
    for (const AudioCommand& c : out->commands())
        if (c.kind == AudioCommandKind::OneShot && c.clip == clip(se)) ++n;
    return n;
}
