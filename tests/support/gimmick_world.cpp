#include "tests/support/gimmick_world.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/assets/sprite.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flag.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "game/object_call.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "puzzles/arrow_button.h"
#include "puzzles/gimmick_types.h"

using namespace engine;

const std::vector<std::string>& GimmickWorld::atlasNames() {
    static const std::vector<std::string> names = {"Vase",  "Petal",     "Box",    "BoxLid", "Face",  "HandH",
                                                   "HandM", "ChestLid",  "Lid_0",  "Lid_1",  "Frame", "Glow",
                                                   "Chain_0", "Chain_1", "Smoke_0", "Wing_0", "Wing_1", "Wing_2"};
    return names;
}

GimmickWorld::GimmickWorld() {
    const std::string room = "Assets/Game1/Sprites/Room/";
    content_.picture(room + "ChestView_After.png", {0.9f, 0.6f, 0.3f, 1});
    content_.picture(room + "Lamp_LightON.png", {1, 1, 0.7f, 1});
    for (const char* icon : {"Key", "Coin", "Gem", "Ring"})
        content_.picture("Assets/Game1/Sprites/ItemIcon/" + std::string(icon) + ".png", {1, 0.8f, 0.2f, 1});
    build();
}

GimmickWorld::~GimmickWorld() {
    logs_.reset();
    runner_.reset();
}

void GimmickWorld::rebuild() {
    logs_.reset();
    runner_.reset();
    build();
    save->SaveData_Load();
}

Scene& GimmickWorld::scene() { return *runner_->scene(); }

namespace {

Image* uiImage(Scene& scene, GameObject& parent, const std::string& name) {
    GameObject* o = scene.createObject(name, &parent);
    o->addComponent<RectTransform>();
    return o->addComponent<Image>();
}

ArrowButton* arrow(Scene& scene, GameObject& parent, const std::string& name) {
    Image* image = uiImage(scene, parent, name);
    auto* button = image->gameObject().addComponent<ArrowButton>();
    button->image = image;
    return button;
}

}  // namespace

void GimmickWorld::build() {
    runner_ = std::make_unique<HeadlessRunner>(EngineConfig{content_.root()}, ScreenSize{1080, 1920});
    runner_->platform().setDataFolder(content_.dataFolder().string());
    Engine& eng = runner_->engine();
    registerGameTypes(eng.types());
    registerGimmickTypes(eng.types());
    eng.log().setForceOn(true);  // the game manager switches the log off
    logs_ = std::make_unique<LogCapture>(eng.log());

    auto owned = std::make_unique<Scene>(eng, "gimmicks");
    Scene& s = *owned;
    GameObject* manager = s.createObject("GameManager");
    manager->setTag("GameManager");
    gm = manager->addComponent<GameManager>();
    gm->title = "Game1";
    gm->setEnabled(false);  // only its operations are wanted, not the title start-up
    save = manager->addComponent<SaveManager>();
    save->gm = gm;
    gm->saveManager = save;

    auto atlas = std::make_shared<SpriteAtlas>("SpriteAtlas");
    for (const std::string& name : atlasNames()) atlas->add(std::make_shared<Sprite>(name, nullptr, Rect{0, 0, 32, 32}));
    gm->spriteAtlas = atlas;

    GameObject* sound = s.createObject("Audio");
    audio = sound->addComponent<AudioManager>();
    audio->bgm = s.createObject("BGM", sound)->addComponent<AudioSource>();
    audio->se = s.createObject("SE", sound)->addComponent<AudioSource>();
    for (int i = 0; i < 12; ++i)
        audio->audioClips.push_back(std::make_shared<AudioClip>("SE_" + std::to_string(i), "SE_" + std::to_string(i) + ".wav", 0.1f));
    gm->audioManager = audio;

    GameObject* ui = s.createObject("UI");
    ui->addComponent<Canvas>();
    gm->blockPanel = uiImage(s, *ui, "Block");
    gm->blockPanel->setEnabled(false);
    GameObject* row = s.createObject("Inventory", ui);
    row->addComponent<RectTransform>();
    items = row->addComponent<ItemManager>();
    items->gm = gm;
    gm->itemManager = items;
    for (int i = 0; i < 3; ++i) {
        Image* slot = uiImage(s, *row, "Slot" + std::to_string(i));
        slot->setEnabled(false);
        items->inventory.push_back(slot);
    }
    items->selectLine = uiImage(s, *row, "SelectLine");
    items->selectLine->setEnabled(false);
    GameObject* panel = s.createObject("ItemPanel", ui);
    panel->setActive(false);
    items->itemPanel = panel;
    items->itemPanel_Image = uiImage(s, *panel, "Image");
    gm->arrow_L = arrow(s, *ui, "ArrowL");
    gm->arrow_R = arrow(s, *ui, "ArrowR");
    gm->arrow_Back = arrow(s, *ui, "ArrowBack");

    GameObject* fadeCamera = s.createObject("ImageFadeCamera");
    gm->imageFadeCamera = fadeCamera->addComponent<Camera>();
    gm->imageFadeCamera->setEnabled(false);

    // The view transition as the game scene has it: its end event reaches FlagManager.
    GameObject* object2D = s.createObject("Object2D");
    auto* transition = object2D->addComponent<Animator>();
    AnimationEvent end{0.3f, "Action", CallArg{static_cast<int>(Flag::Type::ImageFade)}};
    transition->addState("GameScreenFade", clip("GameScreenFade", 0.3f, {end}));
    object2D->addComponent<Flag>();
    gm->object2D_Animator = transition;

    game = s.createObject("game");
    game->setActive(false);
    GameObject* room = s.createObject("Room_0", game);
    GameObject* background = s.createObject("Background", room);
    gm->rooms_Image.push_back(background->addComponent<SpriteRenderer>());
    gm->rooms_Tree.resize(3);
    GameObject* chestObject = s.createObject("Chest", background);
    chest = chestObject->addComponent<ObjectCall>();
    views = s.createObject("Views", room);
    GameObject* view = s.createObject("ChestView", views);
    view->setActive(false);
    chestView = view->addComponent<SpriteRenderer>();
    chest->target = chestView;
    GameObject* open = s.createObject("ChestOpen", background);
    open->setActive(false);
    chest->open = open->addComponent<SpriteRenderer>();

    eng.setScene(std::move(owned));
}

GameObject* GimmickWorld::object(const std::string& name, GameObject* parent) {
    return scene().createObject(name, parent ? parent : game);
}

void GimmickWorld::play() { game->setActive(true); }

void GimmickWorld::give(const std::string& icon) {
    for (auto& slot : items->inventory) {
        if (slot->sprite()) continue;
        slot->setSprite(std::make_shared<Sprite>(icon, nullptr, Rect{}));
        slot->setEnabled(true);
        items->Select(*slot.get());
        return;
    }
    ADD_FAILURE() << "no free slot for " << icon;
}

void GimmickWorld::openView() {
    gm->startRoutine(gm->ObjectCall(chest), "ObjectCall");
    runner_->advance(400);
    EXPECT_FALSE(blocked()) << "the view transition has ended";
    EXPECT_EQ(gm->roomTreeNum, 0);
}

ClipPtr GimmickWorld::clip(const std::string& name, float length, std::vector<AnimationEvent> events) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->events = std::move(events);
    c->sortEvents();
    return c;
}

bool GimmickWorld::blocked() const { return gm->blockPanel->enabled(); }

int GimmickWorld::oneShots(AudioManager::SE se) {
    const std::string name = "SE_" + std::to_string(static_cast<int>(se));
    int n = 0;
    for (const AudioCommand& c : engine().audio().recording()->commands())
        if (c.kind == AudioCommandKind::OneShot && c.clip == name) ++n;
    return n;
}

std::vector<std::string> GimmickWorld::slotNames() const {
    std::vector<std::string> out;
    for (auto& slot : items->inventory) out.push_back(slot->sprite() ? slot->sprite()->name() : "");
    return out;
}
