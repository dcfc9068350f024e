// A small game scene for the item tests: a game manager (enabled only for creation
// and its accessors) with a blocking panel and a game atlas, a save store writing to
// a throwaway data folder, an audio manager with the twelve effect clips, and an
// inventory of slots with its select line and item panel. Scene items are built
// under `content`, which stays inactive until activate() (the game content is
// activated late, after loading).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/assets/sprite.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "tests/support/game_content.h"

class ItemWorld {
public:
    // `icons` are written under Assets/Game1/Sprites/ItemIcon; `atlas` names the
    // sprites of the game atlas.
    explicit ItemWorld(const std::vector<std::string>& icons, const std::vector<std::string>& atlas = {},
                       int slotCount = 3);
    ~ItemWorld();

    engine::Engine& engine() { return runner->engine(); }

    // Fills the first empty slot with the loaded icon (as a restore at "Continue").
    void hold(const std::string& name);
    // Name of a slot's sprite, "" when empty.
    std::string slotName(int i) const;
    std::string panelName() const;
    // Sound-effect clips played since the last call (one frame is run first).
    std::vector<std::string> takeOneShots();
    // The save store's five lists.
    const SaveManager::Player& saved() const { return save->player; }

    // A scene object under the inactive content parent.
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr);
    void activate() { content->setActive(true); }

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
