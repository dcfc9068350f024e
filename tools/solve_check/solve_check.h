// The authoring check of a game's progress: every reachable state of the model
// (game_model.h) explored breadth first, and what an author must know before a player
// finds it, each with the shortest path of moves that shows it:
//   - softlock: a reachable state from which the ending can no longer be reached;
//   - dead content: a close-up view never opened, a pick-up never taken, an item held
//     but never spent, a lock never solved, a hint set whose key is never recorded;
//   - clue: a dial or sequence whose answer (marked by the content author, see
//     clue_marks.h) cannot be seen before it is solved, or a lock with no mark;
//   - hint: an unfinished state where the hint window's current set (the first one
//     whose key is not cleared) is missing, or speaks of a puzzle that cannot be
//     solved from there before another hinted one is (already solved under another
//     name, or not yet reachable);
//   - name: an item name a component wants that nothing gives (a slip of the keys,
//     told first with the nearest given name, before what it breaks further on);
//   - clue file: a key that is no lock's, an object or a "once" key the content
//     does not have;
//   - view, character, model: what the game does not turn on as assumed (a close-up
//     filed under another room, a view past the view stack, a character chain whose
//     `next` and `zentei` differ, a tap the tap table does not know; objects.cpp);
// and the length of the shortest solution and the number of states. A run cut at
// the state limit claims only what its explored states prove.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"

#include "tools/solve_check/clue_marks.h"
#include "tools/solve_check/game_model.h"

namespace solve {

struct Failure {
    std::string kind;  // "name", "clue file", "softlock", "dead", "clue", "hint", "ending"
    std::string what;
    std::vector<std::string> path;  // the moves from the start
    bool atState = false;           // found in a state: an empty path is the start
};

struct Report {
    std::size_t states = 0;
    std::size_t moves = 0;  // edges of the state graph
    std::size_t finishedStates = 0;
    int shortest = -1;  // moves of the shortest solution, -1 when there is none
    std::vector<std::string> solution;
    std::vector<Failure> failures;
    bool truncated = false;  // stopped at the state limit
    std::size_t explored = 0;  // states whose moves were followed (all of them unless truncated)
    std::string chart;       // the puzzle dependency chart, Graphviz dot
    std::string stateGraph;  // the state graph, Graphviz dot (empty past kMaxDrawnStates)
};

inline constexpr std::size_t kMaxDrawnStates = 3000;

// A game's scene loaded headless with the game's types (not started), its model and
// its clue marks (`clues` empty: Scenes/<scene>.clues.json), the marks applied.
struct LoadedGame {
    engine::HeadlessPlatform platform{engine::ScreenSize{540, 960}};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Scene> scene;
    std::optional<GameModel> model;
    ClueMarks marks;
    std::vector<std::string> nameFaults;  // see nameFaults()
};
// nullptr and `error` when the scene or the marks cannot be read (`clues` given and
// absent included).
std::unique_ptr<LoadedGame> loadGame(const std::filesystem::path& root, const std::string& sceneName,
                                     std::filesystem::path clues, std::string& error);

// Gives the model the marks (a lock is then solved only where its answer shows) and
// returns clueMarkFaults().
std::vector<std::string> applyClueMarks(GameModel& model, const ClueMarks& marks);
// What the clue file gets wrong against the content: a key that is no lock's, an
// object the scene does not hold, a "once" key nothing records (that mark is left
// out, not taken as "always"); each with the nearest known name when there is one.
std::vector<std::string> clueMarkFaults(const GameModel& model, const ClueMarks& marks);
// The marks of one lock the model can use: (object, once key or -1).
std::vector<std::pair<int, int>> resolvedMarks(const GameModel& model, const std::vector<ClueMark>& list);

// Item names the scene wants (spent at a spot, on a gimmick, given to a character,
// combined) that nothing gives (a pick-up, a gimmick, a character, a combination),
// each with where it is wanted and the nearest given name.
std::vector<std::string> nameFaults(engine::Scene& scene);

// Explores the model; stops (and says so) past `maxStates`, then reports only what the
// explored states prove. The clue file's faults come first.
Report check(const GameModel& model, const ClueMarks& marks, std::size_t maxStates = 5'000'000);
// The same for a loaded game, its name faults first of all: the cause before the
// failures that follow from it.
Report check(const LoadedGame& game, std::size_t maxStates = 5'000'000);

// The summary a person reads: counts, the shortest solution, then each failure with
// its path.
std::string formatReport(const Report& r, const std::string& title);

}  // namespace solve
