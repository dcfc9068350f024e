/*
 * Averages screenshots down, rounds their colours, measures how far two pictures differ and lays
 * labelled thumbnails out on one sheet. Pictures are packed runs of four bytes per pixel, and
 * small helpers turn coordinates into byte offsets. compare and differenceImage take their
 * per-pixel measure from the same function, so with equal tolerance and spread the red pixels of
 * the image are the ones counted. A Font has to be loaded before it measures or draws anything;
 * contactSheet measures each label with it before drawing, to split or cut it to the thumbnail's
 * width.
 */
#include "tools/screen_refs/pictures.h"

#include <stb_image_resize.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace screen_refs {

namespace {

// Byte offset of the pixel's red channel: at width 10, pixel (3, 2) gives (2 * 10 + 3) * 4 = 92.
// The factors are widened before multiplying so that a large picture does not overflow int. There
// is no range check, so callers clip first.
std::size_t at(const Picture& p, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
}

Picture blank(int width, int height, std::uint32_t rgb) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = static_cast<std::uint8_t>(rgb >> 16);
        p.rgba[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        p.rgba[i + 2] = static_cast<std::uint8_t>(rgb);
        p.rgba[i + 3] = 255;
    }
    return p;
}

// Target pixels outside the picture are skipped one by one, so x0 and y0 may be negative or push
// the copy past an edge. Alpha is copied with the colour; nothing is blended.
void paste(Picture& into, const Picture& what, int x0, int y0) {
    for (int y = 0; y < what.height; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= into.height) continue;
        for (int x = 0; x < what.width; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= into.width) continue;
            std::copy_n(&what.rgba[at(what, x, y)], 4, &into.rgba[at(into, tx, ty)]);
        }
    }
}

Picture resize(const Picture& p, int width, int height) {
    Picture out;
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    stbir_resize_uint8(p.rgba.data(), p.width, p.height, 0, out.rgba.data(), out.width, out.height, 0, 4);
    return out;
}

const stbtt_fontinfo* fontInfo(const std::vector<unsigned char>& info) {
    return reinterpret_cast<const stbtt_fontinfo*>(info.data());
}

// The next code point of UTF-8 text; a bad byte reads as '?'.
int nextCodepoint(const std::string& s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && extra == 0) return '?';
    // The lead byte keeps its low 5, 4 or 3 bits for one, two or three following bytes. C3 A9
    // gives 0x03, then 3 * 64 + 0x29 = 233.
    int cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is left unread, so it starts the next character instead of being lost
        // with the broken one.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

Picture shrink(const Picture& picture, int factor) {
    if (factor <= 1 || picture.empty()) return picture;
    Picture out;
    // Rounded up so a partial block at the edge still gets a pixel: width 10 by factor 4 gives 3
    // columns, the last averaging 2 source columns.
    out.width = (picture.width + factor - 1) / factor;
    out.height = (picture.height + factor - 1) / factor;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int oy = 0; oy < out.height; ++oy) {
        for (int ox = 0; ox < out.width; ++ox) {
            int sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int y = oy * factor; y < std::min((oy + 1) * factor, picture.height); ++y) {
                for (int x = ox * factor; x < std::min((ox + 1) * factor, picture.width); ++x) {
                    const std::uint8_t* p = &picture.rgba[at(picture, x, y)];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++n;
                }
            }
            std::uint8_t* o = &out.rgba[at(out, ox, oy)];
            // n is at least 1 because the output has no block beyond the source. Adding n / 2
            // rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

Picture posterize(Picture picture, int levels) {
    // Fewer than 2 levels would make top 0 and divide by zero below.
    if (levels >= 256 || levels < 2) return picture;
    const int top = levels - 1;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            // The nearest level first, then that level spread back over 0 to 255, so black and
            // white stay exact. With 16 levels, 100 gives (1500 + 127) / 255 = 6 and then (1530 +
            // 7) / 15 = 102. Alpha is left alone.
            const int level = (picture.rgba[i + c] * top + 127) / 255;
            picture.rgba[i + c] = static_cast<std::uint8_t>((level * 255 + top / 2) / top);
        }
    }
    return picture;
}

namespace {
// The largest channel difference between the shot's pixel i and the reference's
// pixel at the same place, or the smallest such over the reference's pixels within
// `spread` of it.
int difference(const Picture& reference, const Picture& shot, std::size_t i, int spread) {
    auto at = [&](std::size_t s, std::size_t r) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(reference.rgba[r + c] - shot.rgba[s + c]));
        return worst;
    };
    int best = at(i, i);
    if (spread <= 0 || best == 0) return best;
    const int w = shot.width, h = shot.height;
    // Undoes the offset: at width 10, i = 92 is pixel 23, so x is 3 and y is 2. The shot's width
    // serves for both pictures, so the sizes must be equal, which both callers check first.
    const int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
    for (int dy = -spread; dy <= spread; ++dy)
        for (int dx = -spread; dx <= spread; ++dx) {
            const int rx = x + dx, ry = y + dy;
            // Without this, a step past the left or right edge would land on a neighbouring row.
            if (rx < 0 || ry < 0 || rx >= w || ry >= h) continue;
            best = std::min(best, at(i, (static_cast<std::size_t>(ry) * static_cast<std::size_t>(w) + static_cast<std::size_t>(rx)) * 4));
        }
    return best;
}
}  // namespace

Comparison compare(const Picture& reference, const Picture& shot, const CompareOptions& options) {
    Comparison result;
    const long long pixels = static_cast<long long>(shot.width) * shot.height;
    // Rounded down, so a small picture may be allowed none: 4000 pixels at 0.0002 is 0.8 and gives
    // 0, 12000 gives 2.
    result.allowed = static_cast<long long>(std::floor(static_cast<double>(pixels) * options.allowedFraction));
    if (reference.width != shot.width || reference.height != shot.height) {
        result.sameSize = false;
        result.differing = pixels;
        result.largest = 255;
        return result;
    }
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4) {
        const int worst = difference(reference, shot, i, options.spread);
        result.largest = std::max(result.largest, worst);
        if (worst > options.tolerance) ++result.differing;
    }
    return result;
}

Picture differenceImage(const Picture& reference, const Picture& shot, int tolerance, int spread) {
    if (reference.width != shot.width || reference.height != shot.height) return blank(shot.width, shot.height, 0xFF0000);
    Picture out = blank(shot.width, shot.height, 0);
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4) {
        const int worst = difference(reference, shot, i, spread);
        if (worst > tolerance) {
            out.rgba[i] = 255, out.rgba[i + 1] = 0, out.rgba[i + 2] = 0;
        } else if (worst > 0) {
            out.rgba[i] = 255, out.rgba[i + 1] = 220, out.rgba[i + 2] = 0;
        } else {
            int grey = (reference.rgba[i] * 3 + reference.rgba[i + 1] * 6 + reference.rgba[i + 2]) / 10;
            auto g = static_cast<std::uint8_t>(40 + grey / 3);
            out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = g;
        }
    }
    return out;
}

bool Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + path;
        return false;
    }
    // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must stay in
    // place and unchanged while info_ is in use.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    info_.assign(sizeof(stbtt_fontinfo), 0);
    auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info, data_.data(), offset)) {
        error = path + " is not a TrueType font";
        // Emptying info_ makes width and draw treat the font as not loaded. A font loaded earlier
        // is gone too, whereas a file that does not open leaves it usable.
        data_.clear();
        info_.clear();
        return false;
    }
    return true;
}

// Sums the advances without kerning, just as draw moves its pen, so the two agree. Without a
// loaded font the width is 0, and contactSheet then sees every label as fitting.
int Font::width(const std::string& text, float pixels) const {
    if (info_.empty()) return 0;
    const stbtt_fontinfo* info = fontInfo(info_);
    float scale = stbtt_ScaleForPixelHeight(info, pixels);
    float x = 0;
    for (std::size_t i = 0; i < text.size();) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, nextCodepoint(text, i), &advance, &bearing);
        x += static_cast<float>(advance) * scale;
    }
    return static_cast<int>(std::ceil(x));
}

void Font::draw(Picture& into, const std::string& text, int x, int y, float pixels, std::uint32_t rgb) const {
    if (info_.empty()) return;
    const stbtt_fontinfo* info = fontInfo(info_);
    float scale = stbtt_ScaleForPixelHeight(info, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    // stb places glyphs relative to the baseline, so the scaled ascent is added to turn the
    // caller's top edge into it.
    const int baseline = y + static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
    const int colour[3] = {static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                           static_cast<int>(rgb & 0xFF)};
    float pen = static_cast<float>(x);
    for (std::size_t i = 0; i < text.size();) {
        int cp = nextCodepoint(text, i);
        int w = 0, h = 0, ox = 0, oy = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(info, 0, scale, cp, &w, &h, &ox, &oy);
        int gx = static_cast<int>(std::lround(pen)) + ox, gy = baseline + oy;
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                int tx = gx + col, ty = gy + row;
                if (tx < 0 || ty < 0 || tx >= into.width || ty >= into.height) continue;
                int a = glyph[row * w + col];
                std::uint8_t* p = &into.rgba[at(into, tx, ty)];
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((colour[c] * a + p[c] * (255 - a)) / 255);
            }
        }
        stbtt_FreeBitmap(glyph, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &bearing);
        pen += static_cast<float>(advance) * scale;
    }
}

Picture contactSheet(const std::vector<SheetEntry>& entries, const SheetOptions& options, const Font& font) {
    constexpr int kGap = 8;
    constexpr float kLabelPixels = 11.0f;
    constexpr int kLabelLine = 13;
    constexpr int kLabelHeight = 2 * kLabelLine + 2;
    constexpr float kTitlePixels = 20.0f;
    const int titleHeight = options.title.empty() ? 0 : 32;
    // At least 1, since columns is a divisor below and both an empty list and an option of 0 would
    // make it 0.
    const int columns = std::max(1, std::min(options.columns, static_cast<int>(entries.size())));
    const int thumbW = std::max(options.thumbWidth, 8);
    int thumbH = 1;
    // The tallest thumbnail sets the height for all cells. Heights keep the aspect ratio, rounded
    // to nearest: 390 x 844 at width 108 gives (91152 + 195) / 390 = 234.
    for (const SheetEntry& e : entries)
        if (!e.picture.empty()) thumbH = std::max(thumbH, (e.picture.height * thumbW + e.picture.width / 2) / e.picture.width);
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    const int cellW = thumbW + kGap, cellH = thumbH + kLabelHeight + kGap;
    Picture sheet = blank(kGap + columns * cellW, titleHeight + kGap + std::max(rows, 1) * cellH, 0x2A211C);
    if (titleHeight > 0) font.draw(sheet, options.title, kGap, 6, kTitlePixels, 0xF3E6CF);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int x = kGap + static_cast<int>(i % static_cast<std::size_t>(columns)) * cellW;
        const int y = titleHeight + kGap + static_cast<int>(i / static_cast<std::size_t>(columns)) * cellH;
        const SheetEntry& e = entries[i];
        if (!e.picture.empty()) {
            int h = (e.picture.height * thumbW + e.picture.width / 2) / e.picture.width;
            paste(sheet, resize(e.picture, thumbW, h), x, y);
        }
        // A label too wide for its cell goes on two lines, split at a '-'; what still
        // does not fit loses its start, since the end names the screen.
        std::string first = e.label, second;
        if (font.width(first, kLabelPixels) > thumbW) {
            // Tries the '-' signs from the right until the part up to and including one fits,
            // which puts as much as possible on the first line. A '-' at position 0 gives no
            // split, and cut > 0 also keeps cut - 1 from wrapping.
            std::size_t cut = first.rfind('-');
            while (cut != std::string::npos && cut > 0 && font.width(first.substr(0, cut + 1), kLabelPixels) > thumbW)
                cut = first.rfind('-', cut - 1);
            if (cut != std::string::npos && cut > 0) {
                second = first.substr(cut + 1);
                first.resize(cut + 1);
            }
        }
        // Each line is shortened on its own, down to 4 bytes at the least. The dots replace two
        // kept characters: "Bathroom" cut to "hroom" reads "..oom".
        for (std::string* line : {&first, &second}) {
            bool cut = false;
            while (line->size() > 4 && font.width(*line, kLabelPixels) > thumbW) line->erase(0, 1), cut = true;
            if (cut) line->replace(0, 2, "..");
        }
        font.draw(sheet, first, x, y + thumbH + 2, kLabelPixels, 0xF3E6CF);
        if (!second.empty()) font.draw(sheet, second, x, y + thumbH + 2 + kLabelLine, kLabelPixels, 0xF3E6CF);
    }
    return sheet;
}

}  // namespace screen_refs
