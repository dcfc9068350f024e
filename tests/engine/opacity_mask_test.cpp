// The opacity kept of a picture whose pixels are given up: every span of every row
// answers as the pixels do, whichever way a row is stored, and large plain areas cost
// a few bytes a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/opacity_mask.h"

using namespace engine;

namespace {

TEST(OpacityMask, EverySpanAnswersAsThePixelsDo) {
    // 40 pixels a row (more than two 16-bit words); each row a pattern, given as its
    // opaque pixels: '#' opaque, '.' clear, '+' partly transparent.
    const std::vector<std::string> rows = {
        "########################################",  // all opaque
        "........................................",  // all clear
        "#.......................................",  // only the first
        ".......................................#",  // only the last
        "...............##.......................",  // across a word's end
        "################++++++++################",  // a soft hole
        "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.",  // dithered: a bit a pixel
        "##.##.##.##.##.##.##.##.##.##.##.##.##.#",  // dithered
        "....########....########....########....",
    };
    const int width = 40;
    std::vector<std::uint8_t> rgba;
    for (const std::string& row : rows)
        for (char c : row)
            rgba.insert(rgba.end(), {9, 9, 9, static_cast<std::uint8_t>(c == '#' ? 255 : c == '+' ? 200 : 0)});
    // Added in bands of two rows and one, as rows arrive from a decoder.
    OpacityMask mask;
    mask.start(width, static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size();) {
        const int n = y + 2 <= rows.size() ? 2 : 1;
        EXPECT_FALSE(mask.complete());
        mask.addRows(n, rgba.data() + y * width * 4);
        y += static_cast<std::size_t>(n);
    }
    ASSERT_TRUE(mask.complete());
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x0 = 0; x0 <= width; ++x0)
            for (int x1 = x0; x1 <= width; ++x1) {
                bool all = x1 > x0;
                const std::string& row = rows[static_cast<std::size_t>(y)];
                for (int x = x0; x < x1; ++x) all = all && row[static_cast<std::size_t>(x)] == '#';
                ASSERT_EQ(mask.opaqueSpan(y, x0, x1), all) << "row " << y << " [" << x0 << ", " << x1 << ")";
            }
    EXPECT_FALSE(mask.opaqueSpan(0, 0, width + 1)) << "past the row's end";
    EXPECT_FALSE(mask.opaqueSpan(static_cast<int>(rows.size()), 0, 1)) << "past the last row";
    EXPECT_FALSE(mask.opaqueAt(-1, 0));
}

TEST(OpacityMask, PlainAreasCostAFewBytesARow) {
    // A 1024 x 512 picture, opaque but for a clear band: a bit a pixel would be 64 KiB.
    const int width = 1024, height = 512;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 100; x < 300; ++x) rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 0;
    OpacityMask mask;
    mask.start(width, height);
    mask.addRows(height, rgba.data());
    EXPECT_LE(mask.bytes(), static_cast<std::size_t>(height) * 16);
    EXPECT_TRUE(mask.opaqueSpan(200, 300, 1024));
    EXPECT_FALSE(mask.opaqueSpan(200, 299, 1024));
}

}  // namespace
