// The small game that component tests build in code instead of loading the test
// game's scene: a game manager (enabled only for creation and its accessors, since its
// start-up wants the title screen) with the input block panel and a game atlas of
// name-only sprites, a save store writing to a throwaway data folder, an audio manager
// with a music and an effect player and the twelve effect clips ("SE_<value>"), and an
// inventory of slots with its select line and item panel. On request also a world
// camera and the view transition (arrows, the image-fade camera and "GameScreenFade"
// ending in Flag.Action(ImageFade)).
//
// What a suite tests goes under `content`, which stays inactive until activate(): the
// game activates its content late, after loading, so fields are set before creation.
// rebuild() is a new run of the program on the same files; every handle is replaced.
// Depends on GameContent for the folders, the headless runner, and the game's
// managers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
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

class MiniGame {
public:
    // `count` slot positions in a row from `first`, 200 apart.
    static std::vector<engine::Vec2> row(int count, engine::Vec2 first = {0, 0});

    struct Options {
        std::string title = "Game1";
        std::vector<std::string> icons{};  // pictures written under Assets/<title>/Sprites/ItemIcon
        std::vector<std::string> atlas{};  // sprite names of the game atlas
        float atlasSpriteSize = 8.0f;  // width and height of each
        // The inventory's slots, by anchored position; the select line starts 300
        // below the first.
        std::vector<engine::Vec2> slots = row(3);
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

    MiniGame();
    explicit MiniGame(Options options);
    ~MiniGame();
    MiniGame(const MiniGame&) = delete;
    MiniGame& operator=(const MiniGame&) = delete;

    // A new run of the program on the same content and data folders: a new engine and
    // scene. The progress is not read; call save->SaveData_Load() as "Continue" does.
    void rebuild();

    engine::Engine& engine() { return runner->engine(); }
    // A new object, under `content` by default.
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr);
    // Creates the content's components now.
    void activate() { content->setActive(true); }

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
    ItemManager* items = nullptr;
    std::vector<engine::Image*> slots;
    engine::GameObject* content = nullptr;  // inactive until activate()

private:
    void build();
};
