// Atomic whole-file writes: an interrupted write leaves the old complete file and no
// temporary behind, a folder that cannot be flushed is reported; stale temporaries are
// cleaned; oversized files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/files.h"

namespace fs = std::filesystem;
using namespace engine;
constexpr auto Durable = files::WriteResult::Durable;

namespace {

// The folder name joins the process id and the test name, so tests running at the same time in
// separate processes do not share files. SetUp clears it first in case an earlier process with the
// same id left something behind.
struct FilesTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "SaveData_Game1.json";
    }
    // The injected failure and the hook are set through free functions and do not belong to the
    // fixture, so they have to be reset here. The hook in one test also captures locals of that
    // test by reference and must not outlive it.
    void TearDown() override {
        files::setFailureInjection(0);
        files::setReplacedHook({});
        fs::remove_all(dir);
    }
    // A failed read becomes a visible text, so a comparison in a test fails with a readable
    // message. The limit of 1 << 20 is 1048576 bytes, far above anything written here.
    std::string read() {
        std::string error;
        return files::readText(file, 1 << 20, error).value_or("<unreadable>");
    }
    // Counts whatever is in the folder. A result of 1 after a write means the target alone, with
    // no temporary beside it.
    int entries() { return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

}  // namespace

TEST_F(FilesTest, WriteReplacesTheWholeContent) {
    // The first text is longer on purpose: writing "short" over it in place without truncating
    // would leave "shorth longer first content".
    std::string error;
    ASSERT_EQ(files::writeTextAtomic(file, "a much longer first content", error), Durable) << error;
    ASSERT_EQ(files::writeTextAtomic(file, "short", error), Durable) << error;
    EXPECT_EQ(read(), "short");
    EXPECT_EQ(entries(), 1);
}

TEST_F(FilesTest, WriteFailingAtAnyStepKeepsTheOldFileAndNoTemporary) {
    std::string error;
    ASSERT_EQ(files::writeTextAtomic(file, "old", error), Durable);
    // Steps 1 to 5 all come before the new file takes the old one's place, so each must leave
    // "old" readable. Steps 6 and 7, used in the next test, come after it.
    for (int step = 1; step <= 5; ++step) {
        files::setFailureInjection(step);
        EXPECT_EQ(files::writeTextAtomic(file, "new content", error), files::WriteResult::Failed) << "step " << step;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read(), "old") << "step " << step;
        EXPECT_EQ(entries(), 1) << "step " << step;
    }
}

TEST_F(FilesTest, AFolderThatCannotBeFlushedAfterTheRenameMakesTheWriteNotDurable) {
    std::string error;
    ASSERT_EQ(files::writeTextAtomic(file, "old", error), Durable);
    for (int step : {6, 7}) {
        // Cleared so that the message checked below comes from this step. The step number in the
        // content likewise tells "new 7" from the "new 6" of the round before.
        error.clear();
        files::setFailureInjection(step);
        EXPECT_EQ(files::writeTextAtomic(file, "new " + std::to_string(step), error), files::WriteResult::NotDurable)
            << "step " << step;
        EXPECT_NE(error.find(dir.string()), std::string::npos) << "step " << step << ": " << error;
        // The rename has happened: the new file is in place, and no temporary is left.
        EXPECT_EQ(read(), "new " + std::to_string(step));
        EXPECT_EQ(entries(), 1) << "step " << step;
    }
}

// The web page copies its files to lasting storage from this hook: it must see every
// write that replaced the file, the not durable ones too, and no failed one.
TEST_F(FilesTest, TheReplacedHookSeesEveryReplacementAndNoFailedWrite) {
    std::vector<std::string> seen;
    // The hook reads the file back while it is being called, so each entry also proves that the
    // new content was already in place at that moment.
    files::setReplacedHook([&](const fs::path& p) { seen.push_back(p.filename().string() + ":" + read()); });
    std::string error;
    ASSERT_EQ(files::writeTextAtomic(file, "one", error), Durable);
    files::setFailureInjection(5);
    EXPECT_EQ(files::writeTextAtomic(file, "lost", error), files::WriteResult::Failed);
    files::setFailureInjection(7);
    EXPECT_EQ(files::writeTextAtomic(file, "two", error), files::WriteResult::NotDurable);
    EXPECT_EQ(seen, (std::vector<std::string>{"SaveData_Game1.json:one", "SaveData_Game1.json:two"}));
}

TEST_F(FilesTest, StaleTemporariesOfAKilledWriteAreRemoved) {
    // Each unnamed stream closes at the end of its statement, so both files are on disk before the
    // cleanup. Only the first begins with the target's full name; the other belongs to Other.json
    // and has to stay.
    std::ofstream(dir / "SaveData_Game1.json.tmp-123-4") << "{\"clear\":[";
    std::ofstream(dir / "Other.json.tmp-1") << "x";
    EXPECT_EQ(files::removeStaleTemporaries(file), 1);
    EXPECT_TRUE(fs::exists(dir / "Other.json.tmp-1"));
}

TEST_F(FilesTest, ReadRefusesFilesAboveTheLimitAndMissingFiles) {
    std::string error;
    // 100 bytes against a limit of 99 is the smallest excess that must be refused.
    ASSERT_EQ(files::writeTextAtomic(file, std::string(100, 'x'), error), Durable);
    EXPECT_FALSE(files::readText(file, 99, error).has_value());
    EXPECT_NE(error.find("more than"), std::string::npos);
    EXPECT_FALSE(files::readText(dir / "none.json", 99, error).has_value());
}

TEST_F(FilesTest, KeepAsideNeverOverwritesAnEarlierCopy) {
    std::string error;
    ASSERT_EQ(files::writeTextAtomic(file, "first", error), Durable);
    // keepAside moves the file away and returns its new path, so the second write creates the file
    // afresh. The second call must then pick another name, or "first" would be lost.
    fs::path a = files::keepAside(file);
    ASSERT_EQ(files::writeTextAtomic(file, "second", error), Durable);
    fs::path b = files::keepAside(file);
    EXPECT_NE(a, b);
    EXPECT_FALSE(fs::exists(file));
    std::string e;
    EXPECT_EQ(files::readText(a, 100, e).value_or(""), "first");
    EXPECT_EQ(files::readText(b, 100, e).value_or(""), "second");
}
