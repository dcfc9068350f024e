// Keyboard keys as the engine names them; the front end maps its key codes here.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Enter, Space, Backspace, Tab,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "A", "Num1", "Escape", "F5"; false for an unknown name.
bool keyFromName(std::string_view name, Key& out);
std::string_view keyName(Key key);

}  // namespace engine
