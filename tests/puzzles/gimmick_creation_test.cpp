// The puzzle gimmicks' creation step where content is missing: with no game manager in
// the scene each gimmick reports that missing link, naming its type, and leaves its pictures and saved
// state alone, and an item gimmick at the root of the scene, with no parent to take
// its progress key from, says that. The lines and their order are checked exactly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "puzzles/after_change_clear.h"
#include "puzzles/animation_gimmick.h"
#include "puzzles/animation_gimmick_game1.h"
#include "puzzles/butterfly.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/button_select_gimmick.h"
#include "puzzles/character_item_request.h"
#include "puzzles/item_use_gimmick.h"
#include "puzzles/smoke.h"
#include "puzzles/stand.h"
#include "tests/support/game_world.h"

using namespace engine;

namespace {

using Lines = std::vector<std::pair<LogLevel, std::string>>;

// One case of the two table-driven tests below. `name` labels the trace and, in the first test,
// also builds the holder's name, so it has to agree with the object path written in `expected`.
// The lines in `expected` carry their level and stand in the order they must be logged.
struct Row {
    const char* name;
    std::function<void(GameObject&)> add;  // puts the gimmick on the object
    Lines expected;
};

// Warnings and errors written while the inactive `o` is activated, which creates the
// gimmick put on it (or on a child).
Lines creationLines(Log& log, GameObject& o) {
    // The capture has to be open before the activation, because the creation step logs during
    // setActive(true).
    LogCapture capture(log);
    o.setActive(true);
    Lines out;
    // Info lines are dropped, so a gimmick may log at that level without failing the exact
    // comparison.
    for (const LogLine& l : capture.lines())
        if (l.level != LogLevel::Info) out.emplace_back(l.level, l.text);
    // `out` is already filled, so nothing logged by the deactivation reaches the result. Switching
    // the object off again keeps this row's gimmick inactive while later rows run in the same
    // scene.
    o.setActive(false);
    return out;
}

// Makes the `add` step for a gimmick that needs no field set first. A row that does need one, such
// as Game1 with its animationName, writes its own lambda instead.
template <class G>
std::function<void(GameObject&)> plain() {
    return [](GameObject& o) { o.addComponent<G>(); };
}

constexpr LogLevel W = LogLevel::Warning;
constexpr LogLevel E = LogLevel::Error;

}  // namespace

// The gimmick sits on a child of a holder, so it has a parent and the complaint about a missing
// progress key must not appear. Where a row lists two lines, the test also fixes their order:
// Smoke warns about its animator before it reports the manager, while the Keys row expects the
// manager first and the tint warning after it.
TEST(GimmickCreationTest, WithoutAGameManagerEachGimmickSaysSoAndNothingMore) {
    HeadlessRunner runner;
    Scene& scene = runner.engine().newScene("no game manager");
    const std::vector<Row> rows = {
        {"Animation", plain<AnimationGimmick>(),
         {{E, "AnimationHolder/Gimmick: missing reference AnimationGimmick.gm to GameManager"}}},
        {"Game1",
         [](GameObject& o) { o.addComponent<AnimationGimmick_Game1>()->animationName = "Danboru"; },
         {{E, "Game1Holder/Gimmick: missing reference AnimationGimmick_Game1.gm to GameManager"}}},
        {"AfterChange", plain<AfterChange_Clear>(),
         {{E, "AfterChangeHolder/Gimmick: missing reference AfterChange_Clear.gm to GameManager"}}},
        {"ItemUse", plain<ItemUseGimmick>(), {{E, "ItemUseHolder/Gimmick: missing reference ItemUseGimmick.gm to GameManager"}}},
        {"Smoke", plain<Smoke>(),
         {{W, "smoke SmokeHolder/Gimmick has no animator"},
          {E, "SmokeHolder/Gimmick: missing reference Smoke.gm to GameManager; its pictures keep the scene's sprites"}}},
        {"Lamp", plain<Stand>(), {{E, "LampHolder/Gimmick: missing reference Stand.gm to GameManager"}}},
        {"Butterfly", plain<Butterfly>(),
         {{E, "butterfly ButterflyHolder/Gimmick has no sprite view"},
          {E, "ButterflyHolder/Gimmick: missing reference Butterfly.gm to GameManager; its frames keep the scene's sprites"}}},
        {"Dial", plain<ButtonGimmick>(),
         {{E, "DialHolder/Gimmick: missing reference ButtonGimmick.gm to GameManager; the dials will not turn"}}},
        {"Keys", plain<ButtonSelectGimmick>(),
         {{E, "KeysHolder/Gimmick: missing reference ButtonSelectGimmick.gm to GameManager; the keys will not work"},
          {W, "ButtonSelectGimmick KeysHolder/Gimmick: no first slot to take the empty tint from"}}},
        {"Character", plain<Character_ItemRequest>(),
         {{E, "CharacterHolder/Gimmick: missing reference Character_ItemRequest.gm to GameManager; it keeps its scene state"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The holder's name ends up in the logged path: the row "Smoke" gives "SmokeHolder", and
        // its child is reported as "SmokeHolder/Gimmick".
        GameObject* holder = scene.createObject(std::string(row.name) + "Holder");
        // The holder is switched off before the gimmick is added, so that creation waits for
        // creationLines(), where the log is being captured. Adding to an active object would also
        // leave no time to set fields such as animationName before creation.
        holder->setActive(false);
        row.add(*scene.createObject("Gimmick", holder));
        EXPECT_EQ(creationLines(runner.engine().log(), *holder), row.expected);
    }
}

// GameWorld supplies a game manager, so the missing-link line must not appear here and the absent
// parent is the one thing left to report.
TEST(GimmickCreationTest, ItemGimmickAtTheSceneRootHasNoProgressKeyAndSaysSo) {
    GameWorld world;
    const std::vector<Row> rows = {
        {"Animation", plain<AnimationGimmick>(),
         {{W, "animation gimmick Gimmick has no parent, so no progress key"}}},
        {"AfterChange", plain<AfterChange_Clear>(),
         {{W, "after-change gimmick Gimmick has no parent, so no progress key"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // No parent is passed, so the object is a scene root and its logged path is just
        // "Gimmick", the same in both rows.
        GameObject* o = world.scene->createObject("Gimmick");
        o->setActive(false);
        row.add(*o);
        EXPECT_EQ(creationLines(world.engine().log(), *o), row.expected);
    }
}

// After a creation without a game manager, each operation that needs it refuses with
// the same missing-link line and nothing else.
TEST(GimmickCreationTest, WithoutAGameManagerEachOperationReportsTheMissingLink) {
    // Here the objects stay active from the start, and their creation lines are not checked. What
    // counts is what each later call logs.
    HeadlessRunner runner;
    Scene& scene = runner.engine().newScene("no game manager");
    auto* dial = scene.createObject("Dial")->addComponent<ButtonGimmick>();
    auto* keys = scene.createObject("Keys")->addComponent<ButtonSelectGimmick>();
    auto* animation = scene.createObject("Animation")->addComponent<AnimationGimmick>();
    auto* afterChange = scene.createObject("AfterChange")->addComponent<AfterChange_Clear>();
    // The frame runs before any capture is opened, so what the gimmicks log up to here cannot mix
    // with the lines of the calls below.
    runner.frames(1);
    const struct {
        const char* name;
        std::function<void()> call;
        std::string line;
    } rows[] = {
        {"Dial press", [&] { dial->Button(0); }, "Dial: missing reference ButtonGimmick.gm to GameManager; press ignored"},
        {"Dial turn", [&] { dial->Set(0, 1); }, "Dial: missing reference ButtonGimmick.gm to GameManager; turn ignored"},
        {"Keys press", [&] { keys->Button(0); },
         "Keys: missing reference ButtonSelectGimmick.gm to GameManager; press ignored"},
        {"Animation", [&] { animation->Play(); },
         "Animation: missing reference AnimationGimmick.gm to GameManager; the item is not used"},
        {"AfterChange", [&] { afterChange->Play(); },
         "AfterChange: missing reference AfterChange_Clear.gm to GameManager; the item is not used"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh capture per row keeps the line of one call from being counted for the next.
        LogCapture capture(runner.engine().log());
        row.call();
        Lines out;
        for (const LogLine& l : capture.lines())
            if (l.level != LogLevel::Info) out.emplace_back(l.level, l.text);
        // The comparison is with a list of exactly one error, so a call that refuses silently
        // fails just as one that logs a second warning or error does.
        EXPECT_EQ(out, (Lines{{E, row.line}}));
    }
}
