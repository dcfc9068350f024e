// Line setting for the labels: UTF-8 text is broken into lines no wider than a box,
// at the places the Unicode line-breaking algorithm allows (libunibreak, tailored for
// Japanese: see lineBreaks), so no line starts with a closing bracket, a stop or a
// small kana and none ends with an opening bracket. U+2060 WORD JOINER between two
// characters keeps them on one line; it takes no room and is not drawn. A run wider
// than the box is cut where the same rules still hold, if anywhere. A paragraph whose
// last line would be a short remnant gets its last two lines balanced instead.
//
// The widths come from a measuring callback (UTF-8 text to pixels), so the engine
// core stays free of fonts; the front end measures with its font, the tests with a
// fixed-width fake. The box metrics (inner margins, line pitch) are here too, so that
// what the front end draws and what the content check measures agree.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using MeasureText = std::function<float(std::string_view utf8)>;

struct SetLine {
    std::string text;   // what to draw: no trailing spaces, no line breaks, no joiners
    float width = 0;    // as measured
    bool forced = false;  // broken where the rules do not allow (a run wider than the box)
    bool startsParagraph = false;  // first line of the text or after a line break in it
};

struct LineSet {
    std::vector<SetLine> lines;
    std::size_t invalidBytes = 0;  // bytes of invalid UTF-8, each drawn as U+FFFD
    bool overflow = false;         // a line is wider than the box (a character wider than it)
    bool forced() const;
};

// Breaks `utf8` into lines at most `width` wide. Empty text gives no lines; a line
// break in the text ends a line.
LineSet setLines(std::string_view utf8, float width, const MeasureText& measure);

// The break opportunities the line setting starts from, one for each code point of
// `text`: whether a line must, may or may not end after it (after the last it may or must). They
// are the Unicode line-breaking algorithm's, tailored for Japanese: strict (small kana
// and ー never start a line, unless after U+0020), characters of ambiguous width as
// ideographs, ―― never split, ～ a non-starter like 〜, “ ‘ opening and ” ’ closing. A
// value that is no Unicode scalar value counts as U+FFFD.
enum class BreakAfter : unsigned char { Must, Allow, Never };
std::vector<BreakAfter> lineBreaks(std::u32string_view text);

// Whether the lines break against the Japanese rules: a line (after the first of its
// paragraph) starting with a closing bracket, a stop, a small kana, a long-vowel
// mark, an iteration mark or a wave dash, a line ending with an opening bracket, or
// 「……」 or 「――」 split between two lines. Returns the offending line's index or -1.
int ruleBreakingLine(const LineSet& set);

// Appends one code point to `out` as UTF-8.
void appendUtf8(char32_t cp, std::string& out);

// The box metrics of a label, in pixels.
struct TextMetrics {
    static constexpr float kInsetFraction = 0.04f;  // inner margin, of the box's side, on each side
    static constexpr float kLineSpacing = 1.5f;     // line pitch, of the font's pixel size
    // The margins between the box's edges and its text.
    static float insetX(float boxWidth) { return boxWidth * kInsetFraction; }
    static float insetY(float boxHeight) { return boxHeight * kInsetFraction; }
    // The distance between the tops of two lines: the font's own line skip or the
    // Japanese leading, whichever is larger.
    static float linePitch(float pixelSize, float fontLineSkip);
    // The height of `lines` lines whose glyph boxes are `fontHeight` high.
    static float blockHeight(std::size_t lines, float pitch, float fontHeight);
};

}  // namespace engine
