// Atomic whole-file writes: an interrupted write leaves the old complete file and no
// temporary behind; stale temporaries are cleaned; oversized files are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/files.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct FilesTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("files_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "SaveData_Game1.json";
    }
    void TearDown() override {
        files::setFailureInjection(0);
        fs::remove_all(dir);
    }
    std::string read() {
        std::string error;
        return files::readText(file, 1 << 20, error).value_or("<unreadable>");
    }
    int entries() { return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

}  // namespace

TEST_F(FilesTest, WriteReplacesTheWholeContent) {
    std::string error;
    ASSERT_TRUE(files::writeTextAtomic(file, "a much longer first content", error)) << error;
    ASSERT_TRUE(files::writeTextAtomic(file, "short", error)) << error;
    EXPECT_EQ(read(), "short");
    EXPECT_EQ(entries(), 1);
}

TEST_F(FilesTest, WriteFailingAtAnyStepKeepsTheOldFileAndNoTemporary) {
    std::string error;
    ASSERT_TRUE(files::writeTextAtomic(file, "old", error));
    for (int step = 1; step <= 5; ++step) {
        files::setFailureInjection(step);
        EXPECT_FALSE(files::writeTextAtomic(file, "new content", error)) << "step " << step;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(read(), "old") << "step " << step;
        EXPECT_EQ(entries(), 1) << "step " << step;
    }
}

TEST_F(FilesTest, StaleTemporariesOfAKilledWriteAreRemoved) {
    std::ofstream(dir / "SaveData_Game1.json.tmp-123-4") << "{\"clear\":[";
    std::ofstream(dir / "Other.json.tmp-1") << "x";
    EXPECT_EQ(files::removeStaleTemporaries(file), 1);
    EXPECT_TRUE(fs::exists(dir / "Other.json.tmp-1"));
}

TEST_F(FilesTest, ReadRefusesFilesAboveTheLimitAndMissingFiles) {
    std::string error;
    ASSERT_TRUE(files::writeTextAtomic(file, std::string(100, 'x'), error));
    EXPECT_FALSE(files::readText(file, 99, error).has_value());
    EXPECT_NE(error.find("more than"), std::string::npos);
    EXPECT_FALSE(files::readText(dir / "none.json", 99, error).has_value());
}

TEST_F(FilesTest, KeepAsideNeverOverwritesAnEarlierCopy) {
    std::string error;
    ASSERT_TRUE(files::writeTextAtomic(file, "first", error));
    fs::path a = files::keepAside(file);
    ASSERT_TRUE(files::writeTextAtomic(file, "second", error));
    fs::path b = files::keepAside(file);
    EXPECT_NE(a, b);
    EXPECT_FALSE(fs::exists(file));
    std::string e;
    EXPECT_EQ(files::readText(a, 100, e).value_or(""), "first");
    EXPECT_EQ(files::readText(b, 100, e).value_or(""), "second");
}
