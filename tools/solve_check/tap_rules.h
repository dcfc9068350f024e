// What the progress model makes of a tap, by the component type and operation the
// tap's binding calls: one table, so that what the check models for each type is
// written once and a type or operation it does not know is told, never skipped.
// A tap whose operation changes no progress (turning, the hint window, sounds, the
// lamp's chain, a sequence's reset) is listed as such, with why.
#pragma once

#include <string_view>

namespace solve {

enum class TapRole {
    None,         // no progress follows from it
    Open,         // ObjectCall.Action: a close-up view opens, or the opened object acts
    Take,         // a pick-up taken
    Place,        // an item put on its spot
    PlaceInSet,   // an item put on one spot of a placement gimmick (the argument: which)
    UseOn,        // an item used on an animation gimmick
    UseToChange,  // an item used on an after-change gimmick
    Give,         // an item handed to a character
    Press,        // a key of a dial or sequence lock: one move to its answer
};

struct TapRule {
    std::string_view type;    // the registered component type
    std::string_view method;  // the operation bound
    TapRole role;
};

// nullptr for a type and operation the model does not know.
const TapRule* tapRule(std::string_view type, std::string_view method);

}  // namespace solve
