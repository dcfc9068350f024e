// The save store: list rules (duplicates, removals, shared items), the exact bytes of
// both files, and what happens with broken, hostile or unwritable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/platform/headless_platform.h"
#include "game/game_manager.h"
#include "progress/save_manager.h"

namespace fs = std::filesystem;
using namespace engine;
using Strings = std::vector<std::string>;

namespace {

struct SaveManagerTest : ::testing::Test {
    fs::path dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> logs;
    GameManager* gm = nullptr;
    SaveManager* save = nullptr;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("save_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform.setDataFolder(dir.string());
        start("Game1");
    }
    void TearDown() override {
        files::setFailureInjection(0);
        fs::remove_all(dir);
    }
    // A fresh scene with the store, as after a restart of the game.
    void start(const std::string& title) {
        logs.reset();
        engine = std::make_unique<Engine>(platform);
        engine->log().setForceOn(true);  // the game manager switches the log off
        logs = std::make_unique<LogCapture>(engine->log());
        auto scene = std::make_unique<Scene>(*engine, "test");
        GameObject* o = scene->createObject("GameManager");
        gm = o->addComponent<GameManager>();
        gm->title = title;
        save = o->addComponent<SaveManager>();
        save->gm = gm;
        save->item_ClearSavePlus = {std::make_shared<Sprite>("Key", nullptr, Rect{})};
        engine->setScene(std::move(scene));
    }
    std::string fileText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string progressText() { return fileText(save->DataPath()); }
    void writeProgress(const std::string& text) { std::ofstream(save->DataPath(), std::ios::binary) << text; }
    int brokenCopies() {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".broken-") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(SaveManagerTest, ChecksAreFalseBeforeAnyLoadOrSave) {
    EXPECT_FALSE(save->Check_Clear("x"));
    EXPECT_FALSE(save->Check_After("x"));
    EXPECT_FALSE(save->Check_ItemGet("x"));
    EXPECT_FALSE(save->Check_ItemUse("x"));
    EXPECT_TRUE(save->Check_Inventory().empty());
    EXPECT_EQ(save->DataPath(), dir.string() + "/SaveData_Game1.json");
    EXPECT_EQ(save->DataPath_System(), dir.string() + "/SaveData_System.json");
}

TEST_F(SaveManagerTest, ListRules) {
    struct Case {
        const char* what;
        std::function<void(SaveManager&)> ops;
        SaveManager::Player expected;
        const char* lastLog;
    };
    std::vector<Case> cases = {
        {"repeated clear keeps the list but still writes",
         [](SaveManager& s) { s.Save_Clear("Box"); s.Save_Clear("Box"); },
         {{"Box"}, {}, {}, {}, {}}, "重複している名前：クリア"},
        {"after refused when clear holds the key",
         [](SaveManager& s) { s.Save_Clear("Door"); s.Save_After("Door"); },
         {{"Door"}, {}, {}, {}, {}}, "重複している名前：アフター"},
        {"after goes into clear and after",
         [](SaveManager& s) { s.Save_After("Shelf"); },
         {{"Shelf"}, {"Shelf"}, {}, {}, {}}, nullptr},
        {"shared item: item name in itemGet, inventory name in inventory; repeat refused",
         [](SaveManager& s) { s.Save_ItemGet("Coin1", std::string("Coin")); s.Save_ItemGet("Coin1", std::string("Coin")); },
         {{}, {}, {"Coin1"}, {}, {"Coin"}}, "重複している名前"},
        {"an empty inventory name is present",
         [](SaveManager& s) { s.Save_ItemGet("Pen", std::string()); },
         {{}, {}, {"Pen"}, {}, {""}}, nullptr},
        {"clear-save-plus item also stands in clear",
         [](SaveManager& s) { s.Save_ItemGet("Key", std::nullopt); },
         {{"Key"}, {}, {"Key"}, {}, {"Key"}}, "アイテム　クリアセーブ＋：Key"},
        {"use with empty invName removes the used name",
         [](SaveManager& s) { s.Save_ItemGet("Pen", std::nullopt); s.Save_ItemUse("Pen", "", "", ""); },
         {{}, {}, {"Pen"}, {"Pen"}, {}}, "セーブ：インベントリーからPenを削除"},
        {"use of a shared item removes the inventory name",
         [](SaveManager& s) { s.Save_ItemGet("Coin1", std::string("Coin")); s.Save_ItemUse("Coin1", "Coin", "", "Slot"); },
         {{"Slot"}, {}, {"Coin1"}, {"Coin1"}, {}}, "セーブ：インベントリーからinvNameCoinを削除"},
        {"a repeated use removes nothing",
         [](SaveManager& s) {
             s.Save_ItemGet("A", std::nullopt); s.Save_ItemUse("A", "", "", "");
             s.Save_ItemGet("B", std::string("A")); s.Save_ItemUse("A", "", "", "");
         },
         {{}, {}, {"A", "B"}, {"A"}, {"A"}}, "重複している名前"},
        {"use with get keeps the length and puts the new name last",
         [](SaveManager& s) {
             s.Save_ItemGet("A", std::nullopt); s.Save_ItemGet("B", std::nullopt); s.Save_ItemUse("A", "", "C", "");
         },
         {{}, {}, {"A", "B", "C"}, {"A"}, {"B", "C"}}, "セーブ：インベントリーからAを削除"},
        {"combination uses both and gives the result",
         [](SaveManager& s) {
             s.Save_ItemGet("X", std::nullopt); s.Save_ItemGet("Y", std::nullopt); s.Save_ItemMatching("X", "Y", "Key");
         },
         {{"Key"}, {}, {"X", "Y", "Key"}, {"X", "Y"}, {"Key"}}, "アイテム　クリアセーブ＋：Key"},
    };
    for (auto& c : cases) {
        start("Game1");
        logs->clear();
        c.ops(*save);
        const auto& p = save->player;
        EXPECT_EQ(p.clear, c.expected.clear) << c.what;
        EXPECT_EQ(p.after, c.expected.after) << c.what;
        EXPECT_EQ(p.itemGet, c.expected.itemGet) << c.what;
        EXPECT_EQ(p.itemUse, c.expected.itemUse) << c.what;
        EXPECT_EQ(p.inventory, c.expected.inventory) << c.what;
        EXPECT_EQ(save->Check_Inventory(), c.expected.inventory) << c.what;
        if (c.lastLog) {
            ASSERT_FALSE(logs->texts().empty()) << c.what;
            EXPECT_EQ(logs->texts().back(), c.lastLog) << c.what;
        }
        // What is on disk is what is in memory.
        start("Game1");
        save->SaveData_Load();
        EXPECT_EQ(save->player.inventory, c.expected.inventory) << c.what;
        EXPECT_EQ(save->player.clear, c.expected.clear) << c.what;
    }
}

TEST_F(SaveManagerTest, RepeatedClearStillRewritesTheFile) {
    save->Save_Clear("Box");
    fs::remove(save->DataPath());
    save->Save_Clear("Box");
    EXPECT_TRUE(fs::exists(save->DataPath()));
}

TEST_F(SaveManagerTest, ExactBytesOfBothFiles) {
    save->Save_After("Shelf");
    save->Save_ItemGet("Coin1", std::string("Coin"));
    save->Save_ItemUse("Coin1", "Coin", "", "");
    save->Save_ItemGet("メモ", std::nullopt);
    EXPECT_EQ(progressText(),
              R"({"clear":["Shelf"],"after":["Shelf"],"itemGet":["Coin1","メモ"],"itemUse":["Coin1"],"inventory":["メモ"]})");
    save->Save_System(true, false, 0.3f, -12.5f);
    std::string system = fileText(save->DataPath_System());
    EXPECT_EQ(system, R"({"bgmMute":true,"seMute":false,"bgmVol":0.3,"seVol":-12.5})");
    // Read by an independent JSON reader, the values come back as written.
    auto j = nlohmann::json::parse(system);
    EXPECT_EQ(j["bgmVol"].get<float>(), 0.3f);
    auto p = nlohmann::json::parse(progressText());
    EXPECT_EQ(p["itemGet"][1].get<std::string>(), "メモ");
    ASSERT_FALSE(system.empty());
    EXPECT_NE(static_cast<unsigned char>(system[0]), 0xEF) << "no byte-order mark";

    start("Game1");
    auto loaded = save->Load_System();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->bgmMute);
    EXPECT_EQ(loaded->bgmVol, 0.3f);
    EXPECT_EQ(loaded->seVol, -12.5f);
}

TEST_F(SaveManagerTest, BrokenFilesAreKeptAsideAndPlayGoesOnEmpty) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::vector<Case> cases = {
        {"not JSON", "{\"clear\":[\"A\""},
        {"wrong type", R"({"clear":"A"})"},
        {"element of wrong type", R"({"clear":[1]})"},
        {"not an object", R"(["A"])"},
        {"too deep", std::string(500000, '[')},
        {"invalid UTF-8", "{\"clear\":[\"\xff\xfe\"]}"},
        {"too large", "{\"clear\":[\"" + std::string(SaveManager::kMaxFileBytes, 'a') + "\"]}"},
    };
    int expectedCopies = 0;
    for (auto& c : cases) {
        start("Game1");
        writeProgress(c.text);
        save->SaveData_Load();
        EXPECT_TRUE(save->player.clear.empty()) << c.what;
        EXPECT_FALSE(fs::exists(save->DataPath())) << c.what << ": the broken file is moved aside";
        EXPECT_EQ(brokenCopies(), ++expectedCopies) << c.what << ": and kept";
        EXPECT_FALSE(logs->texts(LogLevel::Error).empty()) << c.what;
    }
}

TEST_F(SaveManagerTest, MissingKeysReadAsEmpty) {
    writeProgress(R"({"clear":["GameClear"]})");
    save->SaveData_Load();
    EXPECT_TRUE(save->Check_Clear("GameClear"));
    EXPECT_TRUE(save->Check_Inventory().empty());
    EXPECT_EQ(brokenCopies(), 0);
}

TEST_F(SaveManagerTest, BrokenSettingsFileLeavesNoValuesAndIsKept) {
    std::ofstream(save->DataPath_System()) << R"({"bgmMute":"yes"})";
    EXPECT_FALSE(save->Load_System().has_value());
    EXPECT_EQ(brokenCopies(), 1);
}

TEST_F(SaveManagerTest, NamesThatAreNotUtf8DoNotBreakSaving) {
    save->Save_ItemGet("bad\xff", std::nullopt);
    nlohmann::json j = nlohmann::json::parse(progressText());
    EXPECT_EQ(j["itemGet"].size(), 1u);
}

TEST_F(SaveManagerTest, FailedWriteKeepsTheOldFileAndTheProgressInMemory) {
    save->Save_Clear("A");
    std::string before = progressText();
    files::setFailureInjection(3);  // the flush to disk fails
    save->Save_Clear("B");
    files::setFailureInjection(0);
    EXPECT_EQ(progressText(), before);
    EXPECT_TRUE(save->Check_Clear("B"));
    EXPECT_FALSE(logs->texts(LogLevel::Error).empty());
    save->Save_Clear("C");  // the next save writes everything
    EXPECT_NE(progressText().find("\"B\""), std::string::npos);
}

TEST_F(SaveManagerTest, TitleSystemIsRefusedInsteadOfOverwritingTheSettings) {
    save->Save_System(false, true, 1.0f, 0.5f);
    std::string settings = fileText(save->DataPath_System());
    start("System");
    EXPECT_TRUE(save->titleRefused());
    EXPECT_EQ(save->DataPath(), "");
    save->Save_Clear("X");
    save->SaveData_Load();
    EXPECT_EQ(fileText(save->DataPath_System()), settings);
    EXPECT_FALSE(logs->texts(LogLevel::Error).empty());
}

TEST_F(SaveManagerTest, StaleTemporariesAreRemovedAtStart) {
    std::ofstream(dir / "SaveData_Game1.json.tmp-1-2") << "{";
    start("Game1");
    EXPECT_FALSE(fs::exists(dir / "SaveData_Game1.json.tmp-1-2"));
}
