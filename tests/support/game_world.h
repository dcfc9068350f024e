// The one small game that tests build their worlds on. The minimal game scene: a
// headless engine on a throwaway content folder (GameContent), a game manager tagged
// "GameManager" (enabled only for creation and its accessors, since its start-up wants
// the title screen) with its save store writing to a throwaway data folder, an audio
// manager with a music and an effect player and the twelve effect clips
// ("SE_<value>"), a canvas whose input block panel covers it last, a game atlas of
// name-only sprites, and the inactive `content` object for the game's world.
//
// A test adds the parts it needs through Options: an inventory row, a world camera,
// the view transition (arrows, the image-fade camera and "GameScreenFade" ending in
// Flag.Action(ImageFade)); and rooms with a close-up view through addRoom(). What a
// suite tests goes under `content`, which stays
// inactive until activate(): the game activates its content late, after loading, so
// fields are set before creation. rebuild() is a new run of the program on the same
// files; every handle is replaced.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/assets/sprite.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "tests/support/game_content.h"

class ObjectCall;

namespace engine {
class SpriteRenderer;
}  // namespace engine

class GameWorld {
public:
    // `count` slot positions in a row from `first`, 200 apart.
    static std::vector<engine::Vec2> row(int count, engine::Vec2 first = {0, 0});

    // The inventory: an item manager with one slot per anchored position, its select
    // line 300 below the first slot and the item panel.
    struct InventoryRow {
        std::vector<engine::Vec2> slots = row(3);
    };

    struct Options {
        std::string title = "Game1";
        std::vector<std::string> icons{};  // pictures written under Assets/<title>/Sprites/ItemIcon
        std::vector<std::string> atlas{};  // sprite names of the game atlas
        float atlasSpriteSize = 8.0f;      // width and height of each, in both atlases
        // Sprite names of the shared atlas; "Num_0".."Num_9" among them are also the
        // manager's digits.
        std::vector<std::string> shareAtlas{};
        std::optional<InventoryRow> inventory{};  // no item manager without it

        float clipSeconds = 0.5f;  // length of each effect clip
        engine::ScreenSize screen{1080, 1920};
        // A camera looking at the world (orthographic size 9.6, as the game's), needed
        // for taps on world objects.
        bool worldCamera = false;
        // The arrows, the image-fade camera and the view transition on "Object2D".
        bool viewTransition = false;
        // Runs on each new engine before the scene is built: type registration, an
        // audio output of the suite's own.
        std::function<void(engine::Engine&)> prepare{};
    };

    // A room of the ring (Room_<n>, in the manager's rooms) under `content`: its
    // background picture (in rooms_Image) holding the trigger of a close-up view and
    // the trigger's open picture (hidden), and the view's picture under "Views".
    struct RoomSpec {
        std::string trigger;      // the trigger object on the background
        std::string open;         // its open picture
        std::string view;         // the close-up view, the trigger's target
        bool viewShown = false;   // the view's picture shown and the background hidden, as while it is open
        std::size_t viewDepth = 2;  // close-up views the manager's stack holds
    };
    struct Room {
        engine::GameObject* room = nullptr;
        engine::SpriteRenderer* background = nullptr;
        ObjectCall* trigger = nullptr;
        engine::SpriteRenderer* open = nullptr;
        engine::GameObject* views = nullptr;
        engine::SpriteRenderer* view = nullptr;
    };

    GameWorld();
    explicit GameWorld(Options options);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // A new run of the program on the same content and data folders: a new engine and
    // scene. The progress is not read; call save->SaveData_Load() as "Continue" does.
    void rebuild();

    engine::Engine& engine() { return runner->engine(); }
    // A new object, under `content` by default.
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr);
    // Creates the content's components now.
    void activate() { content->setActive(true); }
    Room addRoom(const RoomSpec& spec);

    // The atlases the game manager was given (the game atlas, the shared one).
    const engine::AtlasPtr& gameAtlas() const { return gameAtlas_; }
    const engine::AtlasPtr& shareAtlas() const { return shareAtlas_; }

    // Loads the item icon and puts it into the first empty slot (as a restore at
    // "Continue"); nothing is selected.
    void hold(const std::string& icon);
    // hold(), then selects the slot it went into.
    void holdSelected(const std::string& icon);
    std::string slotName(int i) const;
    std::vector<std::string> slotNames() const;
    std::string panelName() const;  // the item panel's picture, "" for none
    bool blocked() const { return gm->blockPanel->enabled(); }
    // Effect clips sent to the output since the last call. A one-shot started in a
    // frame reaches the output at that frame's end: run a frame first where needed.
    std::vector<std::string> takeOneShots();
    // One-shots of an effect sent to the output so far.
    int oneShots(SE se) const;
    static std::string clip(SE se) { return "SE_" + std::to_string(static_cast<int>(se)); }

    Options options;
    GameContent files;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::LogCapture> logs;
    engine::Scene* scene = nullptr;
    engine::GameObject* ui = nullptr;  // the canvas
    GameManager* gm = nullptr;
    SaveManager* save = nullptr;
    AudioManager* audio = nullptr;
    ItemManager* items = nullptr;  // with the inventory row
    std::vector<engine::Image*> slots;
    engine::GameObject* content = nullptr;  // inactive until activate()

private:
    void build();
    void buildInventory(engine::Scene& s, const InventoryRow& row);
    void buildViewTransition(engine::Scene& s);
    // The one place that hands the game manager its atlases.
    void useAtlases();

    engine::AtlasPtr gameAtlas_;
    engine::AtlasPtr shareAtlas_;
};
