// The small game of the gimmick tests: the shared game world (three slots, a game atlas
// of the gimmicks' sprites, effect clips of 0.1 s) with the view transition, and one
// room whose trigger "Chest" opens the close-up view "ChestView". Gimmicks go under
// the inactive `game` object and are created when play() activates it, as the game's
// content is activated after loading. rebuild() is a new run of the program on the
// same files, with the progress read as "Continue" does.
#pragma once

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/anim/animation_clip.h"
#include "tests/support/game_world.h"

class ObjectCall;

namespace engine {
class SpriteRenderer;
}  // namespace engine

class GimmickWorld {
public:
    // Names the game atlas holds (one sprite each).
    static const std::vector<std::string>& atlasNames();

    GimmickWorld();
    GimmickWorld(const GimmickWorld&) = delete;
    GimmickWorld& operator=(const GimmickWorld&) = delete;

    void rebuild();

    engine::HeadlessRunner& runner() { return *world_.runner; }
    engine::Engine& engine() { return world_.engine(); }
    engine::Scene& scene() { return *world_.scene; }
    engine::LogCapture& logs() { return *world_.logs; }
    const GameContent& content() const { return world_.files; }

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

    bool blocked() const { return world_.blocked(); }
    int oneShots(AudioManager::SE se) const { return world_.oneShots(se); }
    std::vector<std::string> slotNames() const { return world_.slotNames(); }

private:
    void addRoom();

    GameWorld world_;
};
