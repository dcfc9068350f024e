// The picture work behind the reference screenshots: shrinking a screenshot to its
// comparison copy, comparing it with the committed reference within a per-channel
// tolerance and an allowance of differing pixels (font anti-aliasing may differ by a
// few pixels from one machine to the next), the difference image shown on a
// mismatch, and the labelled contact sheet of all screens of one shape. Pictures are
// RGBA8, rows top to bottom; files go through the engine's PNG reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screen_refs {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Every `factor` x `factor` block averaged into one pixel; the last row and column
// average the pixels they have. A factor of 1 or less returns the picture unchanged.
Picture shrink(const Picture& picture, int factor);

// Each colour channel rounded to one of `levels` evenly spaced values (256: unchanged).
// Fewer levels keep the PNG files small; the comparison's tolerance is larger than the
// step, so the rounding alone never makes a mismatch.
Picture posterize(Picture picture, int levels);
// What is compared and committed: shrunk by `factor`, then posterized.
inline Picture comparisonCopy(const Picture& shot, int factor, int levels) {
    return posterize(shrink(shot, factor), levels);
}

struct CompareOptions {
    int tolerance = 16;             // a channel may differ this much without counting
    double allowedFraction = 0.0002;  // of the pixels, that may differ beyond it
    // A pixel also matches a reference pixel this many pixels away (each way): another
    // renderer's filtering moves the edges of scaled pictures by a fraction of a pixel,
    // which the shrunk copies turn into a shift of up to one pixel. 0: the same pixel only.
    int spread = 0;
};

struct Comparison {
    bool sameSize = true;
    long long differing = 0;  // pixels with a channel beyond the tolerance
    long long allowed = 0;    // how many of those are accepted
    int largest = 0;          // the largest channel difference anywhere
    bool matches() const { return sameSize && differing <= allowed; }
};

Comparison compare(const Picture& reference, const Picture& shot, const CompareOptions& options);

// The reference dimmed to grey, with the pixels beyond the tolerance in red and the
// smaller differences in yellow; the size of the shot when the sizes differ (then
// every pixel counts as differing).
Picture differenceImage(const Picture& reference, const Picture& shot, int tolerance, int spread = 0);

// Draws text with a TrueType font (the labels of the contact sheet).
class Font {
public:
    // False with `error` when the file cannot be read or is not a font.
    bool load(const std::string& path, std::string& error);
    // Draws `text` (UTF-8) with its top-left corner at (x, y), `pixels` high, clipped
    // to the picture.
    void draw(Picture& into, const std::string& text, int x, int y, float pixels, std::uint32_t rgb) const;
    // The width `text` takes at that height.
    int width(const std::string& text, float pixels) const;

private:
    std::vector<unsigned char> data_;
    std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque here
};

struct SheetEntry {
    std::string label;
    Picture picture;
};

struct SheetOptions {
    int thumbWidth = 108;  // each screen shrunk to this width
    int columns = 10;
    std::string title;
};

// All entries in rows of thumbnails, in the given order, each with its label under it.
Picture contactSheet(const std::vector<SheetEntry>& entries, const SheetOptions& options, const Font& font);

}  // namespace screen_refs
