/*
 * Keeps count of the bytes held in pixel buffers, decodes textures on demand and answers which
 * pixels are fully opaque. Bytes reach a texture through ensurePixels, or pass through
 * streamPixels in bands without being stored. Giving them up, or finishing a streamed decode,
 * leaves an opacity mask that opaqueIn reads in their place, and Sprite::opaque remembers its own
 * answer on top of that. The const methods change mutable members and the counters are plain
 * globals, so calls belong on one thread.
 */
#include "engine/assets/sprite.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {
std::size_t liveBytes_ = 0;
std::size_t peakBytes_ = 0;
}  // namespace

bool PixelSource::decodeRows(int width, int height, const PixelRows& sink, std::string& error) const {
    PixelBuffer pixels;
    if (!decode(width, height, pixels, error)) return false;
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "the decoded picture is not " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return sink(0, height, pixels.data());
}

// Takes a signed change so that freeing can pass a negative one. With 400 bytes live, +600 gives
// live 1000 and peak 1000; then -400 gives live 600 and leaves the peak at 1000.
void PixelBuffer::counted(std::ptrdiff_t bytes) {
    liveBytes_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(liveBytes_) + bytes);
    peakBytes_ = std::max(peakBytes_, liveBytes_);
}

std::size_t PixelBuffer::liveBytes() { return liveBytes_; }
std::size_t PixelBuffer::peakBytes() { return peakBytes_; }
void PixelBuffer::resetPeak() { peakBytes_ = liveBytes_; }

void PixelBuffer::reset() {
    // Must run while size_ still holds the amount counted when the buffer was filled, or the live
    // total would drift.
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
    // The old bytes are freed when b leaves scope, so for a moment both buffers count towards the
    // peak.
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
    // Swapping last lets the range lie inside this same buffer: its bytes live until the copy is
    // done.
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
    // Reached only after the size check, so a failed decode leaves rgba untouched. A mask from an
    // earlier drop stays valid.
    rgba = std::move(pixels);
    return true;
}

bool Texture::opaqueAt(int x, int y) const { return opaqueIn(x, y, x + 1, y + 1); }

bool Texture::opaqueIn(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > width || y1 > height || x0 >= x1 || y0 >= y1) return false;
    // A complete mask spares a decode. If decoding fails, the empty mask below answers false for
    // every row.
    if (!hasPixels() && !opacity_.complete()) ensurePixels();
    if (hasPixels()) {
        const auto w = static_cast<std::size_t>(width);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (rgba[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4 + 3] != 255) return false;
        return true;
    }
    for (int y = y0; y < y1; ++y)
        if (!opacity_.opaqueSpan(y, x0, x1)) return false;
    return true;
}

void Texture::dropPixels() const {
    if (!hasPixels()) return;
    if (!opacity_.complete()) {  // else decoded again: the mask is known
        opacity_.start(width, height);
        opacity_.addRows(height, rgba.data());
    }
    rgba.clear();
}

bool Texture::streamPixels(const PixelRows& sink, std::string* error) const {
    if (hasPixels()) return sink(0, height, rgba.data());
    if (!pixelSource || sourceFailed_ || width <= 0 || height <= 0) return false;
    // The mask is made as the rows go by, unless an earlier decoding made it.
    OpacityMask mask;
    const bool masking = !opacity_.complete();
    if (masking) mask.start(width, height);
    int rowsSeen = 0;
    bool stopped = false;
    auto take = [&](int firstRow, int rows, const std::uint8_t* band) {
        // Bands must follow on without gaps: at height 100 with 64 rows seen, only firstRow 64
        // with 1 to 36 rows passes. A refusal here leaves stopped false, so it counts as the
        // source failing.
        if (firstRow != rowsSeen || rows <= 0 || rows > height - firstRow) return false;
        if (masking) mask.addRows(rows, band);
        rowsSeen += rows;
        if (sink(firstRow, rows, band)) return true;
        stopped = true;
        return false;
    };
    std::string why;
    const bool ok = pixelSource->decodeRows(width, height, take, why) && rowsSeen == height;
    if (!ok) {
        // A sink that stops does not condemn the source: a later call may decode again, and error
        // is not set.
        if (stopped) return false;
        sourceFailed_ = true;
        if (error) *error = why.empty() ? "cannot decode " + source : why;
        return false;
    }
    // Stored only when every row has arrived, so a partial mask never replaces opacity_.
    if (masking) opacity_ = std::move(mask);
    return true;
}

bool Sprite::opaque() const {
    if (opaque_ >= 0) return opaque_ == 1;
    // Set before the checks so that each early return below is remembered as "not opaque".
    opaque_ = 0;
    const Texture* t = texture_.get();
    if (!t || t->width <= 0 || t->height <= 0) return false;
    // The pixels the rectangle touches; a rectangle outside the texture shows nothing.
    const int x0 = std::clamp(static_cast<int>(std::floor(rect_.x)), 0, t->width);
    const int y0 = std::clamp(static_cast<int>(std::floor(rect_.y)), 0, t->height);
    // Partly covered pixels count: x 1.5 and width 3 give columns 1 up to, not including, 5.
    const int x1 = std::clamp(static_cast<int>(std::ceil(rect_.x + rect_.width)), 0, t->width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(rect_.y + rect_.height)), 0, t->height);
    if (!t->opaqueIn(x0, y0, x1, y1)) return false;
    opaque_ = 1;
    return true;
}

}  // namespace engine
