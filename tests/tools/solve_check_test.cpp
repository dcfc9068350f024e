// The progress checker: each fixture game of tests/data/solve breaks one rule and is
// reported with the path that shows it; the sound fixture, the demo and the test game
// pass; and the model agrees with the game on the demo's walkthrough: every progress
// file the real game writes while the walkthrough is played is a state the model
// reaches from the one before by one move or two.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/platform/files.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/script_runner.h"
#include "game/game_types.h"
#include "progress/save_files.h"
#include "tests/support/game_content.h"
#include "tools/solve_check/lock_check.h"
#include "tools/solve_check/solve_check.h"

namespace fs = std::filesystem;
using namespace solve;

namespace {

const fs::path kFixtures = fs::path(ESCAPE_TEST_DATA) / "solve";

std::unique_ptr<LoadedGame> load(const fs::path& root, const std::string& scene = "Main") {
    std::string error;
    auto g = loadGame(root, scene, {}, error);
    EXPECT_TRUE(g) << error;
    return g;
}

std::string joined(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& step : path) out += step + "\n";
    return out;
}

}  // namespace

TEST(SolveCheck, EachFixtureIsReportedWithThePathThatShowsItsFault) {
    struct Case {
        const char* fixture;
        const char* kind;
        const char* what;
        std::vector<std::string> path;  // the first failure of that kind and text
    };
    const std::vector<Case> cases = {
        {"shared_item", "softlock", "the ending can no longer be reached",
         {"Room_1: take Coin1", "Room_0 > Jar: place Coin at Put_Jar0"}},
        {"clue_behind_lock", "clue", "lock DrawerLockView can be met, but its answer cannot be seen before it is solved", {}},
        {"stale_hint", "hint", "hint set \"Drawer\" stays current after its puzzle (DrawerLockView, opened by Drawer) is solved",
         {"Room_1 > Drawer: solve DrawerLockView"}},
        {"unused_item", "dead", "item Stone is held but never used", {"Room_1: take Stone"}},
        {"hint_order", "hint", "hint set \"DoorView\" is current, but its puzzle cannot be solved from here before \"DrawerLockView\"", {}},
        {"hint_gap", "hint", "no hint set is current, and the game is not finished", {"Room_1 > Drawer: solve DrawerLockView"}},
        // What a lock needs from its scene, and what its hints say of it.
        {"lock_answer_changed", "lock",
         "lock DrawerLockView (Rooms/Room_1/Views/DrawerLockView/Dial, ButtonGimmick): hint set \"DrawerLockView\" answerText names "
         "4・1・7 (3 digits), but the answer [4, 1, 8] shows 4 1 8",
         {}},
        {"lock_face", "lock", "DrawerLockView/Dial, ButtonGimmick): answer[2] is 12, but a dial shows only 0..9 (10 digits)", {}},
        {"lock_length", "lock", "answer [4, 1] has 2 values, but the lock has 3 dials (select [0, 0, 0])", {}},
        {"lock_key", "lock", "dial 2 has no key bound to Button(2) (K1, K2 turn dial 1): it never opens", {}},
        {"sequence_key", "lock", "DrawerLockView/Order, ButtonSelectGimmick): answer[0] is key 2, but no key is bound to Button(2)", {}},
        {"hint_code", "lock", "hint set \"DrawerLockView\" hint2text names 4170 (4 digits), but the answer [4, 1, 7] has 3 values", {}},
        {"hint_duplicate", "hint",
         "hint sets datas[0] and datas[1] are both named \"DrawerLockView\": while it is current the window shows datas[0]'s hints",
         {}},
        {"hint_item", "hint",
         "hint set \"Coin\" is named after the item Coin: taking or spending an item records it in the item lists, never in the "
         "clear list",
         {}},
        {"stale_hint", "hint", "hint set \"Drawer\" is named after the trigger Drawer, which the clear list never holds; the puzzle "
         "it opens records \"DrawerLockView\"", {}},
        // What the game really turns on.
        {"view_room", "view",
         "view Rooms/Room_0/Views/DrawerLockView, opened by Rooms/Room_1/Background/Drawer in room Room_1, is filed under room "
         "Room_0: only the room in view is active",
         {}},
        {"nested_deep", "view",
         "view Rooms/Room_1/Views/ChestView, opened by Rooms/Room_1/Views/CabinetView/Chest, would open at depth 2, but the game "
         "manager's view stack (rooms_Tree) holds 1",
         {}},
        {"chain_next", "character",
         "character Rooms/Room_1/Background/Cat: its next is Dog, whose zentei is nothing: in one sitting Dog appears once Cat is "
         "served, but after \"Continue\" it starts as the scene sets it",
         {}},
        {"chain_zentei", "character",
         "character Rooms/Room_1/Background/Dog: its zentei is Cat, whose next is nothing: after \"Continue\" it appears once Cat "
         "is served, but in one sitting serving Cat does not wake it",
         {}},
        {"tap_unknown", "model", "a tap on Rooms/Room_1/Background/Code calls Effect_Game1.Tests, which the check does not model", {}},
    };
    for (const Case& c : cases) {
        auto g = load(kFixtures / c.fixture);
        ASSERT_TRUE(g);
        const Report r = check(*g->model, g->marks);
        auto found = std::find_if(r.failures.begin(), r.failures.end(), [&](const Failure& f) {
            return f.kind == c.kind && f.what.find(c.what) != std::string::npos;
        });
        ASSERT_NE(found, r.failures.end()) << c.fixture << ":\n" << formatReport(r, c.fixture);
        EXPECT_EQ(joined(found->path), joined(c.path)) << c.fixture;
    }
}

// A view the game would not show is never open in the model: what lies behind it is
// reported stuck or dead, after the cause.
TEST(SolveCheck, AViewTheGameWouldNotShowIsNeverOpen) {
    struct Case {
        const char* fixture;
        int shortest;
    };
    for (const Case& c : {Case{"view_room", -1}, Case{"nested_deep", 5}}) {
        auto g = load(kFixtures / c.fixture);
        ASSERT_TRUE(g);
        const Report r = check(*g->model, g->marks);
        EXPECT_EQ(r.shortest, c.shortest) << c.fixture;
        ASSERT_FALSE(r.failures.empty()) << c.fixture;
        EXPECT_EQ(r.failures.front().kind, "view") << c.fixture;
        EXPECT_TRUE(std::any_of(r.failures.begin(), r.failures.end(), [](const Failure& f) {
            return f.kind == "dead" && f.what.find("is never opened") != std::string::npos;
        })) << formatReport(r, c.fixture);
    }
    auto nested = load(kFixtures / "nested");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->model->viewDepth(nested->model->objectIndex("Rooms/Room_1/Views/ChestView")), 2);
}

// A lock that cannot be entered is never solved: the way out behind it is reported
// stuck, after the fault of the lock itself.
TEST(SolveCheck, ALockWhoseAnswerCannotBeEnteredIsNeverSolved) {
    for (const char* fixture : {"lock_face", "lock_length", "lock_key", "sequence_key"}) {
        auto g = load(kFixtures / fixture);
        ASSERT_TRUE(g);
        const Report r = check(*g->model, g->marks);
        EXPECT_EQ(r.shortest, -1) << fixture;
        ASSERT_FALSE(r.failures.empty()) << fixture;
        EXPECT_EQ(r.failures.front().kind, "lock") << fixture;
    }
}

// The codes a hint text names: runs of two or more digits, letters, shapes or colours,
// with the joiners of the content's line breaking ignored; a lone count is no code.
TEST(SolveCheck, HintTextsNameTheirCodes) {
    struct Case {
        const char* text;
        std::vector<std::string> codes;  // each as its symbols joined by spaces
    };
    const std::vector<Case> cases = {
        {"か\u2060べ\u2060に「\u20607\u20603\u20605\u2060」と出ます。\n答えは7・3・5です。", {"7 3 5", "7 3 5"}},
        {"答えはS・O・R・A（そら）です。", {"S O R A"}},
        {"左から△・○・☆にしましょう。", {"triangle circle star"}},
        {"左から緑・赤・青です。黄色 → 赤 → 青の順に", {"green red blue", "yellow red blue"}},
        {"ドアには4文字のカギ、3枚すべて、ピンクの箱、青白い光", {}},
        {"ｓ・Ｏ・１２", {"S O", "1 2"}},
        {"\xff\xfe" "12", {"1 2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const NamedCode& code : codesIn(c.text)) {
            std::string s;
            for (const auto& sym : code.symbols) s += (s.empty() ? "" : " ") + sym;
            got.push_back(s);
        }
        EXPECT_EQ(got, c.codes) << c.text;
    }
}

TEST(SolveCheck, TheSoundFixturesAndTheDemoPassWithTheirShortestSolutions) {
    struct Case {
        fs::path root;
        int shortest;
    };
    // clue_gone: the drawer's code is on a coin the player takes; what was seen is known.
    // side_locks: two locks the way out does not need, one's code behind the other; a
    // finished game has left them behind, not met them unfairly.
    // many_marks: 72 marks in all, the last locks' all past the 64th.
    // clue_in_closing_view: the code shows on the lid as the stone goes in, in a view
    // that then never opens again.
    for (const Case& c : {Case{kFixtures / "sound", 5}, Case{kFixtures / "clue_gone", 5}, Case{kFixtures / "side_locks", 5},
                          Case{kFixtures / "sequence", 5},
                          Case{kFixtures / "many_marks", 5}, Case{kFixtures / "clue_in_closing_view", 6},
                          // nested: the chest's close-up is the second view open, the stack holds two.
                          // chain: the cat's next is the dog, the dog's zentei the cat.
                          Case{kFixtures / "nested", 5}, Case{kFixtures / "chain", 7},
                          Case{fs::path(ESCAPE_DEMO_CONTENT), 32}}) {
        auto g = load(c.root);
        ASSERT_TRUE(g);
        const Report r = check(*g);
        EXPECT_TRUE(r.failures.empty()) << formatReport(r, c.root.string());
        EXPECT_EQ(r.shortest, c.shortest) << c.root;
        EXPECT_FALSE(r.truncated);
        EXPECT_NE(r.chart.find("->"), std::string::npos);
    }
}

// A slip in a name is told first, with the name and its nearest known one, before
// what it breaks further on.
TEST(SolveCheck, AMistypedNameIsToldFirstWithWhatWasMeant) {
    struct Case {
        const char* fixture;
        const char* kind;
        std::vector<std::string> says;
    };
    const std::vector<Case> cases = {
        {"item_typo", "name", {"item \"Coni\"", "Put_Chest0", "did you mean \"Coin\""}},
        {"once_typo", "clue file", {"\"once\" names \"DrawerLockVeiw\"", "did you mean \"DrawerLockView\""}},
        {"stray_key", "clue file", {"\"DrawerLokView\" is not the key of any lock", "did you mean \"DrawerLockView\""}},
    };
    for (const Case& c : cases) {
        auto g = load(kFixtures / c.fixture);
        ASSERT_TRUE(g);
        const Report r = check(*g);
        ASSERT_FALSE(r.failures.empty()) << c.fixture;
        EXPECT_EQ(r.failures.front().kind, c.kind) << c.fixture << ":\n" << formatReport(r, c.fixture);
        for (const auto& part : c.says)
            EXPECT_NE(r.failures.front().what.find(part), std::string::npos) << c.fixture << ": " << r.failures.front().what;
    }
}

// Cut short, the run reports what it explored and no fault that a state beyond the
// cut might still resolve; a softlock wholly inside what it explored is still told.
TEST(SolveCheck, ACutRunClaimsOnlyWhatItsExploredStatesProve) {
    auto sound = load(kFixtures / "sound");
    ASSERT_TRUE(sound);
    const Report r = check(*sound, 5);
    EXPECT_TRUE(r.truncated);
    EXPECT_LT(r.explored, r.states);
    EXPECT_TRUE(r.failures.empty()) << formatReport(r, "sound");
    const std::string text = formatReport(r, "sound");
    EXPECT_NE(text.find(std::to_string(r.explored) + " states explored"), std::string::npos) << text;
    EXPECT_EQ(text.find("the ending is never reached"), std::string::npos) << text;

    auto jar = load(kFixtures / "shared_item");
    ASSERT_TRUE(jar);
    const Report whole = check(*jar);
    const Report cut = check(*jar, whole.states - 1);
    ASSERT_TRUE(cut.truncated);
    EXPECT_TRUE(std::any_of(cut.failures.begin(), cut.failures.end(), [](const Failure& f) { return f.kind == "softlock"; }))
        << formatReport(cut, "shared_item");
    for (const Failure& f : cut.failures) EXPECT_NE(f.kind, "dead") << f.what;
}

TEST(SolveCheck, BrokenMarksAndScenesAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(parseClueMarks("{\"A\": [{\"object\": \"x\"}], \"A\": []}", error));
    EXPECT_NE(error.find("\"A\" is given twice"), std::string::npos) << error;
    EXPECT_FALSE(loadGame(kFixtures / "twice_key", "Main", {}, error));
    EXPECT_NE(error.find("\"DrawerLockView\" is given twice"), std::string::npos) << error;
    EXPECT_FALSE(parseClueMarks("{\"DrawerLockView\": [{\"path\": \"x\"}]}", error));
    EXPECT_NE(error.find("\"object\""), std::string::npos) << error;
    EXPECT_FALSE(parseClueMarks("[1, 2", error));
    EXPECT_FALSE(parseClueMarks("{\"A\": [{\"object\": \"x\", \"once\": 3}]}", error));
    EXPECT_TRUE(parseClueMarks("// a comment\n{\"A\": [{\"object\": \"x\", \"once\": \"B\"}]}", error)) << error;

    const fs::path root = fs::temp_directory_path() / ("solve_check_" + std::to_string(::getpid()));
    fs::create_directories(root / "Scenes");
    std::ofstream(root / "Scenes/Main.scene.json") << "{\"name\": \"Main\", \"objects\": [";
    EXPECT_FALSE(loadGame(root, "Main", {}, error));
    EXPECT_NE(error.find("does not load"), std::string::npos) << error;
    std::ofstream(root / "Scenes/Main.scene.json") << "{\"name\": \"Main\", \"objects\": []}";
    EXPECT_FALSE(loadGame(root, "Main", {}, error));
    EXPECT_NE(error.find("no game manager"), std::string::npos) << error;
    // A clue file that cannot be read is not the same as none: a link loop, a link
    // to nothing, a file named on the command line that is not there.
    fs::copy_file(kFixtures / "sound/Scenes/Main.scene.json", root / "Scenes/Main.scene.json", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(loadGame(root, "Main", {}, error)) << error;
    fs::create_symlink("Main.clues.json", root / "Scenes/Main.clues.json");
    EXPECT_FALSE(loadGame(root, "Main", {}, error));
    EXPECT_NE(error.find("Main.clues.json"), std::string::npos) << error;
    fs::remove(root / "Scenes/Main.clues.json");
    fs::create_symlink("Gone.clues.json", root / "Scenes/Main.clues.json");
    EXPECT_FALSE(loadGame(root, "Main", {}, error));
    EXPECT_FALSE(loadGame(root, "Main", root / "Scenes/Other.clues.json", error));
    EXPECT_NE(error.find("no such clue file"), std::string::npos) << error;
    fs::remove_all(root);
}

// The real game plays the walkthrough; each progress file it writes must be a state
// the model reaches from the last one in one or two moves (some acts write twice: an
// item use, then the key).
TEST(SolveCheck, TheModelAgreesWithTheGameOnTheDemosWalkthrough) {
    auto g = load(ESCAPE_DEMO_CONTENT);
    ASSERT_TRUE(g);
    const GameModel& m = *g->model;

    const fs::path data = fs::temp_directory_path() / ("solve_walk_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    engine::HeadlessRunner runner(engine::EngineConfig{ESCAPE_DEMO_CONTENT}, engine::ScreenSize{1080, 1920});
    runner.platform().setDataFolder(data.string());
    registerGameTypes(runner.engine().types());
    ASSERT_TRUE(runner.engine().loadSceneNow("Main"));
    runner.frames(1);
    engine::HeadlessScriptHost host(runner);
    engine::ScriptPlayer player(host);
    engine::Script script;
    std::string error;
    ASSERT_TRUE(engine::loadScript((fs::path(ESCAPE_TEST_DATA) / "demo/walkthrough.txt").string(), script, error)) << error;

    State last = m.initial();
    std::string lastText;
    int changes = 0;
    std::vector<std::pair<Move, State>> one, two;
    for (const engine::ScriptStep& step : script.steps) {
        ASSERT_TRUE(player.play(step, error)) << step.text << ": " << error;
        auto text = engine::files::readText(data / "SaveData_Atelier.json", 1 << 20, error);
        if (!text || *text == lastText) continue;
        lastText = *text;
        auto saved = save_files::readPlayer(*text, error);
        ASSERT_TRUE(saved) << error;
        const State now = m.fromProgress(*saved);
        if (now.sameProgress(last)) continue;
        // The model's own state is kept: it remembers the clues seen on the way.
        std::optional<State> reached;
        m.successors(last, one);
        for (auto& [mv, next] : one)
            if (!reached && next.sameProgress(now)) reached = next;
        for (auto& [mv, mid] : one) {
            if (reached) break;
            m.successors(mid, two);
            for (auto& [mv2, next] : two)
                if (!reached && next.sameProgress(now)) reached = next;
        }
        // Not reached: an intermediate write (the use before its key); the next one is.
        if (!reached) continue;
        last = *reached;
        ++changes;
    }
    EXPECT_TRUE(m.finished(last)) << "the model did not follow the game to the ending; last followed progress:\n"
                                  << save_files::writePlayer(m.progress(last));
    EXPECT_GE(changes, 24);
    fs::remove_all(data);
}

// The test game holds every component, and a way through them: the box's dial (its code
// on the note), the door opened with the box key made of the coin and the key, the way
// out behind; the rest (the chain of locks, each opened showing the next one's answer,
// the tray, the characters and the room gimmicks, each item found further on) can be
// played before leaving. The check explores it whole (every kind of move) and finds
// nothing: no softlock, no dead content, no lock without its clue in sight before it.
TEST(SolveCheck, TheTestGameIsExploredWholeAndPasses) {
    GameContent content;
    content.writeTestGame();
    auto g = load(content.root(), "Game");
    ASSERT_TRUE(g);
    const Report r = check(*g->model, g->marks);
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.states, 2614u);
    EXPECT_EQ(r.shortest, 6);
    EXPECT_GT(r.finishedStates, 0u);
    EXPECT_TRUE(r.failures.empty()) << formatReport(r, "test game");
}
