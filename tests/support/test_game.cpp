#include "tests/support/test_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "progress/item_manager.h"

TestGame::TestGame() {
    content_.writeTestGame();
    start();
}

TestGame::~TestGame() = default;

void TestGame::start() {
    logs_.reset();
    runner_ = std::make_unique<engine::HeadlessRunner>(engine::EngineConfig{content_.root()}, engine::ScreenSize{1080, 1920});
    runner_->platform().setDataFolder(content_.dataFolder().string());
    engine::Engine& engine = runner_->engine();
    registerGameTypes(engine.types());
    engine.log().setForceOn(true);  // the game manager switches the log off
    logs_ = std::make_unique<engine::LogCapture>(engine.log());
    if (!engine.loadSceneNow("Game")) {
        ADD_FAILURE() << "the test game's scene did not load";
        return;
    }
    gm_ = findGameManager(*runner_->scene());
    if (!gm_) ADD_FAILURE() << "no game manager";
    runner_->frames(1);
}

bool TestGame::startGame(const char* button) {
    if (!runner_->tap(button)) return false;
    runner_->advance(2000 + 1000);
    return true;
}

engine::Scene& TestGame::scene() { return *runner_->scene(); }

engine::GameObject* TestGame::find(const std::string& path) { return runner_->scene()->find(path); }

bool TestGame::blocked() const { return gm_->blockPanel->enabled(); }

void TestGame::writeProgress(const std::string& json) const {
    std::ofstream(content_.dataFolder() / "SaveData_Test.json") << json;
}

std::string TestGame::progressText() const {
    std::ifstream in(content_.dataFolder() / "SaveData_Test.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TestGame::slotNames() const {
    std::vector<std::string> out;
    for (auto& slot : gm_->itemManager->inventory) out.push_back(slot->sprite() ? slot->sprite()->name() : "");
    return out;
}
