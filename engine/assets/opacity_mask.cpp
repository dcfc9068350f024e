#include "engine/assets/opacity_mask.h"

#include <algorithm>

namespace engine {

void OpacityMask::start(int width, int height) {
    clear();
    if (width <= 0 || height <= 0 || width >= kBits) return;
    width_ = width;
    height_ = height;
    rowAt_.reserve(static_cast<std::size_t>(height));
}

void OpacityMask::addRows(int rows, const std::uint8_t* rgba) {
    const std::size_t words = (static_cast<std::size_t>(width_) + 15) / 16;
    for (int r = 0; r < rows && rowsAdded_ < height_; ++r, ++rowsAdded_) {
        const std::uint8_t* alpha = rgba + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) * 4 + 3;
        changes_.clear();
        bool opaque = false;
        for (int x = 0; x < width_;) {
            // Runs of pixels, eight at a time, that stay fully opaque or fully clear;
            // this runs over every row of every picture as it is first drawn.
            const std::uint8_t* a = alpha + static_cast<std::size_t>(x) * 4;
            if (opaque)
                for (; x + 8 <= width_ && (a[0] & a[4] & a[8] & a[12] & a[16] & a[20] & a[24] & a[28]) == 255; a += 32)
                    x += 8;
            else
                for (; x + 8 <= width_ && (a[0] | a[4] | a[8] | a[12] | a[16] | a[20] | a[24] | a[28]) == 0; a += 32)
                    x += 8;
            const int end = std::min(width_, x + 8);
            for (; x < end; ++x) {
                const bool o = alpha[static_cast<std::size_t>(x) * 4] == 255;
                if (o != opaque) changes_.push_back(static_cast<std::uint16_t>(x));
                opaque = o;
            }
        }
        rowAt_.push_back(static_cast<std::uint32_t>(data_.size()));
        if (changes_.size() <= words) {
            data_.push_back(static_cast<std::uint16_t>(changes_.size()));
            data_.insert(data_.end(), changes_.begin(), changes_.end());
        } else {
            // Opacity that changes often (a soft or dithered edge): a bit a pixel.
            data_.push_back(kBits);
            const std::size_t first = data_.size();
            data_.resize(first + words, 0);
            for (int x = 0; x < width_; ++x)
                if (alpha[static_cast<std::size_t>(x) * 4] == 255)
                    data_[first + static_cast<std::size_t>(x) / 16] |= static_cast<std::uint16_t>(1u << (x % 16));
        }
    }
    if (complete()) {
        data_.shrink_to_fit();
        std::vector<std::uint16_t>().swap(changes_);
    }
}

bool OpacityMask::opaqueSpan(int y, int x0, int x1) const {
    if (y < 0 || y >= rowsAdded_ || x0 < 0 || x1 > width_ || x0 >= x1) return false;
    const std::uint16_t* row = data_.data() + rowAt_[static_cast<std::size_t>(y)];
    if (row[0] == kBits) {
        const std::uint16_t* bits = row + 1;
        for (int x = x0; x < x1; ++x)
            if (!((bits[x / 16] >> (x % 16)) & 1u)) return false;
        return true;
    }
    // Opaque at x0 after an odd number of changes at or before it, and no change
    // before x1.
    const std::uint16_t* first = row + 1;
    const std::uint16_t* last = first + row[0];
    const std::uint16_t* next = std::upper_bound(first, last, static_cast<std::uint16_t>(x0));
    return (next - first) % 2 == 1 && (next == last || *next >= x1);
}

}  // namespace engine
