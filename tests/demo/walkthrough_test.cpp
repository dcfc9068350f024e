// The demo game as the build assembles it, played by its walkthrough
// (tests/data/demo/walkthrough.txt) headless: from the title to the ending, and again
// from every progress file the walk writes, chosen with "Continue".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/assets/image.h"
#include "engine/assets/sprite.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/assets/asset_loader.h"
#include "engine/platform/files.h"
#include "engine/platform/headless_runner.h"
#include "engine/platform/script_runner.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "game/game_types.h"
#include "hints/hint_manager.h"
#include "progress/item_manager.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

const fs::path kWalkthrough = fs::path(ESCAPE_TEST_DATA) / "demo/walkthrough.txt";
const char* const kProgressFile = "SaveData_Atelier.json";

// The walkthrough cut at its "# == move" headers: each move walks from the room of the
// move before ("# turn") and then acts ("# do"), starting and ending at rest.
struct Move {
    std::string title;
    int room = 0;
    Script turn;
    Script act;
};

struct Walkthrough {
    Script start;  // from the title into the first room
    std::vector<Move> moves;
};

Walkthrough readWalkthrough() {
    std::ifstream in(kWalkthrough);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Walkthrough w;
    std::string start, turn, act;
    std::string* into = &start;
    auto flush = [&] {
        if (w.moves.empty()) return;
        std::string error;
        EXPECT_TRUE(parseScript(turn, w.moves.back().title, w.moves.back().turn, error)) << error;
        EXPECT_TRUE(parseScript(act, w.moves.back().title, w.moves.back().act, error)) << error;
        turn.clear();
        act.clear();
    };
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# == move ", 0) == 0) {
            flush();
            Move m;
            m.title = line.substr(5);
            const std::size_t at = line.find(": room ");
            m.room = at == std::string::npos ? -1 : std::stoi(line.substr(at + 7));
            EXPECT_GE(m.room, 0) << line;
            w.moves.push_back(std::move(m));
            into = &turn;
        } else if (line == "# turn") {
            into = &turn;
        } else if (line == "# do") {
            into = &act;
        } else {
            *into += line + "\n";
        }
    }
    flush();
    std::string error;
    EXPECT_TRUE(parseScript(start, "start", w.start, error)) << error;
    return w;
}

// The demo's pictures, decoded once for all the runs of this file: a run starts from
// the same content as the one before, and decoding dominated the time of a start.
const std::shared_ptr<PictureCache>& demoPictures() {
    static const auto pictures = std::make_shared<PictureCache>();
    return pictures;
}

// One run of the program on a data folder of its own.
class DemoRun {
public:
    explicit DemoRun(const fs::path& data) : data_(data) {
        runner_ = std::make_unique<HeadlessRunner>(EngineConfig{ESCAPE_DEMO_CONTENT}, ScreenSize{1080, 1920});
        runner_->engine().assets().sharePictures(demoPictures());
        runner_->platform().setDataFolder(data.string());
        registerGameTypes(runner_->engine().types());
        loaded_ = runner_->engine().loadSceneNow("Main");
        if (loaded_) runner_->frames(1);
        host_ = std::make_unique<HeadlessScriptHost>(*runner_);
        player_ = std::make_unique<ScriptPlayer>(*host_);
    }

    bool loaded() const { return loaded_; }

    bool play(const Script& script, std::string& why) {
        for (const ScriptStep& step : script.steps)
            if (!playStep(step, why)) return false;
        return true;
    }
    bool playStep(const ScriptStep& step, std::string& why) {
        if (player_->play(step, why)) return true;
        why = step.text + " (" + std::to_string(step.line) + "): " + why;
        return false;
    }

    std::string progress() const {
        std::string error;
        return files::readText(data_ / kProgressFile, 1 << 20, error).value_or(std::string());
    }

    GameObject* find(const std::string& path) { return runner_->scene()->find(path); }
    GameManager& gm() { return *findGameManager(*runner_->scene()); }

    // What the player sees of the rooms, room by room, and the items held; the run
    // turns the ring once to see every room (a room's objects take their saved state
    // when it is first shown) and ends where it started. Each object of a room is
    // listed as drawn in the frame after the turn: seen (with its picture) or not.
    std::string snapshot() {
        GameManager& g = gm();
        std::string why;
        Script turn;
        EXPECT_TRUE(parseScript("tap UI/Game/ArrowR\nwait 700\n", "turn", turn, why));
        std::map<int, std::string> rooms;
        for (std::size_t i = 0; i < g.rooms.size(); ++i) {
            EXPECT_TRUE(play(turn, why)) << why;
            std::ostringstream room;
            const auto r = static_cast<std::size_t>(g.roomNum);
            if (r < g.rooms_Image.size() && g.rooms_Image[r])
                describe(g.rooms_Image[r]->gameObject(), "room " + std::to_string(r), room);
            rooms[g.roomNum] = room.str();
        }
        std::ostringstream out;
        for (auto& [r, text] : rooms) out << text;
        std::vector<std::string> items;
        for (auto& slot : g.itemManager->inventory)
            if (slot && slot->enabled() && slot->sprite()) items.push_back(slot->sprite()->name());
        std::sort(items.begin(), items.end());
        out << "items";
        for (auto& name : items) out << " " << name;
        out << "\n";
        return out.str();
    }

private:
    // The lamp is lit by hand and not kept: it is dark after every start.
    static bool unsaved(const GameObject& o) { return o.name() == "FloorLamp"; }

    void describe(GameObject& o, const std::string& path, std::ostringstream& out) {
        if (unsaved(o)) return;
        const Visibility seen = runner_->visibility(o);
        out << path << ": " << sightName(seen.sight);
        if (auto* r = o.getComponent<SpriteRenderer>(); seen.visible() && r && r->sprite()) out << " " << r->sprite()->name();
        out << "\n";
        // Nothing under an inactive object is drawn.
        if (!o.activeSelf()) return;
        for (std::size_t i = 0; i < o.childCount(); ++i) describe(*o.child(i), path + "/" + o.child(i)->name(), out);
    }

    fs::path data_;
    std::unique_ptr<HeadlessRunner> runner_;
    std::unique_ptr<HeadlessScriptHost> host_;
    std::unique_ptr<ScriptPlayer> player_;
    bool loaded_ = false;
};

class DemoWalkthroughTest : public ::testing::Test {
protected:
    fs::path folder(const std::string& name) {
        fs::path p = root_ / name;
        fs::remove_all(p);
        fs::create_directories(p);
        return p;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_ = fs::temp_directory_path() /
                     ("escape_demo_" + std::to_string(::getpid()) + "_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Walkthrough walk_ = readWalkthrough();
};

Script turnsFromRoom0(int room) {
    std::string text;
    const int right = room % 4;
    const bool useLeft = right > 2;
    for (int i = 0; i < (useLeft ? 4 - right : right); ++i)
        text += std::string("tap UI/Game/") + (useLeft ? "ArrowL" : "ArrowR") + "\nwait 700\n";
    Script s;
    std::string error;
    EXPECT_TRUE(parseScript(text, "turns", s, error)) << error;
    return s;
}

Script continueAtTitle() {
    Script s;
    std::string error;
    EXPECT_TRUE(parseScript("wait 1000\ntap UI/Title/Continue\nwait 6000\nexpect active UI/Game\n", "continue", s, error))
        << error;
    return s;
}

}  // namespace

TEST_F(DemoWalkthroughTest, PlaysFromTheTitleToTheEndingAndTheHintsFollowTheSolvingOrder) {
    Script script;
    std::string error;
    ASSERT_TRUE(loadScript(kWalkthrough.string(), script, error)) << error;
    const fs::path data = folder("data");
    DemoRun run(data);
    ASSERT_TRUE(run.loaded());
    std::string why;
    for (const ScriptStep& step : script.steps) ASSERT_TRUE(run.playStep(step, why)) << why;
    EXPECT_TRUE(run.find("UI/Finish")->activeInHierarchy());

    const nlohmann::json saved = nlohmann::json::parse(run.progress());
    const std::vector<std::string> clear = saved.at("clear").get<std::vector<std::string>>();
    ASSERT_FALSE(clear.empty());
    EXPECT_EQ(clear.back(), "GameClear");
    // Every hint set belongs to a puzzle the walk solves, and the sets stand in the order
    // in which the walk solves them, so the window always offers the current puzzle.
    std::size_t at = 0;
    for (const HintData& set : run.gm().hintManager->datas) {
        auto found = std::find(clear.begin(), clear.end(), set.name);
        ASSERT_NE(found, clear.end()) << "no puzzle of the walk clears the hint set " << set.name;
        const auto index = static_cast<std::size_t>(found - clear.begin());
        EXPECT_GE(index, at) << set.name << " is solved before the hint set listed ahead of it";
        at = index;
    }

    // Continued after the ending: the solved door stands open, and the hint window
    // offers nothing, each of its buttons dimmed and showing its padlock.
    DemoRun again(data);
    ASSERT_TRUE(again.loaded());
    Script look;
    const std::string select = "UI/Game/HintWindow/Hint/Select/";
    std::string text = "wait 1000\ntap UI/Title/Continue\nwait 6000\n"
                       "expect visible Object2D/RoomParent_NotMove/Room_0/Background/Door/Door_Open\n"
                       "tap UI/Game/HintButton\nwait 400\n";
    for (const char* button : {"Hint1", "Hint2", "Pos", "Answer"})
        text += "expect visible " + select + button + "/Lock\nexpect hidden " + select + button + "/Offer\n";
    ASSERT_TRUE(parseScript(text, "after the ending", look, error)) << error;
    ASSERT_TRUE(again.play(look, why)) << why;
    for (const char* button : {"Hint1", "Hint2", "Pos", "Answer"})
        EXPECT_LT(again.find(select + button)->getComponent<Image>()->color().a, 1.0f) << button << " is dimmed";
}

TEST_F(DemoWalkthroughTest, ContinueFromEverySavedPointShowsTheSameRoomsAndFinishes) {
    struct Saved {
        std::size_t move;
        std::string progress;
    };
    std::vector<Saved> saves;
    std::map<std::size_t, std::string> atRest;  // move -> the rooms after it, when it saved

    {
        DemoRun run(folder("walk"));
        ASSERT_TRUE(run.loaded());
        std::string why;
        ASSERT_TRUE(run.play(walk_.start, why)) << why;
        std::string last = run.progress();
        for (std::size_t m = 0; m < walk_.moves.size(); ++m) {
            const std::size_t before = saves.size();
            for (const Script* part : {&walk_.moves[m].turn, &walk_.moves[m].act})
                for (const ScriptStep& step : part->steps) {
                    ASSERT_TRUE(run.playStep(step, why)) << walk_.moves[m].title << ": " << why;
                    if (std::string now = run.progress(); now != last) {
                        saves.push_back({m, now});
                        last = now;
                    }
                }
            if (saves.size() > before && m + 1 < walk_.moves.size()) atRest[m] = run.snapshot();
        }
    }
    ASSERT_GT(saves.size(), walk_.moves.size() / 2);

    int runs = 0;
    for (const Saved& s : saves) {
        if (!atRest.count(s.move)) continue;  // the last move's saves end the game
        const fs::path data = folder("continue");
        std::ofstream(data / kProgressFile) << s.progress;
        DemoRun run(data);
        ASSERT_TRUE(run.loaded());
        std::string why;
        ASSERT_TRUE(run.play(continueAtTitle(), why)) << why;
        EXPECT_EQ(run.snapshot(), atRest[s.move]) << "continued after " << walk_.moves[s.move].title;

        const std::size_t next = s.move + 1;
        ASSERT_TRUE(run.play(turnsFromRoom0(walk_.moves[next].room), why)) << why;
        ASSERT_TRUE(run.play(walk_.moves[next].act, why)) << "continued after " << walk_.moves[s.move].title << ": " << why;
        for (std::size_t m = next + 1; m < walk_.moves.size(); ++m) {
            ASSERT_TRUE(run.play(walk_.moves[m].turn, why)) << why;
            ASSERT_TRUE(run.play(walk_.moves[m].act, why))
                << "continued after " << walk_.moves[s.move].title << ": " << walk_.moves[m].title << ": " << why;
        }
        EXPECT_TRUE(run.find("UI/Finish")->activeInHierarchy()) << "continued after " << walk_.moves[s.move].title;
        ++runs;
    }
    EXPECT_GT(runs, 0);
}
