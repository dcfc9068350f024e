// The reference screenshots' picture work: what the comparison lets through and what
// it catches, the comparison copy's shrinking and posterizing, and the difference
// image marking the pixels that count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/screen_refs/pictures.h"

using screen_refs::Picture;

namespace {

Picture plain(int w, int h, std::uint8_t v) {
    Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, v);
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

void setGrey(Picture& p, int x, int y, std::uint8_t v) {
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = v;
}

std::uint8_t grey(const Picture& p, int x, int y) {
    return p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
}

}  // namespace

TEST(ScreenRefsTest, ComparisonCountsOnlyPixelsBeyondTheTolerance) {
    // 100 x 100 pixels of grey 100, tolerance 16, 0.1 % (10 pixels) allowed.
    struct Case {
        const char* what;
        int changed;          // pixels changed, from the top-left along the first rows
        std::uint8_t value;   // their new grey
        bool matches;
        long long differing;
    };
    const Case cases[] = {
        {"identical", 0, 100, true, 0},
        {"every pixel a little off (anti-aliasing)", 10000, 116, true, 0},
        {"a few pixels far off, within the allowance", 10, 0, true, 10},
        {"one pixel more than allowed", 11, 0, false, 11},
        {"a moved element: a block far off", 400, 230, false, 400},
        {"just beyond the tolerance", 10000, 117, false, 10000},
    };
    screen_refs::CompareOptions options;
    options.tolerance = 16;
    options.allowedFraction = 0.001;
    const Picture reference = plain(100, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture shot = reference;
        for (int i = 0; i < c.changed; ++i) setGrey(shot, i % 100, i / 100, c.value);
        const screen_refs::Comparison r = screen_refs::compare(reference, shot, options);
        EXPECT_EQ(r.matches(), c.matches);
        EXPECT_EQ(r.differing, c.differing);
        EXPECT_EQ(r.allowed, 10);
    }
    const screen_refs::Comparison other = screen_refs::compare(reference, plain(100, 99, 100), options);
    EXPECT_FALSE(other.sameSize);
    EXPECT_FALSE(other.matches()) << "a screen of another size never matches";
}

// The web page's renderer filters scaled pictures differently: an edge may land one
// pixel over. The spread lets that through and still catches what is not there.
TEST(ScreenRefsTest, SpreadForgivesAnEdgeMovedByAPixelButNotAMissingPicture) {
    Picture reference = plain(40, 40, 100);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) setGrey(reference, x, y, 220);  // a light square
    Picture moved = plain(40, 40, 100);
    for (int y = 11; y < 31; ++y)
        for (int x = 11; x < 31; ++x) setGrey(moved, x, y, 220);  // one pixel down and right
    Picture moved2 = plain(40, 40, 100);
    for (int y = 12; y < 32; ++y)
        for (int x = 12; x < 32; ++x) setGrey(moved2, x, y, 220);  // two pixels
    const Picture missing = plain(40, 40, 100);
    screen_refs::CompareOptions options;
    options.tolerance = 16;
    options.allowedFraction = 0.0;
    EXPECT_EQ(screen_refs::compare(reference, moved, options).differing, 78) << "the edges left and reached, without spread";
    options.spread = 1;
    EXPECT_TRUE(screen_refs::compare(reference, moved, options).matches());
    EXPECT_FALSE(screen_refs::compare(reference, moved2, options).matches());
    const screen_refs::Comparison gone = screen_refs::compare(reference, missing, options);
    EXPECT_EQ(gone.differing, 18 * 18) << "all of the square but its outermost ring";
    const Picture diff = screen_refs::differenceImage(reference, moved, options.tolerance, options.spread);
    for (std::size_t i = 0; i < diff.rgba.size(); i += 4) ASSERT_FALSE(diff.rgba[i] == 255 && diff.rgba[i + 1] == 0);
}

TEST(ScreenRefsTest, ComparisonCopyAveragesBlocksAndKeepsEdges) {
    Picture p = plain(5, 3, 0);
    setGrey(p, 0, 0, 200);
    setGrey(p, 1, 1, 100);
    setGrey(p, 4, 2, 90);  // the lone last column and row
    const Picture small = screen_refs::shrink(p, 2);
    ASSERT_EQ(small.width, 3);
    ASSERT_EQ(small.height, 2);
    EXPECT_EQ(grey(small, 0, 0), 75);  // (200 + 100) / 4
    EXPECT_EQ(grey(small, 2, 1), 90) << "the corner averages the one pixel it covers";
    EXPECT_EQ(grey(small, 1, 0), 0);

    // Posterized, black and white stay and nothing moves more than half a step.
    Picture ramp = plain(256, 1, 0);
    for (int v = 0; v < 256; ++v) setGrey(ramp, v, 0, static_cast<std::uint8_t>(v));
    const Picture steps = screen_refs::posterize(ramp, 32);
    EXPECT_EQ(grey(steps, 0, 0), 0);
    EXPECT_EQ(grey(steps, 255, 0), 255);
    for (int v = 0; v < 256; ++v) EXPECT_LE(std::abs(grey(steps, v, 0) - v), 5) << v;
}

TEST(ScreenRefsTest, DifferenceImageMarksWhatCounts) {
    const Picture reference = plain(4, 1, 100);
    Picture shot = reference;
    setGrey(shot, 1, 0, 105);  // within the tolerance
    setGrey(shot, 2, 0, 200);  // beyond it
    const Picture d = screen_refs::differenceImage(reference, shot, 16);
    auto rgb = [&](int x) {
        const std::uint8_t* p = &d.rgba[static_cast<std::size_t>(x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(2), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(1), (std::vector<int>{255, 220, 0}));
    EXPECT_EQ(rgb(0)[0], rgb(0)[1]) << "unchanged pixels are grey";
    EXPECT_LT(rgb(0)[0], 100) << "and dimmed";
}
