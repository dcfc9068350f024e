// The hint window's sets against the game, before any state is explored: each set is
// current while its name is not in the clear list, so a set must be named after a key
// some move records there (a lock's or a puzzle view's, a gimmick's, a character's, an
// item the save store clears), and no two sets may share a name (the window shows the
// first one's hints, the second one's never). A set named otherwise is reported with
// what the name is instead: an item (kept in the item lists, never cleared), a trigger
// (its puzzle records its view's name), a view or object that holds no puzzle, or no
// name of the game at all.
#pragma once

#include <vector>

#include "tools/solve_check/game_model.h"
#include "tools/solve_check/lock_check.h"

namespace solve {

std::vector<Finding> checkHintSets(const GameModel& model);

}  // namespace solve
