// A small game built in code for the gimmick tests: a game manager with the block
// panel, the save store (files in a temporary data folder), the audio manager (two
// players, twelve clips named "SE_<n>"), an inventory of three slots, a game atlas,
// one room and one close-up view ("Chest" opening "ChestView") with the real view
// transition ("GameScreenFade" ending in Flag.Action(ImageFade)). Gimmicks go under
// the inactive `game` object and are created when play() activates it, as the game's
// content is activated after loading. rebuild() is a new run of the program on the
// same files, with the progress read as "Continue" does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/platform/headless_runner.h"
#include "tests/support/game_content.h"

class GameManager;
class ItemManager;
class ObjectCall;
class SaveManager;

namespace engine {
class GameObject;
class Scene;
class SpriteRenderer;
}  // namespace engine

class GimmickWorld {
public:
    // Names the game atlas holds (one sprite each).
    static const std::vector<std::string>& atlasNames();

    GimmickWorld();
    ~GimmickWorld();
    GimmickWorld(const GimmickWorld&) = delete;
    GimmickWorld& operator=(const GimmickWorld&) = delete;

    void rebuild();

    engine::HeadlessRunner& runner() { return *runner_; }
    engine::Engine& engine() { return runner_->engine(); }
    engine::Scene& scene();
    engine::LogCapture& logs() { return *logs_; }
    const GameContent& content() const { return content_; }

    GameManager* gm = nullptr;
    SaveManager* save = nullptr;
    ItemManager* items = nullptr;
    AudioManager* audio = nullptr;
    engine::GameObject* game = nullptr;   // inactive until play()
    ObjectCall* chest = nullptr;          // the trigger of the close-up view
    engine::SpriteRenderer* chestView = nullptr;  // the view's picture (its target)
    engine::GameObject* views = nullptr;  // parent of the close-up views, under `game`

    // A new object (under `game` by default).
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr);
    // Activates the game content: its components are created now.
    void play();
    // Puts an item icon of that name into the first empty slot and selects it.
    void give(const std::string& icon);
    // Opens the chest's close-up view through the game manager and lets its
    // transition end.
    void openView();
    // A clip of `length` seconds with the given events.
    static engine::ClipPtr clip(const std::string& name, float length, std::vector<engine::AnimationEvent> events);

    bool blocked() const;
    int oneShots(AudioManager::SE se);
    std::vector<std::string> slotNames() const;

private:
    void build();

    GameContent content_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::unique_ptr<engine::LogCapture> logs_;
};
