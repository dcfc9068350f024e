/*
 * A setter that receives a new value stores it, raises the label's revision and marks the scene
 * changed; one given the value already held does nothing, so a cached rendering stays valid.
 * Alignment names convert in both directions through one table, matched exactly.
 */
#include "engine/ui/text.h"

#include <array>
#include <utility>

#include "engine/core/scene.h"

namespace engine {

namespace {
constexpr std::array<std::pair<const char*, TextAlignment>, 9> kAlignments{{
    {"UpperLeft", TextAlignment::UpperLeft},
    {"UpperCenter", TextAlignment::UpperCenter},
    {"UpperRight", TextAlignment::UpperRight},
    {"MiddleLeft", TextAlignment::MiddleLeft},
    {"MiddleCenter", TextAlignment::MiddleCenter},
    {"MiddleRight", TextAlignment::MiddleRight},
    {"LowerLeft", TextAlignment::LowerLeft},
    {"LowerCenter", TextAlignment::LowerCenter},
    {"LowerRight", TextAlignment::LowerRight},
}};
}  // namespace

bool textAlignmentFromName(const std::string& name, TextAlignment& out) {
    for (auto& [n, a] : kAlignments)
        if (name == n) {
            out = a;
            return true;
        }
    return false;
}

const char* textAlignmentName(TextAlignment a) {
    for (auto& [n, v] : kAlignments)
        if (v == a) return n;
    return "UpperLeft";
}

void Text::bump() {
    ++revision_;
    scene().markChanged();
}

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    bump();
}

void Text::setFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    bump();
}

void Text::setAlignment(TextAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    bump();
}

// A colour change counts when it is noticed here, not when it is made: two changes between reads
// add one, and a change undone before the next read adds none.
std::uint64_t Text::revision() const {
    if (!(color() == seenColor_)) {
        seenColor_ = color();
        ++colorBumps_;
    }
    return revision_ + colorBumps_;
}

}  // namespace engine
