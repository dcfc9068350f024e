#include "tests/support/puzzle_room.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/render/camera.h"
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
#include "puzzles/button_controller.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/dial_types.h"

using namespace engine;

namespace {

// The recording output, with a look at the game's state at the moment a one-shot
// starts.
class WatchedOutput : public RecordingAudioOutput {
public:
    explicit WatchedOutput(PuzzleRoom& room) : room_(room) {}
    void playOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale, float gain) override {
        if (room_.onOneShot) room_.onOneShot(clip ? clip->name() : std::string());
        RecordingAudioOutput::playOneShot(source, clip, volumeScale, gain);
    }

private:
    PuzzleRoom& room_;
};

Image* uiImage(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchored, bool stretch = false) {
    GameObject* o = scene.createObject(name, &parent);
    auto* rect = o->addComponent<RectTransform>();
    if (stretch) {
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
    } else {
        rect->setSizeDelta({100, 100});
        rect->setAnchoredPosition(anchored);
    }
    return o->addComponent<Image>();
}

std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "puzzle";
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace

SpritePtr PuzzleRoom::named(const std::string& name) { return std::make_shared<Sprite>(name, nullptr, Rect{}); }

PuzzleRoom::PuzzleRoom() : dir_(std::filesystem::temp_directory_path() / ("puzzle_room_" + testName())) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    runner_ = std::make_unique<HeadlessRunner>(EngineConfig{dir_}, ScreenSize{1080, 1920});
    runner_->platform().setDataFolder(dir_.string());
    Engine& engine = runner_->engine();
    engine.audio().setOutput(std::make_unique<WatchedOutput>(*this));
    registerGameTypes(engine.types());
    if (!engine.types().find<ButtonGimmick>()) registerDialTypes(engine.types());
    engine.log().setForceOn(true);
    logs_ = std::make_unique<LogCapture>(engine.log());

    auto built = std::make_unique<Scene>(engine, "puzzle");
    Scene& s = *built;
    root_ = s.createObject("Root");
    root_->setActive(false);

    GameObject* manager = s.createObject("GameManager", root_);
    manager->setTag("GameManager");
    gm_ = manager->addComponent<GameManager>();
    gm_->setEnabled(false);  // its start-up needs the title screen; only its sequences are used
    gm_->title = "Test";
    auto atlas = std::make_shared<SpriteAtlas>("SpriteAtlas");
    for (const std::string& n : kAtlasNames) atlas->add(std::make_shared<Sprite>(n, nullptr, Rect{0, 0, 64, 64}));
    gm_->spriteAtlas = atlas;
    auto share = std::make_shared<SpriteAtlas>("ShareSpriteAtlas");
    for (const char* n : {"A", "B", "C", "D", "E"}) share->add(std::make_shared<Sprite>(n, nullptr, Rect{0, 0, 64, 64}));
    for (int d = 0; d < 10; ++d) {
        auto digit = std::make_shared<Sprite>("Num_" + std::to_string(d), nullptr, Rect{0, 0, 64, 64});
        share->add(digit);
        gm_->sprite_Number[static_cast<std::size_t>(d)] = digit;
    }
    gm_->shareSpriteAtlas = share;

    gm_->saveManager = manager->addComponent<SaveManager>();
    gm_->saveManager->gm = gm_;

    AudioManager* audio = manager->addComponent<AudioManager>();
    audio->bgm = s.createObject("BGM", manager)->addComponent<AudioSource>();
    audio->se = s.createObject("SE", manager)->addComponent<AudioSource>();
    for (int k = 0; k < 12; ++k)
        audio->audioClips.push_back(std::make_shared<AudioClip>("se" + std::to_string(k), "se" + std::to_string(k) + ".wav"));
    gm_->audioManager = audio;

    // UI: inventory, arrows, and the block panel on top of everything.
    GameObject* ui = s.createObject("UI", root_);
    ui->addComponent<Canvas>();
    GameObject* row = s.createObject("Inventory", ui);
    row->addComponent<RectTransform>();
    ItemManager* items = row->addComponent<ItemManager>();
    items->gm = gm_;
    for (int k = 0; k < 3; ++k) {
        Image* slot = uiImage(s, *row, "Slot" + std::to_string(k), {-200.0f + 200.0f * static_cast<float>(k), -800});
        slot->setEnabled(false);
        items->inventory.push_back(slot);
    }
    items->selectLine = uiImage(s, *row, "SelectLine", {0, -900});
    items->selectLine->setEnabled(false);
    GameObject* panel = s.createObject("ItemPanel", ui);
    panel->setActive(false);
    items->itemPanel = panel;
    items->itemPanel_Image = uiImage(s, *panel, "Image", {0, 0});
    gm_->itemManager = items;
    const std::pair<const char*, Ref<ArrowButton>*> arrows[] = {
        {"ArrowL", &gm_->arrow_L}, {"ArrowR", &gm_->arrow_R}, {"ArrowBack", &gm_->arrow_Back}};
    for (const auto& [name, slot] : arrows) {
        Image* image = uiImage(s, *ui, name, {0, 800});
        ArrowButton* a = image->gameObject().addComponent<ArrowButton>();
        a->image = image;
        *slot = a;
    }
    gm_->blockPanel = uiImage(s, *ui, "Block", {0, 0}, true);
    gm_->blockPanel->setColor({0, 0, 0, 0});
    gm_->blockPanel->setEnabled(false);

    // The world: cameras, the view transition, the room and its open view.
    GameObject* cam = s.createObject("Camera2D", root_);
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->setOrthographicSize(9.6f);
    GameObject* fadeCam = s.createObject("CameraFade", root_);
    fadeCam->transform().setPosition({0, 0, -10});
    gm_->imageFadeCamera = fadeCam->addComponent<Camera>();
    gm_->imageFadeCamera->setEnabled(false);

    GameObject* object2D = s.createObject("Object2D", root_);
    Animator* animator = object2D->addComponent<Animator>();
    auto fade = std::make_shared<AnimationClip>();
    fade->name = "GameScreenFade";
    fade->length = 0.3f;
    fade->events.push_back({0.3f, "Action", CallArg{static_cast<int>(Flag::Type::ImageFade)}});
    animator->addState("GameScreenFade", fade);
    object2D->addComponent<Flag>();
    gm_->object2D = object2D;
    gm_->object2D_Animator = animator;

    GameObject* room = s.createObject("Room_0", object2D);
    gm_->rooms.push_back(room);
    SpriteRenderer* background = s.createObject("Background", room)->addComponent<SpriteRenderer>();
    gm_->rooms_Image.push_back(background);
    background->gameObject().setActive(false);  // hidden while the view is open

    GameObject* safe = s.createObject("Safe", &background->gameObject());
    SpriteRenderer* safeOpen = s.createObject("Safe_Open", safe)->addComponent<SpriteRenderer>();
    safeOpen->gameObject().setActive(false);
    GameObject* views = s.createObject("Views", room);
    SpriteRenderer* viewPicture = s.createObject(kViewKey, views)->addComponent<SpriteRenderer>();
    view_ = &viewPicture->gameObject();
    trigger_ = safe->addComponent<ObjectCall>();
    trigger_->target = viewPicture;
    trigger_->open = safeOpen;

    gm_->rooms_Tree.resize(2);
    engine.setScene(std::move(built));
}

PuzzleRoom::~PuzzleRoom() {
    logs_.reset();
    runner_.reset();
    std::filesystem::remove_all(dir_);
}

Scene& PuzzleRoom::scene() { return *runner_->scene(); }

GameObject* PuzzleRoom::add(const std::string& name, GameObject* parent, Vec3 localPosition) {
    GameObject* o = scene().createObject(name, parent ? parent : view_);
    o->transform().setLocalPosition(localPosition);
    return o;
}

SpriteRenderer* PuzzleRoom::picture(const std::string& name, const std::string& spriteName, GameObject* parent,
                                    Vec3 localPosition) {
    SpriteRenderer* r = add(name, parent, localPosition)->addComponent<SpriteRenderer>();
    if (!spriteName.empty()) r->setSprite(named(spriteName));
    return r;
}

ButtonController* PuzzleRoom::key(const std::string& name, Component& target, const std::string& method, int arg) {
    const float x = -4.0f + 1.6f * static_cast<float>(keys_ % 6);
    const float y = -4.0f - 1.6f * static_cast<float>(keys_ / 6);
    ++keys_;
    SpriteRenderer* r = picture(name, "Key", nullptr, {x, y, 0});
    r->gameObject().addComponent<BoxCollider2D>()->size = {1.2f, 1.2f};
    ButtonController* b = r->gameObject().addComponent<ButtonController>();
    b->spriteRenderer = r;
    EXPECT_TRUE(b->click.add(target, method, CallArg{arg})) << method;
    return b;
}

void PuzzleRoom::open() {
    root_->setActive(true);
    gm_->roomTreeNum = 0;
    gm_->rooms_Tree[0] = trigger_;
    gm_->ArrowSwitch("Back");
    runner_->frames(1);
}

bool PuzzleRoom::tap(const std::string& name) {
    GameObject* o = view_->find(name);
    if (!o) {
        ADD_FAILURE() << "no object " << name << " in the view";
        return false;
    }
    return runner_->tap(o->path());
}

bool PuzzleRoom::blocked() const { return gm_->blockPanel->enabled(); }

bool PuzzleRoom::cleared() const { return gm_->saveManager->Check_Clear(kViewKey); }

void PuzzleRoom::putInInventory(const std::string& name) { gm_->itemManager->AddToInventory_Start(named(name)); }

std::vector<std::string> PuzzleRoom::slotNames() const {
    std::vector<std::string> out;
    for (auto& slot : gm_->itemManager->inventory) out.push_back(slot->sprite() ? slot->sprite()->name() : "");
    return out;
}

int PuzzleRoom::oneShots(SE se) const {
    const auto* out = runner_->engine().audio().recording();
    const std::string& clip = gm_->audioManager->audioClips[static_cast<std::size_t>(se)]->name();
    int n = 0;
    for (const AudioCommand& c : out->commands())
        if (c.kind == AudioCommandKind::OneShot && c.clip == clip) ++n;
    return n;
}
