// The records that describe one hint set of the hint window: its puzzle's progress
// key, the first and second hint, the position hint with where the hand points, and
// the answer. Authored content, set on the hint window in the scene.
#pragma once

#include <string>
#include <utility>

#include "engine/core/math.h"

struct HandPos {
    std::string name;  // a label for the author; nothing reads it
    engine::Vec2 pos{0.0f, 0.0f};
    engine::Quat rota = engine::identityRotation();

    HandPos() = default;
    HandPos(std::string name_, engine::Vec2 pos_, engine::Quat rota_)
        : name(std::move(name_)), pos(pos_), rota(rota_) {}
};

struct HintData {
    std::string name;  // progress key of the puzzle; the set is current while not cleared
    std::string hint1;
    std::string hint1text;
    std::string hint2;
    std::string hint2text;
    std::string pos;
    HandPos handPos;
    std::string answer;
    std::string answerText;

    HintData() = default;
    HintData(std::string name_, std::string hint1_, std::string hint1text_, std::string hint2_, std::string hint2text_,
             std::string pos_, HandPos handPos_, std::string answer_, std::string answerText_)
        : name(std::move(name_)),
          hint1(std::move(hint1_)),
          hint1text(std::move(hint1text_)),
          hint2(std::move(hint2_)),
          hint2text(std::move(hint2text_)),
          pos(std::move(pos_)),
          handPos(std::move(handPos_)),
          answer(std::move(answer_)),
          answerText(std::move(answerText_)) {}
};
