// A text label. Layout and glyphs are the front end's; the engine keeps what to
// show and a revision that changes whenever the text, its size or its colour do, so
// the front end can keep a rendered label until then.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Names as scene files write them ("MiddleCenter"); false for an unknown name.
bool textAlignmentFromName(const std::string& name, TextAlignment& out);
const char* textAlignmentName(TextAlignment a);

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a);
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    std::uint64_t revision() const;

private:
    void bump();

    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool raycastTarget_ = false;
    std::uint64_t revision_ = 1;
    // Colour goes through the Graphic base (animations fade labels), so it is
    // compared here when the revision is read.
    mutable Color seenColor_{};
    mutable std::uint64_t colorBumps_ = 0;
};

}  // namespace engine
