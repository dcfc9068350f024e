// The seeded random player on both games: a few thousand events of fixed seeds in the
// suite, and any number from the environment:
//   MONKEY_SEED=1-8 MONKEY_EVENTS=1000000 build/test/tests/escape_tests --gtest_filter='MonkeyLongRun.*'
// (MONKEY_GAME=test for the test game, MONKEY_TRACE=1 prints every event). A failure
// prints the command that plays it again up to the failing event.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/monkey/monkey.h"

namespace {

void play(MonkeyOptions o) {
    Monkey monkey(o);
    std::optional<MonkeyFailure> failure = monkey.run();
    if (failure) ADD_FAILURE() << failure->report();
}

}  // namespace

TEST(MonkeyTest, PlaysTheDemoGame) {
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        play({MonkeyGame::Demo, seed, 800});
    }
}

TEST(MonkeyTest, PlaysTheTestGame) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        play({MonkeyGame::Test, seed, 1000});
    }
}

// A failure is worth something only if its seed plays it again.
TEST(MonkeyTest, OneSeedPlaysTheSameGameTwice) {
    std::vector<std::string> journals[2];
    for (auto& journal : journals) {
        Monkey monkey({MonkeyGame::Test, 11, 300});
        monkey.keepJournal(true);
        (void)monkey.run();
        journal = monkey.journal();
    }
    ASSERT_EQ(journals[0].size(), journals[1].size());
    for (std::size_t i = 0; i < journals[0].size(); ++i) ASSERT_EQ(journals[0][i], journals[1][i]) << "event " << i + 1;
}

// The checks are worth only what they report: a progress file broken behind the game's
// back is named with the seed, the event and the command that plays it again.
TEST(MonkeyTest, ReportsABrokenProgressFileWithItsSeedAndEvent) {
    Monkey monkey({MonkeyGame::Test, 5, 50});
    std::ofstream(monkey.dataFolder() / "SaveData_Test.json") << "{\"clear\": [";
    std::optional<MonkeyFailure> failure = monkey.run();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->event, 0);
    EXPECT_NE(failure->what.find("progress file"), std::string::npos) << failure->what;
    EXPECT_NE(failure->report().find("MONKEY_SEED=5 MONKEY_EVENTS=0"), std::string::npos) << failure->report();
}

TEST(MonkeyLongRun, FromTheEnvironment) {
    std::vector<std::uint64_t> seeds;
    std::string error;
    std::optional<MonkeyOptions> options = monkeyOptionsFromEnvironment(seeds, error);
    ASSERT_TRUE(error.empty()) << error;
    if (!options) GTEST_SKIP() << "set MONKEY_SEED (and MONKEY_EVENTS) to run";
    for (std::uint64_t seed : seeds) {
        options->seed = seed;
        Monkey monkey(*options);
        std::optional<MonkeyFailure> failure = monkey.run();
        std::printf("monkey seed %llu: %s", static_cast<unsigned long long>(seed), monkey.stats().summary().c_str());
        if (failure) ADD_FAILURE() << failure->report();
    }
}
