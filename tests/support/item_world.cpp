/*
 * Builds a small item scene by hand in the constructor: an engine on a temporary content folder,
 * the managers linked to one another, the inventory row and the item panel. The scene goes to the
 * engine at the end, while the public raw pointers stay for the tests to use. Tests add objects
 * under the inactive content parent, activate it, and then read slots, panel and sounds through
 * the small query methods.
 */
#include "tests/support/item_world.h"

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

ItemWorld::ItemWorld(const std::vector<std::string>& icons, const std::vector<std::string>& atlasNames, int slotCount) {
    // Each icon is written under the same path that hold() loads from.
    for (const std::string& icon : icons)
        files.picture("Assets/Game1/Sprites/ItemIcon/" + icon + ".png", Color{0.5f, 0.5f, 0.5f, 1.0f}, 4, 4);

    runner = std::make_unique<HeadlessRunner>(EngineConfig{files.root()}, ScreenSize{1080, 1920});
    runner->platform().setDataFolder(files.dataFolder().string());
    engine().log().setForceOn(true);  // the game manager switches the log off
    logs = std::make_unique<LogCapture>(engine().log());

    auto owned = std::make_unique<Scene>(engine(), "items");
    // The engine takes ownership at the end of the constructor; moving the unique_ptr leaves the
    // scene at its address, so this pointer and those to its objects stay valid.
    scene = owned.get();
    GameObject* manager = scene->createObject("GameManager");
    manager->setTag("GameManager");
    gm = manager->addComponent<GameManager>();
    gm->title = "Game1";
    // Creation and the accessors only: its start-up wants the whole game scene.
    gm->setEnabled(false);
    auto atlas = std::make_shared<SpriteAtlas>("SpriteAtlas");
    for (const std::string& name : atlasNames) atlas->add(std::make_shared<Sprite>(name, nullptr, Rect{0, 0, 8, 8}));
    gm->spriteAtlas = atlas;

    save = manager->addComponent<SaveManager>();
    // The managers are linked by hand, here and below: each needs its pointer to the game manager,
    // and the game manager needs its pointers to them.
    save->gm = gm;
    gm->saveManager = save;

    GameObject* sound = scene->createObject("Audio");
    audio = sound->addComponent<AudioManager>();
    audio->bgm = scene->createObject("BGM", sound)->addComponent<AudioSource>();
    audio->se = scene->createObject("SE", sound)->addComponent<AudioSource>();
    // Each clip is named after its index, SE_0 to SE_11, so a name returned by takeOneShots()
    // tells which entry of audioClips was played.
    for (int i = 0; i < 12; ++i)
        audio->audioClips.push_back(std::make_shared<AudioClip>("SE_" + std::to_string(i), "SE.wav", 0.5f));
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
    // Slots stand 200 apart, so three of them are at x = 0, 200 and 400. Each goes into both lists
    // in the same order, which makes slotName(i) speak of inventory entry i.
    for (int i = 0; i < slotCount; ++i) {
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
    // Switched off while still empty, so nothing added later becomes active before activate().
    content->setActive(false);
    engine().setScene(std::move(owned));
}

ItemWorld::~ItemWorld() {
    // The capture was made on the log of the engine that the runner owns, so it has to go first.
    logs.reset();
    runner.reset();
}

// The name must be one of the icons given to the constructor, as only those have a picture file at
// this path.
void ItemWorld::hold(const std::string& name) {
    items->AddToInventory_Start(engine().assets().loadSpriteNow("Assets/Game1/Sprites/ItemIcon/" + name + ".png"));
}

// The index is not checked: it must be at least 0 and below the slot count given to the
// constructor.
std::string ItemWorld::slotName(int i) const {
    const SpritePtr& s = slots[static_cast<std::size_t>(i)]->sprite();
    return s ? s->name() : std::string();
}

std::string ItemWorld::panelName() const {
    const SpritePtr& s = items->itemPanel_Image->sprite();
    return s ? s->name() : std::string();
}

// The frame run first lets one-shots started just before the call reach the output. Without a
// recording output the result is empty.
std::vector<std::string> ItemWorld::takeOneShots() {
    runner->frames(1);
    RecordingAudioOutput* out = engine().audio().recording();
    std::vector<std::string> played;
    if (!out) return played;
    for (const AudioCommand& c : out->commands())
        if (c.kind == AudioCommandKind::OneShot) played.push_back(c.clip);
    // Cleared so that the next call reports only newer sounds; recorded commands of other kinds
    // are dropped along with the one-shots.
    out->clearCommands();
    return played;
}

GameObject* ItemWorld::object(const std::string& name, GameObject* parent) {
    return scene->createObject(name, parent ? parent : content);
}
