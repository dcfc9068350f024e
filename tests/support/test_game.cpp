/*
 * Plays the whole test game the way a player does, by tapping objects named by their scene path
 * and letting time pass. A run begins with start(), which rebuilds the world; startGame() then
 * taps a title button and runs until the game screen is shown. restart() chains the two, and
 * continueWith() first writes the saved file they will read. The moves return false as soon as a
 * tap fails, and find() asks the runner for its current scene at each call.
 */
#include "tests/support/test_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "tests/support/game_shown.h"

TestGame::TestGame()
    : world_({.title = "Test",
              .writeFiles = [](const GameContent& files) { files.writeTestGame(); },
              .sceneFile = "Game",
              .prepare = [](engine::Engine& engine) { registerGameTypes(engine.types()); }}) {
    world_.runner->frames(1);
}

void TestGame::start() {
    world_.rebuild();
    if (world_.gm) world_.runner->frames(1);
}

bool TestGame::startGame(const char* button) {
    if (!world_.runner->tap(button)) return false;
    return runUntilGameShown(*world_.runner);
}

engine::Scene& TestGame::scene() { return *world_.runner->scene(); }

engine::GameObject* TestGame::find(const std::string& path) { return world_.runner->scene()->find(path); }

void TestGame::writeProgress(const std::string& json) const {
    std::ofstream(world_.files.dataFolder() / "SaveData_Test.json") << json;
}

std::string TestGame::progressText() const {
    std::ifstream in(world_.files.dataFolder() / "SaveData_Test.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TestGame::continueWith(const std::string& progress) {
    writeProgress(progress);
    return restart();
}

bool TestGame::restart() {
    start();
    return startGame("UI/Title/Continue");
}

bool TestGame::turn(const char* arrow, int times) {
    for (int i = 0; i < times; ++i) {
        if (!tap(std::string("UI/Game/") + arrow)) return false;
        // The turn's Finish event is at 0.5 s; the next tap has to come after it.
        advance(500);
    }
    return true;
}

bool TestGame::back() {
    if (!tap("UI/Game/ArrowBack")) return false;
    advance(600);
    return true;
}

int TestGame::slotOf(const std::string& item) const {
    const auto names = slotNames();
    // The first match wins, so an empty name gives the first empty slot.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == item) return static_cast<int>(i);
    return -1;
}

bool TestGame::select(const std::string& item) {
    const int slot = slotOf(item);
    // The test for -1 comes first, so no path is built from a missing slot.
    return slot >= 0 && tap("UI/Game/Inventory/Slot_" + std::to_string(slot));
}

// The path must name an existing object: the result of find() is used unchecked here and in the
// two look-ups below.
bool TestGame::active(const std::string& path) { return find(path)->activeSelf(); }

std::string TestGame::spriteName(const std::string& path) {
    const engine::SpritePtr& s = find(path)->getComponent<engine::SpriteRenderer>()->sprite();
    return s ? s->name() : std::string("(none)");
}

bool TestGame::touchable(const std::string& path) { return find(path)->getComponent<engine::Collider2D>()->enabled(); }
