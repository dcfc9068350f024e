// The test game of tests/data/game, run headless: the game world on the test game's
// content (its scene file and the pictures, atlases and sounds it loads), with the
// game's types, the scene "Game" loaded and its first frame run. start() again is a
// new run of the program on the same saved files.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/headless_runner.h"
#include "tests/support/game_content.h"
#include "tests/support/game_world.h"

class TestGame {
public:
    TestGame();

    void start();
    // Taps a title button and runs the fade-out, the whole loading sequence and the
    // fade-in; false when the button cannot be tapped or the game screen never comes up.
    bool startGame(const char* button = "UI/Title/NewGame");

    engine::HeadlessRunner& runner() { return *world_.runner; }
    engine::Scene& scene();
    engine::GameObject* find(const std::string& path);
    GameManager& gm() { return *world_.gm; }
    engine::LogCapture& logs() { return *world_.logs; }
    const GameContent& content() const { return world_.files; }

    // A new run on `progress` as the saved file, started with "Continue".
    bool continueWith(const std::string& progress);
    // A new run on the files as they are, started with "Continue".
    bool restart();
    // Turns the room `times` times with the arrow "ArrowL" or "ArrowR", each to its end.
    bool turn(const char* arrow, int times = 1);
    // Closes the top close-up view with the back arrow and waits for its transition.
    bool back();
    // Taps the inventory slot that holds `item`; false when none does.
    bool select(const std::string& item);

    bool tap(const std::string& path) { return world_.runner->tap(path); }
    bool active(const std::string& path);
    // The inventory slot that holds `item`, or -1.
    int slotOf(const std::string& item) const;
    // The name of the sprite shown by the object's sprite view, "(none)" without one.
    std::string spriteName(const std::string& path);
    // Whether the object's touch area is on.
    bool touchable(const std::string& path);
    void advance(int ms) { world_.runner->advance(ms); }
    bool blocked() const { return world_.blocked(); }
    void writeProgress(const std::string& json) const;
    std::string progressText() const;
    // The sprite names of the inventory slots, "" for an empty slot.
    std::vector<std::string> slotNames() const { return world_.slotNames(); }

private:
    GameWorld world_;
};
