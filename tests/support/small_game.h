// A small game scene for component tests: a game manager (enabled only for creation
// and its accessors) with a blocking panel and a game atlas of name-only sprites, a
// save store writing to a throwaway data folder, an audio manager with the twelve
// effect clips ("SE_<value>"), and an inventory of slots with its select line and
// item panel. Components under test go below `content`, which stays inactive until
// activate(), as the game content is activated late. build() again is a new run of
// the program on the same files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "tests/support/game_content.h"

class SmallGame {
public:
    struct Options {
        std::vector<std::string> icons;  // written under Assets/Game1/Sprites/ItemIcon
        std::vector<std::string> atlas;  // sprite names of the game atlas
        int slots = 3;
        engine::ScreenSize screen{1080, 1920};
    };

    explicit SmallGame(Options options);
    ~SmallGame();

    // A fresh scene on the same engine and files; the earlier scene's pointers go.
    void build();
    engine::Engine& engine() { return runner->engine(); }
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr);
    void activate() { content->setActive(true); }

    // Puts the icon into the first empty slot and selects it.
    void holdSelected(const std::string& name);
    std::string slotName(int i) const;
    bool blocked() const { return gm->blockPanel->enabled(); }
    // Effect clips played since the last call, without running a frame.
    std::vector<std::string> takeOneShots();
    static std::string clip(SE se) { return "SE_" + std::to_string(static_cast<int>(se)); }

    Options options;
    GameContent files;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::LogCapture> logs;
    engine::Scene* scene = nullptr;
    GameManager* gm = nullptr;
    SaveManager* save = nullptr;
    AudioManager* audio = nullptr;
    ItemManager* items = nullptr;
    std::vector<engine::Image*> slots;
    engine::GameObject* content = nullptr;
};
