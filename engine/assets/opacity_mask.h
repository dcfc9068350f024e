// Which pixels of a picture are fully opaque, kept once its pixels are given up: all
// the engine asks of a picture the front end draws (what hides what, for the record of
// the player's view). Row by row, each row as the places where opacity changes, or as
// one bit a pixel where that is smaller: a picture of large opaque or clear areas (a
// room, an atlas of cut-out shapes) costs a few bytes a row instead of a bit a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class OpacityMask {
public:
    // Starts a mask of width x height (at most 65534 pixels wide), its rows to be
    // added top to bottom.
    void start(int width, int height);
    // Adds the next `rows` rows of RGBA pixels.
    void addRows(int rows, const std::uint8_t* rgba);
    // Whether every row has been added (an empty mask is not complete).
    bool complete() const { return width_ > 0 && rowsAdded_ == height_ && height_ > 0; }
    void clear() { *this = OpacityMask(); }

    // Whether pixels [x0, x1) of row y are all fully opaque; false for an empty span,
    // outside the picture or before the row is added.
    bool opaqueSpan(int y, int x0, int x1) const;
    bool opaqueAt(int x, int y) const { return opaqueSpan(y, x, x + 1); }

    std::size_t bytes() const {
        return data_.capacity() * sizeof(std::uint16_t) + rowAt_.capacity() * sizeof(std::uint32_t);
    }

private:
    // A row in data_: the number of changes then their places (opacity starts clear
    // at x = 0 and changes at each place), or kBits then one bit a pixel in 16-bit words.
    static constexpr std::uint16_t kBits = 0xffff;

    int width_ = 0;
    int height_ = 0;
    int rowsAdded_ = 0;
    std::vector<std::uint32_t> rowAt_;  // where each row starts in data_
    std::vector<std::uint16_t> data_;
    std::vector<std::uint16_t> changes_;  // one row's, while adding
};

}  // namespace engine
