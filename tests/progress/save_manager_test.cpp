// The save store: list rules (duplicates, removals, shared items), the exact bytes of
// both files, and what happens with broken, hostile, oversized or unwritable files and
// with files that cannot be kept aside.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/platform/headless_platform.h"
#include "game/game_manager.h"
#include "progress/save_files.h"
#include "progress/save_manager.h"

namespace fs = std::filesystem;
using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// Each test gets its own data folder and plays one or more program runs in it: start() builds a
// new engine and store over whatever files the folder holds, so a second start() stands for
// quitting and opening the game again. The order of the members matters: they are destroyed from
// last to first, so the log capture goes before the engine it listens to, and the engine before
// the platform it was built on.
struct SaveManagerTest : ::testing::Test {
    fs::path dir;
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> logs;
    // Both point at components of the scene that the engine owns. start() replaces that scene, so
    // a SaveManager pointer or reference taken before the call must not be used after it.
    GameManager* gm = nullptr;
    SaveManager* save = nullptr;

    // The process id and the test name together keep tests that run at the same time in separate
    // processes out of each other's folder. Process ids are reused, so files left under the same
    // name are removed first.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("save_test_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform.setDataFolder(dir.string());
        start("Game1");
    }
    // The failure step is set through a free function and not through this object, so it would
    // outlive a test that an ASSERT ended between arming and clearing it. Clearing it here keeps
    // the next test from starting on a failing disk.
    void TearDown() override {
        files::setFailureInjection(0);
        fs::remove_all(dir);
    }
    // A fresh scene with the store, as after a restart of the game.
    void start(const std::string& title) {
        // The capture is attached to the log of the engine that the next line destroys, so it has
        // to go first.
        logs.reset();
        engine = std::make_unique<Engine>(platform);
        engine->log().setForceOn(true);  // the game manager switches the log off
        logs = std::make_unique<LogCapture>(engine->log());
        auto scene = std::make_unique<Scene>(*engine, "test");
        GameObject* o = scene->createObject("GameManager");
        gm = o->addComponent<GameManager>();
        // The title becomes part of the progress file's name: "Game1" gives SaveData_Game1.json.
        gm->title = title;
        save = o->addComponent<SaveManager>();
        save->gm = gm;
        // "Key" is the one item whose pick-up is also entered in the clear list. The cases that
        // expect "Key" under clear depend on this line.
        save->item_ClearSavePlus = {std::make_shared<Sprite>("Key", nullptr, Rect{})};
        // The move hands over ownership without moving the scene itself, so gm and save stay
        // valid.
        engine->setScene(std::move(scene));
    }
    // Reads in binary so that tests compare exact bytes. A file that cannot be opened gives an
    // empty string, so an empty result does not tell an absent file from an empty one.
    std::string fileText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string progressText() { return fileText(save->DataPath()); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next line of a test loads it. Earlier content is replaced.
    void writeProgress(const std::string& text) { std::ofstream(save->DataPath(), std::ios::binary) << text; }
    // Every name keepAside could give `path` is taken.
    void takeEveryAsideName(const fs::path& path) {
        // Opening a stream for writing creates the file even though nothing is written, so this
        // leaves 999 empty files, from .broken-1 to .broken-999.
        for (int n = 1; n < 1000; ++n) std::ofstream(path.string() + ".broken-" + std::to_string(n));
    }
    // Counts the copies of the progress and the settings file together, and folders as well as
    // files. Names with ".other-format-" are not counted, and tests that do not empty the folder
    // see the copies add up.
    int brokenCopies() {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".broken-") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

// The queries have to answer from empty lists when neither a load nor a save has come first. The
// two paths are pinned here as well, because a changed name would leave players' existing files
// unread.
TEST_F(SaveManagerTest, ChecksAreFalseBeforeAnyLoadOrSave) {
    EXPECT_FALSE(save->Check_Clear("x"));
    EXPECT_FALSE(save->Check_After("x"));
    EXPECT_FALSE(save->Check_ItemGet("x"));
    EXPECT_FALSE(save->Check_ItemUse("x"));
    EXPECT_TRUE(save->Check_Inventory().empty());
    EXPECT_EQ(save->DataPath(), dir.string() + "/SaveData_Game1.json");
    EXPECT_EQ(save->DataPath_System(), dir.string() + "/SaveData_System.json");
}

// Each case runs its operations on a new store, compares all five lists in memory, then restarts
// and loads to see that the inventory and clear lists came back from the file.
TEST_F(SaveManagerTest, ListRules) {
    struct Case {
        const char* what;
        std::function<void(SaveManager&)> ops;
        // The braces fill the lists in the order clear, after, itemGet, itemUse, inventory, the
        // same order as in the file.
        SaveManager::Player expected;
        // The last line the operations log; null means that the log is not looked at.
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
             // The first use empties the inventory and enters A in itemUse. B is then picked up
             // under the inventory name "A", so the inventory holds "A" again. The second use
             // finds A in itemUse already and is refused, which leaves that new "A" in place.
             s.Save_ItemGet("A", std::nullopt); s.Save_ItemUse("A", "", "", "");
             s.Save_ItemGet("B", std::string("A")); s.Save_ItemUse("A", "", "", "");
         },
         {{}, {}, {"A", "B"}, {"A"}, {"A"}}, "重複している名前"},
        {"use with get keeps the length and puts the new name last",
         [](SaveManager& s) {
             // The inventory goes from A, B to B when A is used, and to B, C when C is given:
             // still two entries, with the new one at the end and not in A's old place.
             s.Save_ItemGet("A", std::nullopt); s.Save_ItemGet("B", std::nullopt); s.Save_ItemUse("A", "", "C", "");
         },
         {{}, {}, {"A", "B", "C"}, {"A"}, {"B", "C"}}, "セーブ：インベントリーからAを削除"},
        {"combination uses both and gives the result",
         [](SaveManager& s) {
             // X and Y both move to itemUse, and Key is entered as if picked up, so it also lands
             // in the clear list through item_ClearSavePlus.
             s.Save_ItemGet("X", std::nullopt); s.Save_ItemGet("Y", std::nullopt); s.Save_ItemMatching("X", "Y", "Key");
         },
         {{"Key"}, {}, {"X", "Y", "Key"}, {"X", "Y"}, {"Key"}}, "アイテム　クリアセーブ＋：Key"},
    };
    for (auto& c : cases) {
        // The previous case's file is still in the folder, yet the lists have to begin empty,
        // since no load comes before the operations. The first save then replaces that file.
        start("Game1");
        // Drops the lines logged during start-up, so that the last line checked below comes from
        // the operations.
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
            // An ASSERT and not an EXPECT, because calling back() on an empty list is undefined.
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

// The file is deleted between two equal clears, so its presence at the end proves that the second
// one wrote it, although the list did not change.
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
    // The float -0.3f widened to double is about -0.300000012. The file must show the short form
    // -0.3, which still reads back as the same float.
    save->Save_System(true, false, -0.3f, -12.5f);
    std::string system = fileText(save->DataPath_System());
    EXPECT_EQ(system, R"({"bgmMute":true,"seMute":false,"bgmVol":-0.3,"seVol":-12.5})");
    // Read by an independent JSON reader, the values come back as written.
    auto j = nlohmann::json::parse(system);
    EXPECT_EQ(j["bgmVol"].get<float>(), -0.3f);
    auto p = nlohmann::json::parse(progressText());
    EXPECT_EQ(p["itemGet"][1].get<std::string>(), "メモ");
    ASSERT_FALSE(system.empty());
    // 0xEF is the first byte of the UTF-8 byte-order mark.
    EXPECT_NE(static_cast<unsigned char>(system[0]), 0xEF) << "no byte-order mark";

    start("Game1");
    auto loaded = save->Load_System();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->bgmMute);
    EXPECT_EQ(loaded->bgmVol, -0.3f);
    EXPECT_EQ(loaded->seVol, -12.5f);
}

// Every kind of damage must end the same way: empty progress, no file left at the normal path, one
// more copy kept aside and an error in the log.
TEST_F(SaveManagerTest, BrokenFilesAreKeptAsideAndPlayGoesOnEmpty) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The deeply nested text is 500000 bytes, below the size limit, so its depth has to be what
    // refuses it. The last text is well-formed JSON: its 14 bytes of framing around kMaxFileBytes
    // letters put it over the limit, so size alone refuses it.
    std::vector<Case> cases = {
        {"not JSON", "{\"clear\":[\"A\""},
        {"wrong type", R"({"clear":"A"})"},
        {"element of wrong type", R"({"clear":[1]})"},
        {"null list", R"({"clear":null,"after":[],"itemGet":[],"itemUse":[],"inventory":["Key"]})"},
        {"not an object", R"(["A"])"},
        {"too deep", std::string(500000, '[')},
        {"invalid UTF-8", "{\"clear\":[\"\xff\xfe\"]}"},
        {"too large", "{\"clear\":[\"" + std::string(SaveManager::kMaxFileBytes, 'a') + "\"]}"},
    };
    // The folder is not emptied between cases, so the count must climb from 1 to 8. A copy that
    // overwrote an earlier one would stop it.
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

// An absent key counts as an empty list, unlike a key that is present with null, which makes the
// whole file broken.
TEST_F(SaveManagerTest, MissingKeysReadAsEmpty) {
    writeProgress(R"({"clear":["GameClear"]})");
    save->SaveData_Load();
    EXPECT_TRUE(save->Check_Clear("GameClear"));
    EXPECT_TRUE(save->Check_Inventory().empty());
    EXPECT_EQ(brokenCopies(), 0);
}

// An empty result tells the caller that there are no stored levels to apply, and the damaged file
// is moved aside just as a progress file is.
TEST_F(SaveManagerTest, BrokenSettingsFileLeavesNoValuesAndIsKept) {
    std::ofstream(save->DataPath_System()) << R"({"bgmMute":"yes"})";
    EXPECT_FALSE(save->Load_System().has_value());
    EXPECT_EQ(brokenCopies(), 1);
}

// The byte 0xFF cannot occur in UTF-8, and the JSON reader used here rejects such text. That it
// parses the file shows that the name was made valid before it was written, and the size shows
// that the item was not dropped.
TEST_F(SaveManagerTest, NamesThatAreNotUtf8DoNotBreakSaving) {
    save->Save_ItemGet("bad\xff", std::nullopt);
    nlohmann::json j = nlohmann::json::parse(progressText());
    EXPECT_EQ(j["itemGet"].size(), 1u);
}

// A failed save must leave the previous file whole, so the new text may not be written over it in
// place. B lives on in memory, and since each save writes the complete lists, the save of C brings
// B to disk too.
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

// The title "System" would give the progress file the name SaveData_System.json, which is the
// settings file. The store answers with an empty path, and neither saving nor loading may then
// touch the settings.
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

// The name is that of a temporary left by a save that was cut off. SetUp has already created one
// store, so it is the second start() that finds the file and removes it.
TEST_F(SaveManagerTest, StaleTemporariesAreRemovedAtStart) {
    std::ofstream(dir / "SaveData_Game1.json.tmp-1-2") << "{";
    start("Game1");
    EXPECT_FALSE(fs::exists(dir / "SaveData_Game1.json.tmp-1-2"));
}

// A file over the read limit would be set aside at the next load and the progress lost, so the
// save has to refuse it and leave the last good file. The test goes to the limit exactly and then
// one byte past it.
TEST_F(SaveManagerTest, ProgressIsNeverWrittenLargerThanItIsReadBack) {
    save->Save_Clear("A");
    const std::string before = progressText();
    // The file's size with a second clear key of length 0.
    const std::size_t frame = save_files::writePlayer({{"A", ""}, {}, {}, {}, {}}).size();
    struct Case {
        std::size_t fileBytes;
        bool saved;
    };
    for (const Case c : {Case{SaveManager::kMaxFileBytes, true}, Case{SaveManager::kMaxFileBytes + 1, false}}) {
        start("Game1");
        save->SaveData_Load();
        const std::string big(c.fileBytes - frame, 'b');
        save->Save_Clear(big);
        EXPECT_TRUE(save->Check_Clear(big)) << c.fileBytes << ": play goes on with the step done";
        // A refused save leaves the small file with its old size.
        EXPECT_EQ(progressText().size(), c.saved ? c.fileBytes : before.size()) << c.fileBytes;
        EXPECT_EQ(logs->count("more than the 1048576"), c.saved ? 0 : 1) << c.fileBytes;

        // "Continue" finds what was last saved, and nothing is set aside.
        start("Game1");
        save->SaveData_Load();
        EXPECT_TRUE(save->Check_Clear("A")) << c.fileBytes;
        EXPECT_EQ(save->Check_Clear(big), c.saved) << c.fileBytes;
        EXPECT_EQ(brokenCopies(), 0) << c.fileBytes;
        if (c.saved) writeProgress(before);  // the next case starts from the small file again
    }
}

// When a damaged file can be neither read nor moved, it is the only copy of the player's data.
// Later saves must leave it alone for as long as the store runs, and the load and those saves
// together log a single error.
TEST_F(SaveManagerTest, AFileThatCannotBeKeptAsideIsNeverSavedOver) {
    struct Case {
        const char* what;
        std::function<std::string(SaveManager&)> path;
        std::string text;
        std::function<void(SaveManager&)> load, saveAgain;
    };
    std::vector<Case> cases = {
        {"broken progress file", [](SaveManager& s) { return s.DataPath(); }, "{\"clear\":[\"Lost\"",
         [](SaveManager& s) { s.SaveData_Load(); },
         [](SaveManager& s) { s.Save_Clear("A"); s.Save_ItemGet("B", std::nullopt); }},
        {"progress file with a null list", [](SaveManager& s) { return s.DataPath(); },
         R"({"clear":null,"after":["X"]})",
         [](SaveManager& s) { s.SaveData_Load(); }, [](SaveManager& s) { s.Save_After("A"); }},
        {"broken sound settings file", [](SaveManager& s) { return s.DataPath_System(); }, R"({"bgmVol":"loud"})",
         [](SaveManager& s) { EXPECT_FALSE(s.Load_System()); },
         [](SaveManager& s) { s.Save_System(true, true, -10.0f, -10.0f); }},
    };
    for (auto& c : cases) {
        // The folder is emptied because the last case filled it with 999 taken names for its file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        start("Game1");
        const std::string path = c.path(*save);
        std::ofstream(path, std::ios::binary) << c.text;
        takeEveryAsideName(path);
        logs->clear();
        c.load(*save);
        c.saveAgain(*save);
        EXPECT_EQ(fileText(path), c.text) << c.what;
        // The count is taken after the load and all the saves, so a save that repeated the error
        // would fail here. It is an ASSERT because front() needs a line.
        ASSERT_EQ(logs->texts(LogLevel::Error).size(), 1u) << c.what << ": said once";
        const std::string line = logs->texts(LogLevel::Error).front();
        EXPECT_NE(line.find("could not be kept aside"), std::string::npos) << c.what << ": " << line;
        EXPECT_NE(line.find("stays at " + path), std::string::npos) << c.what << ": " << line;
        // The message must not claim that a copy was made when the move failed.
        EXPECT_EQ(line.find("kept aside as"), std::string::npos) << c.what << ": " << line;
    }
}

// A folder at the file's path would make every save fail. The store moves it away whole, contents
// included, or, when no name is free, leaves it where it is and reports that once.
TEST_F(SaveManagerTest, AFolderInPlaceOfAFileIsKeptAside) {
    struct Case {
        const char* what;
        std::function<std::string(SaveManager&)> path;
        std::function<void(SaveManager&)> save;
        bool asideNamesTaken;
        const char* lastSaved = "";  // found in the file when saving works again
    };
    auto progress = [](SaveManager& s) { return s.DataPath(); };
    auto settings = [](SaveManager& s) { return s.DataPath_System(); };
    // Two saves, so that an error repeated at each save would show in the count, and so that the
    // text looked for afterwards comes from the later one.
    auto saveProgress = [](SaveManager& s) { s.Save_Clear("A"); s.Save_Clear("B"); };
    auto saveSettings = [](SaveManager& s) {
        s.Save_System(false, true, -5.0f, -6.0f);
        s.Save_System(true, true, -5.0f, -6.0f);
    };
    std::vector<Case> cases = {
        {"progress", progress, saveProgress, false, "\"B\""},
        {"sound settings", settings, saveSettings, false, "\"bgmMute\":true"},
        {"progress, every aside name taken", progress, saveProgress, true},
        {"sound settings, every aside name taken", settings, saveSettings, true},
    };
    for (auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The path comes from the store of the previous run, which has the same title. It is
        // needed before start(), because the folder must be in place when the new store is
        // created.
        const std::string path = c.path(*save);
        fs::create_directories(path);
        std::ofstream(path + "/inside.txt") << "kept";
        if (c.asideNamesTaken) takeEveryAsideName(path);
        start("Game1");  // the store looks at its files when it is created
        ASSERT_EQ(logs->texts(LogLevel::Error).size(), 1u) << c.what;
        const std::string line = logs->texts(LogLevel::Error).front();
        EXPECT_NE(line.find("a folder stands where"), std::string::npos) << c.what << ": " << line;
        c.save(*save);
        EXPECT_EQ(logs->texts(LogLevel::Error).size(), 1u) << c.what << ": said once, not at every save";
        if (c.asideNamesTaken) {
            EXPECT_TRUE(fs::is_directory(path)) << c.what;
            EXPECT_EQ(fileText(path + "/inside.txt"), "kept") << c.what;
            EXPECT_NE(line.find("stays at " + path), std::string::npos) << c.what << ": " << line;
        } else {
            // The folder was renamed with what was in it, so its file is found below the new name.
            EXPECT_EQ(fileText(path + ".broken-1/inside.txt"), "kept") << c.what;
            EXPECT_NE(line.find("kept aside as " + path + ".broken-1"), std::string::npos) << c.what << ": " << line;
            ASSERT_TRUE(files::exists(path)) << c.what << ": saving works again";
            EXPECT_NE(fileText(path).find(c.lastSaved), std::string::npos) << c.what;
        }
    }
}

// At these steps the new file has already replaced the old one, so the save counts as done and a
// warning takes the place of an error. Three saves to two files give one warning: it is shared by
// both files, whereas failed writes are reported once for each file.
TEST_F(SaveManagerTest, ASaveWhoseFolderCannotBeFlushedIsInPlaceAndSaidOnce) {
    for (int step : {6, 7}) {  // opening the folder fails, flushing it fails
        start("Game1");
        files::setFailureInjection(step);
        save->Save_Clear("A");
        save->Save_Clear("B");
        save->Save_System(false, false, -1.0f, -2.0f);
        files::setFailureInjection(0);
        EXPECT_NE(progressText().find("\"B\""), std::string::npos) << step;
        EXPECT_TRUE(logs->texts(LogLevel::Error).empty()) << step << ": the file was replaced";
        ASSERT_EQ(logs->texts(LogLevel::Warning).size(), 1u) << step;
        EXPECT_NE(logs->texts(LogLevel::Warning).front().find("not safely on disk"), std::string::npos) << step;
    }
}

// Null is refused and the file kept aside, but a number outside -80 to 0 is brought to the nearer
// end: 6 becomes 0 and -200 becomes -80. 1e39 is beyond the largest float, about 3.4e38, and must
// become 0 and not infinity.
TEST_F(SaveManagerTest, SoundSettingsReadOnlyFiniteVolumesWithinTheMixersRange) {
    struct Case {
        const char* text;
        std::optional<SaveManager::SystemSetting> expected;  // nothing: kept aside
    };
    using S = SaveManager::SystemSetting;
    const std::vector<Case> cases = {
        {R"({"bgmMute":null,"seMute":false,"bgmVol":0,"seVol":0})", std::nullopt},
        {R"({"bgmMute":false,"seMute":false,"bgmVol":null,"seVol":0})", std::nullopt},
        {R"({"bgmMute":false,"seMute":true,"bgmVol":1e39,"seVol":-1e39})", S{false, true, 0.0f, -80.0f}},
        {R"({"bgmMute":true,"seMute":false,"bgmVol":6,"seVol":-200})", S{true, false, 0.0f, -80.0f}},
        {R"({"bgmMute":false,"seMute":false,"bgmVol":-12.5,"seVol":-80})", S{false, false, -12.5f, -80.0f}},
    };
    for (auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        start("Game1");
        std::ofstream(save->DataPath_System()) << c.text;
        auto loaded = save->Load_System();
        ASSERT_EQ(loaded.has_value(), c.expected.has_value()) << c.text;
        EXPECT_EQ(brokenCopies(), c.expected ? 0 : 1) << c.text;
        // A refused file has no values to compare or write back.
        if (!c.expected) continue;
        EXPECT_EQ(loaded->bgmMute, c.expected->bgmMute) << c.text;
        EXPECT_EQ(loaded->seMute, c.expected->seMute) << c.text;
        EXPECT_EQ(loaded->bgmVol, c.expected->bgmVol) << c.text;
        EXPECT_EQ(loaded->seVol, c.expected->seVol) << c.text;
        // Written back, the file reads the same.
        save->Save_System(loaded->bgmMute, loaded->seMute, loaded->bgmVol, loaded->seVol);
        auto again = save->Load_System();
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->bgmVol, c.expected->bgmVol) << c.text;
        EXPECT_EQ(again->seVol, c.expected->seVol) << c.text;
    }
}

// JSON has no form for infinity or NaN, and a null in their place would be refused at the next
// load, as the test above shows, costing the player all the sound settings. Infinity is brought to
// the upper end of the range, 0.
TEST_F(SaveManagerTest, SoundSettingsAreWrittenAsFiniteNumbers) {
    save->Save_System(false, false, std::numeric_limits<float>::infinity(), std::nanf(""));
    const auto j = nlohmann::json::parse(fileText(save->DataPath_System()));
    ASSERT_TRUE(j["bgmVol"].is_number());
    ASSERT_TRUE(j["seVol"].is_number());
    EXPECT_EQ(j["bgmVol"].get<float>(), 0.0f);
    EXPECT_EQ(j["seVol"].get<float>(), 0.0f) << "not a number reads as full level, the store's initial value";
    auto loaded = save->Load_System();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(brokenCopies(), 0);
}

// A key the store does not know must survive a load and a save with its value intact, nested
// objects included. Such keys move behind the known ones but keep their own order, and one warning
// mentions them.
TEST_F(SaveManagerTest, KeysThisVersionDoesNotReadAreKeptThroughSaves) {
    struct Case {
        const char* what;
        std::function<std::string(SaveManager&)> path;
        std::string text;
        // Returns void because ASSERT macros need that. A failed ASSERT inside leaves only this
        // function, not the test.
        std::function<void(SaveManager&)> loadAndSave;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"progress", [](SaveManager& s) { return s.DataPath(); },
         R"({"clear":["A"],"hintsSeen":["Hint1",{"at":2}],"after":[],"itemGet":[],"itemUse":[],"inventory":[],"language":"ja"})",
         [](SaveManager& s) { s.SaveData_Load(); s.Save_Clear("B"); },
         R"({"clear":["A","B"],"after":[],"itemGet":[],"itemUse":[],"inventory":[],"hintsSeen":["Hint1",{"at":2}],"language":"ja"})"},
        {"sound settings", [](SaveManager& s) { return s.DataPath_System(); },
         R"({"bgmMute":false,"language":"ja","seMute":false,"bgmVol":0,"seVol":0})",
         [](SaveManager& s) { ASSERT_TRUE(s.Load_System()); s.Save_System(true, false, -3.0f, 0.0f); },
         R"({"bgmMute":true,"seMute":false,"bgmVol":-3.0,"seVol":0.0,"language":"ja"})"},
    };
    for (auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        start("Game1");
        const std::string path = c.path(*save);
        std::ofstream(path, std::ios::binary) << c.text;
        c.loadAndSave(*save);
        EXPECT_EQ(fileText(path), c.expected) << c.what;
        ASSERT_EQ(logs->texts(LogLevel::Warning).size(), 1u) << c.what;
        EXPECT_NE(logs->texts(LogLevel::Warning).front().find("does not read"), std::string::npos) << c.what;
        EXPECT_EQ(brokenCopies(), 0) << c.what;
    }
    // A new game starts its progress afresh: nothing of the old file is carried.
    start("Game1");
    save->Save_Clear("C");
    EXPECT_EQ(progressText(), R"({"clear":["C"],"after":[],"itemGet":[],"itemUse":[],"inventory":[]})");
}

// A file that has keys but none of the five lists is taken for another format, not for progress
// with every list absent, which would let the next save wipe it. One known list is enough to have
// the file read and its other keys kept, as in the test above.
TEST_F(SaveManagerTest, AProgressFileOfAnotherFormatIsKeptAsideNotReadAsEmpty) {
    const std::string later = R"({"version":2,"cleared":["Box"],"items":["Key"]})";
    const std::string otherLater = R"({"version":3})";
    struct Case {
        const char* what;
        std::function<void(SaveManager&)> play;
    };
    const std::vector<Case> cases = {
        {"Continue, then a save", [](SaveManager& s) { s.SaveData_Load(); s.Save_Clear("A"); }},
        {"a new game's first save", [](SaveManager& s) { s.Save_Clear("A"); s.Save_Clear("B"); }},
    };
    for (auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Both texts go through the same folder in turn. The first is moved to .other-format-1,
        // and the second, written over the new progress file, must then get .other-format-2.
        for (const std::string& text : {later, otherLater}) {
            start("Game1");
            writeProgress(text);
            c.play(*save);
            EXPECT_TRUE(save->Check_Clear("A")) << c.what;
            EXPECT_FALSE(save->Check_Clear("Box")) << c.what;
            EXPECT_EQ(nlohmann::json::parse(progressText())["clear"][0], "A") << c.what;
            // In the second case no load comes first, so the first save itself has to notice the
            // foreign file. The save after it must not report it again.
            ASSERT_EQ(logs->texts(LogLevel::Error).size(), 1u) << c.what;
            EXPECT_NE(logs->texts(LogLevel::Error).front().find("kept aside as " + save->DataPath() + ".other-format-"),
                      std::string::npos)
                << c.what << ": " << logs->texts(LogLevel::Error).front();
        }
        // Each kept under its own name; the earlier one is not overwritten.
        EXPECT_EQ(fileText(save->DataPath() + ".other-format-1"), later) << c.what;
        EXPECT_EQ(fileText(save->DataPath() + ".other-format-2"), otherLater) << c.what;
    }
    // A file of this format with none of its keys yet is just empty progress.
    start("Game1");
    writeProgress("{}");
    save->SaveData_Load();
    save->Save_Clear("A");
    EXPECT_TRUE(logs->texts(LogLevel::Error).empty());
}

// A save follows almost every step of play, so a full disk must not fill the log or keep
// interrupting the player. One error for each file and one notice cover a run of failures, and a
// save that succeeds arms both again.
TEST_F(SaveManagerTest, AFailingDiskIsSaidOnceAndToThePlayerUntilASaveLands) {
    save->Save_Clear("Start");
    // These read through logs and engine at each call, and start() replaces both, so the counts
    // begin at zero for each step.
    auto errors = [&] { return logs->texts(LogLevel::Error).size(); };
    auto notices = [&] { return engine->notices().shownCount(); };
    for (int step : {1, 2, 5}) {  // cannot create, cannot write (disk full), cannot replace
        start("Game1");
        files::setFailureInjection(step);
        // 29 failed progress saves and one failed settings save give two errors, one for each
        // file, but a single notice.
        for (int i = 0; i < 29; ++i) save->Save_Clear("Step" + std::to_string(i));
        save->Save_System(true, true, -1.0f, -1.0f);
        EXPECT_EQ(errors(), 2u) << step << ": once for each file, not once a save";
        EXPECT_EQ(notices(), 1u) << step << ": the player is told once";
        EXPECT_EQ(engine->notices().current(), SaveManager::kCannotSaveNotice) << step;
        // The notice goes by itself on the engine clock.
        engine->clock().advance(Notices::kShownFor - 1);
        // The notice is still up one tick before kShownFor has passed and gone exactly when it
        // has.
        EXPECT_TRUE(engine->notices().current()) << step;
        engine->clock().advance(1);
        EXPECT_FALSE(engine->notices().current()) << step;

        files::setFailureInjection(0);
        save->Save_Clear("Landed");
        EXPECT_EQ(logs->count("progress file saved again"), 1) << step;
        files::setFailureInjection(step);
        save->Save_Clear("Again");
        save->Save_Clear("AndAgain");
        // The two errors from before plus one for the progress file. The second failed save adds
        // nothing, and the settings file was not saved again.
        EXPECT_EQ(errors(), 3u) << step << ": said anew after a save landed";
        EXPECT_EQ(notices(), 2u) << step;
        files::setFailureInjection(0);
    }
}
