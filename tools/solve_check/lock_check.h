// What each lock of a game needs from its scene, checked before any state is explored:
//   - a dial lock (ButtonGimmick): one answer value per dial (`select`), each value one
//     its dial can show (0 .. faces - 1: 10 digits, or one per sprite, tint or marker),
//     a picture per dial to show it on, and every dial turned by a key of its own;
//   - a sequence (ButtonSelectGimmick): an answer that fits the display slots and the
//     entry (`select`), each answer key one the puzzle has and one a key is bound to;
//   - its hint set's texts: a code they name (a run of two or more digits, letters,
//     shapes or colours, as "7・3・5", "「735」", "△ ○ ☆", "緑・赤・青") in the kind of
//     symbol the lock shows must be its answer: as many symbols, each the face of the
//     answer's value. Shapes drawn by sprites whose names do not say the shape are
//     compared by pattern only (the same symbol where the answer repeats a value).
// A lock whose answer cannot be entered is never solved in the model.
#pragma once

#include <string>
#include <vector>

#include "tools/solve_check/game_model.h"

namespace solve {

struct Finding {
    std::string kind;  // "lock", "hint"
    std::string what;
};

// Whether the scene lets the player enter the lock's answer.
bool answerEnterable(const GameModel::Lock& lock);

// Every fault of every lock, each naming the lock's path and the field.
std::vector<Finding> checkLocks(const GameModel& model);

// The codes a text names, each as its symbols: "7", "S", "triangle", "red".
struct NamedCode {
    enum class Kind { Digit, Letter, Shape, Colour } kind;
    std::vector<std::string> symbols;
    std::string text;  // as written, for messages
};
std::vector<NamedCode> codesIn(const std::string& text);

}  // namespace solve
