/*
 * Judges a notice's expiry from the clock on each read, so no timer clears it.
 */
#include "engine/core/notice.h"

namespace engine {

void Notices::show(std::string text) {
    text_ = std::move(text);
    shownAt_ = clock_.now();
    ++shown_;
}

std::optional<std::string> Notices::current() const {
    if (const std::string* text = up()) return *text;
    return std::nullopt;
}

const std::string* Notices::up() const {
    // Without the count check, the initial empty text would read as up while the clock is below
    // 5000 ms.
    if (shown_ == 0 || clock_.now() - shownAt_ >= kShownFor) return nullptr;
    return &text_;
}

}  // namespace engine
