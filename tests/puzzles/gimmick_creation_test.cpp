// The puzzle gimmicks' creation step where content is missing: with no game manager in
// the scene each gimmick says so in its own words and leaves its pictures and saved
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

struct Row {
    const char* name;
    std::function<void(GameObject&)> add;  // puts the gimmick on the object
    Lines expected;
};

// Warnings and errors written while the inactive `o` is activated, which creates the
// gimmick put on it (or on a child).
Lines creationLines(Log& log, GameObject& o) {
    LogCapture capture(log);
    o.setActive(true);
    Lines out;
    for (const LogLine& l : capture.lines())
        if (l.level != LogLevel::Info) out.emplace_back(l.level, l.text);
    o.setActive(false);
    return out;
}

template <class G>
std::function<void(GameObject&)> plain() {
    return [](GameObject& o) { o.addComponent<G>(); };
}

constexpr LogLevel W = LogLevel::Warning;
constexpr LogLevel E = LogLevel::Error;

}  // namespace

TEST(GimmickCreationTest, WithoutAGameManagerEachGimmickSaysSoAndNothingMore) {
    HeadlessRunner runner;
    Scene& scene = runner.engine().newScene("no game manager");
    const std::vector<Row> rows = {
        {"Animation", plain<AnimationGimmick>(),
         {{E, "animation gimmick AnimationHolder/Gimmick finds no game manager"}}},
        {"Game1",
         [](GameObject& o) { o.addComponent<AnimationGimmick_Game1>()->animationName = "Danboru"; },
         {{E, "animation gimmick Game1Holder/Gimmick finds no game manager"}}},
        {"AfterChange", plain<AfterChange_Clear>(),
         {{E, "after-change gimmick AfterChangeHolder/Gimmick finds no game manager"}}},
        {"ItemUse", plain<ItemUseGimmick>(), {{E, "item-use gimmick ItemUseHolder/Gimmick finds no game manager"}}},
        {"Smoke", plain<Smoke>(),
         {{W, "smoke SmokeHolder/Gimmick has no animator"},
          {E, "smoke SmokeHolder/Gimmick finds no game manager; its pictures keep the scene's sprites"}}},
        {"Lamp", plain<Stand>(), {{E, "lamp LampHolder/Gimmick finds no game manager"}}},
        {"Butterfly", plain<Butterfly>(),
         {{E, "butterfly ButterflyHolder/Gimmick has no sprite view"},
          {E, "butterfly ButterflyHolder/Gimmick finds no game manager; its frames keep the scene's sprites"}}},
        {"Dial", plain<ButtonGimmick>(),
         {{E, "ButtonGimmick DialHolder/Gimmick: no game manager; the dials will not turn"}}},
        {"Keys", plain<ButtonSelectGimmick>(),
         {{E, "ButtonSelectGimmick KeysHolder/Gimmick: no game manager; the keys will not work"},
          {W, "ButtonSelectGimmick KeysHolder/Gimmick: no first slot to take the empty tint from"}}},
        {"Character", plain<Character_ItemRequest>(),
         {{W, "character \"Gimmick\" finds no game manager; it keeps its scene state"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* holder = scene.createObject(std::string(row.name) + "Holder");
        holder->setActive(false);
        row.add(*scene.createObject("Gimmick", holder));
        EXPECT_EQ(creationLines(runner.engine().log(), *holder), row.expected);
    }
}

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
        GameObject* o = world.scene->createObject("Gimmick");
        o->setActive(false);
        row.add(*o);
        EXPECT_EQ(creationLines(world.engine().log(), *o), row.expected);
    }
}
