/*
 * Assembles a small scene in code on a headless engine that works on the fixture's own files. The
 * constructor sets up what lasts, the runner and the log capture, and build() makes what each run
 * replaces, the scene and its managers. The fixture's raw pointers lead into the current scene, so
 * build() sets them anew. Tests put objects under the inactive content, activate it, then read
 * back slots and recorded sounds.
 */
#include "tests/support/small_game.h"

#include "engine/assets/asset_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

Image* uiImage(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchored) {
    GameObject* o = scene.createObject(name, &parent);
    o->addComponent<RectTransform>()->setAnchoredPosition(anchored);
    return o->addComponent<Image>();
}

}  // namespace

// The icon pictures are written before the runner starts on their folder, and the data folder is
// set before build() adds the save manager.
SmallGame::SmallGame(Options o) : options(std::move(o)) {
    for (const std::string& icon : options.icons)
        files.picture("Assets/Game1/Sprites/ItemIcon/" + icon + ".png", Color{0.5f, 0.5f, 0.5f, 1.0f}, 4, 4);
    runner = std::make_unique<HeadlessRunner>(EngineConfig{files.root()}, options.screen);
    runner->platform().setDataFolder(files.dataFolder().string());
    engine().log().setForceOn(true);  // the game manager switches the log off
    logs = std::make_unique<LogCapture>(engine().log());
    build();
}

// The capture was built on the log of the runner's engine, so it goes first. The files are
// declared ahead of the runner and outlive it.
SmallGame::~SmallGame() {
    logs.reset();
    runner.reset();
}

void SmallGame::build() {
    // Without this a second build() would append to pointers into the scene it replaces.
    slots.clear();
    auto owned = std::make_unique<Scene>(engine(), "small");
    scene = owned.get();
    GameObject* manager = scene->createObject("GameManager");
    manager->setTag("GameManager");
    gm = manager->addComponent<GameManager>();
    gm->title = "Game1";
    // Creation and the accessors only: its start-up wants the whole game scene.
    gm->setEnabled(false);
    auto atlas = std::make_shared<SpriteAtlas>("SpriteAtlas");
    for (const std::string& name : options.atlas) atlas->add(std::make_shared<Sprite>(name, nullptr, Rect{0, 0, 8, 8}));
    gm->spriteAtlas = atlas;

    save = manager->addComponent<SaveManager>();
    save->gm = gm;
    gm->saveManager = save;

    GameObject* sound = scene->createObject("Audio");
    audio = sound->addComponent<AudioManager>();
    audio->bgm = scene->createObject("BGM", sound)->addComponent<AudioSource>();
    audio->se = scene->createObject("SE", sound)->addComponent<AudioSource>();
    // A clip's number is its index, as in clip(), so the effect with value 3 is SE_3.
    for (int i = 0; i < 12; ++i) audio->audioClips.push_back(std::make_shared<AudioClip>("SE_" + std::to_string(i), "SE.wav", 0.5f));
    gm->audioManager = audio;

    GameObject* ui = scene->createObject("UI");
    ui->addComponent<Canvas>();
    gm->blockPanel = uiImage(*scene, *ui, "Block", {0, 0});
    gm->blockPanel->setEnabled(false);
    GameObject* row = scene->createObject("Inventory", ui);
    row->addComponent<RectTransform>();
    items = row->addComponent<ItemManager>();
    items->gm = gm;
    gm->itemManager = items;
    // Both lists get the slots in the same order, so slotName(i) reads the picture of
    // items->inventory[i].
    for (int i = 0; i < options.slots; ++i) {
        Image* slot = uiImage(*scene, *row, "Slot" + std::to_string(i), {static_cast<float>(i * 200), 0});
        slot->setEnabled(false);
        slots.push_back(slot);
        items->inventory.push_back(slot);
    }
    items->selectLine = uiImage(*scene, *row, "SelectLine", {0, -300});
    items->selectLine->setEnabled(false);
    GameObject* panel = scene->createObject("ItemPanel", ui);
    panel->setActive(false);
    items->itemPanel = panel;
    items->itemPanel_Image = uiImage(*scene, *panel, "Image", {0, 0});

    content = scene->createObject("game");
    content->setActive(false);
    engine().setScene(std::move(owned));
    // Drops what was recorded up to here, so the first takeOneShots() of a run reports only later
    // sounds.
    if (RecordingAudioOutput* out = engine().audio().recording()) out->clearCommands();
}

GameObject* SmallGame::object(const std::string& name, GameObject* parent) {
    return scene->createObject(name, parent ? parent : content);
}

// The slot is found again by sprite name, which relies on a loaded sprite being named after its
// file without the extension.
void SmallGame::holdSelected(const std::string& name) {
    items->AddToInventory_Start(engine().assets().loadSpriteNow("Assets/Game1/Sprites/ItemIcon/" + name + ".png"));
    for (Image* slot : slots)
        if (slot->sprite() && slot->sprite()->name() == name) items->Select(*slot);
}

std::string SmallGame::slotName(int i) const {
    const SpritePtr& s = slots[static_cast<std::size_t>(i)]->sprite();
    return s ? s->name() : std::string();
}

// Clips keep their recorded order, repeats included. The clear also drops commands of other kinds.
std::vector<std::string> SmallGame::takeOneShots() {
    std::vector<std::string> played;
    RecordingAudioOutput* out = engine().audio().recording();
    if (!out) return played;
    for (const AudioCommand& c : out->commands())
        if (c.kind == AudioCommandKind::OneShot) played.push_back(c.clip);
    out->clearCommands();
    return played;
}
