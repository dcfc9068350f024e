/*
 * Goes through the hint sets in order and reports two things: a later set that repeats a name, and
 * a name for which the model's clearKey says no. The first set of a name stands for the whole
 * group, and notAKey words the second kind of finding by asking the model what the name is
 * instead.
 */
#include "tools/solve_check/hint_check.h"

#include <string>

namespace solve {

namespace {

// The first test that fits gives the message, so a name that is both an item and an object is
// explained as an item.
std::string notAKey(const GameModel& m, const std::string& name) {
    const int n = m.name(name);
    const std::string set = "hint set \"" + name + "\"";
    if (m.isItem(n)) {
        std::string used;
        for (int key : m.keysUsing(n)) used += (used.empty() ? "" : ", ") + ("\"" + m.nameOf(key) + "\"");
        return set + " is named after the item " + name +
               ": taking or spending an item records it in the item lists, never in the clear list, so the set stays current for "
               "good" +
               (used.empty() ? std::string() : "; where it is spent the clear list gets " + used);
    }
    if (const int meant = m.viewKeyOfTrigger(n); meant >= 0)
        return set + " is named after the trigger " + name + ", which the clear list never holds; the puzzle it opens records \"" +
               m.nameOf(meant) + "\"";
    const auto objects = m.objectsNamed(name);
    if (!objects.empty())
        return set + " is named after " + m.pathOf(objects.front()) +
               ", which holds no puzzle: no move records \"" + name + "\" in the clear list";
    return set + " names nothing in the game: no puzzle, item or object is called \"" + name + "\"";
}

}  // namespace

std::vector<Finding> checkHintSets(const GameModel& m) {
    std::vector<Finding> out;
    const auto& sets = m.hintTexts();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // With one name at 0, 2 and 5, index 0 reports the pairs 0-2 and 0-5, and 2 and 5 are
        // skipped here.
        bool earlier = false;
        for (std::size_t j = 0; j < i && !earlier; ++j) earlier = sets[j].name == sets[i].name;
        if (earlier) continue;
        for (std::size_t j = i + 1; j < sets.size(); ++j)
            if (sets[j].name == sets[i].name)
                out.push_back({"hint", "hint sets datas[" + std::to_string(i) + "] and datas[" + std::to_string(j) + "] are both named \"" +
                                           sets[i].name + "\": while it is current the window shows datas[" + std::to_string(i) +
                                           "]'s hints, and datas[" + std::to_string(j) + "]'s are never shown"});
        // Outside the pair loop, so a repeated name is tested once.
        if (!m.clearKey(m.name(sets[i].name))) out.push_back({"hint", notAKey(m, sets[i].name)});
    }
    return out;
}

}  // namespace solve
