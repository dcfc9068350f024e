#include "engine/assets/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::size_t liveBytes_ = 0;
std::size_t peakBytes_ = 0;
}  // namespace

void PixelBuffer::counted(std::ptrdiff_t bytes) {
    liveBytes_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(liveBytes_) + bytes);
    peakBytes_ = std::max(peakBytes_, liveBytes_);
}

std::size_t PixelBuffer::liveBytes() { return liveBytes_; }
std::size_t PixelBuffer::peakBytes() { return peakBytes_; }

void PixelBuffer::reset() {
    if (data_) counted(-static_cast<std::ptrdiff_t>(size_));
    if (data_) {
        if (free_)
            free_(data_);
        else
            delete[] data_;
    }
    data_ = nullptr;
    size_ = 0;
    free_ = nullptr;
}

void PixelBuffer::assign(std::size_t n, std::uint8_t value) {
    PixelBuffer b;
    if (n > 0) {
        b.data_ = new std::uint8_t[n];
        b.size_ = n;
        counted(static_cast<std::ptrdiff_t>(n));
        std::fill(b.data_, b.data_ + n, value);
    }
    swap(b);
}

void PixelBuffer::assign(const std::uint8_t* first, const std::uint8_t* last) {
    PixelBuffer b;
    const auto n = static_cast<std::size_t>(last - first);
    if (n > 0) {
        b.data_ = new std::uint8_t[n];
        b.size_ = n;
        counted(static_cast<std::ptrdiff_t>(n));
        std::copy(first, last, b.data_);
    }
    swap(b);
}

bool Texture::ensurePixels(std::string* error) const {
    if (hasPixels()) return true;
    if (!pixelSource || sourceFailed_ || width <= 0 || height <= 0) return false;
    PixelBuffer pixels;
    std::string why;
    if (!pixelSource->decode(width, height, pixels, why) ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        sourceFailed_ = true;
        if (error) *error = why.empty() ? "cannot decode " + source : why;
        return false;
    }
    rgba = std::move(pixels);
    return true;
}

bool Texture::opaqueAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    if (!hasPixels() && opaqueMask_.empty()) ensurePixels();
    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (hasPixels()) return rgba[i * 4 + 3] == 255;
    if (opaqueMask_.size() * 64 < i + 1) return false;
    return (opaqueMask_[i / 64] >> (i % 64)) & 1u;
}

void Texture::dropPixels() const {
    if (!hasPixels()) return;
    if (!opaqueMask_.empty()) {  // decoded again: the mask is known
        rgba.clear();
        return;
    }
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint64_t> mask((n + 63) / 64, 0);
    // A word of 64 pixels at a time, without a branch a pixel: this runs over every
    // picture as it is first drawn.
    const std::uint8_t* alpha = rgba.data() + 3;
    for (std::size_t w = 0; w < mask.size(); ++w) {
        const std::size_t first = w * 64, count = std::min<std::size_t>(64, n - first);
        std::uint64_t bits = 0;
        for (std::size_t b = 0; b < count; ++b)
            bits |= static_cast<std::uint64_t>(alpha[(first + b) * 4] == 255) << b;
        mask[w] = bits;
    }
    opaqueMask_ = std::move(mask);
    rgba.clear();
}

bool Sprite::opaque() const {
    if (opaque_ >= 0) return opaque_ == 1;
    opaque_ = 0;
    const Texture* t = texture_.get();
    if (!t || t->width <= 0 || t->height <= 0) return false;
    // The pixels the rectangle touches; a rectangle outside the texture shows nothing.
    const int x0 = std::clamp(static_cast<int>(std::floor(rect_.x)), 0, t->width);
    const int y0 = std::clamp(static_cast<int>(std::floor(rect_.y)), 0, t->height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(rect_.x + rect_.width)), 0, t->width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(rect_.y + rect_.height)), 0, t->height);
    if (x1 <= x0 || y1 <= y0) return false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!t->opaqueAt(x, y)) return false;
    opaque_ = 1;
    return true;
}

}  // namespace engine
