#include "tests/support/test_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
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
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == item) return static_cast<int>(i);
    return -1;
}

bool TestGame::select(const std::string& item) {
    const int slot = slotOf(item);
    return slot >= 0 && tap("UI/Game/Inventory/Slot_" + std::to_string(slot));
}

bool TestGame::active(const std::string& path) { return find(path)->activeSelf(); }

std::string TestGame::spriteName(const std::string& path) {
    const engine::SpritePtr& s = find(path)->getComponent<engine::SpriteRenderer>()->sprite();
    return s ? s->name() : std::string("(none)");
}

bool TestGame::touchable(const std::string& path) { return find(path)->getComponent<engine::Collider2D>()->enabled(); }
