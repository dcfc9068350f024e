/*
 * Converts between keys and their names through one table, indexed by the enum's value, so a key
 * added to Key needs its name at the same place in the table.
 */
#include "engine/input/key.h"

#include <array>

namespace engine {

namespace {
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Escape", "Enter", "Space", "Backspace", "Tab",
    "Left", "Right", "Up", "Down",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// clang-format on
}  // namespace

bool keyFromName(std::string_view name, Key& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            // Matching is exact, including case; out is left untouched when no name fits.
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

std::string_view keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    // Key::Count and values beyond the table give "?".
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

}  // namespace engine
