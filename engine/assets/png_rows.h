// The engine's one PNG reader (libpng): a picture's header, the whole picture, or its
// rows a band at a time, so that a picture can go to the graphics side without ever
// being whole in memory. All three read a file alike and refuse it alike: a damaged
// file (a wrong checksum, a chunk that is not one, picture data that does not end as
// it should) is refused whole, never drawn in part or without its transparency.
// Internal to the asset code: the rest of the engine decodes through image.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/sprite.h"

namespace engine {

// Pictures are refused beyond these. 8192 is the largest texture side phones commonly
// take; the byte budget (RGBA) is twice the demo's largest picture, its 4096x4096 atlas.
// They bound libpng's allocations too: no chunk it reads is taken beyond the budget.
constexpr int kMaxImageSide = 8192;
constexpr std::uint64_t kMaxImageBytes = std::uint64_t{128} << 20;

enum class RowReading {
    Done,         // every row handed over
    Failed,       // the file is broken (`error` says how) or the sink stopped
    Unsupported,  // not readable by rows (an interlaced picture): decode it whole instead
};

// Reads the chunks of PNG `bytes` up to its picture data and gives its size. The
// error names `source`.
bool readPngSize(std::span<const std::uint8_t> bytes, const std::string& source, int& width, int& height,
                 std::string& error);

// Decodes PNG `bytes` whole, interlaced or not, into `out` as RGBA8.
bool readPngWhole(std::span<const std::uint8_t> bytes, const std::string& source, int& width, int& height,
                  PixelBuffer& out, std::string& error);

// Reads the rows of PNG `bytes` as RGBA8 (palette, grey, 16-bit and transparency
// expanded as the whole decoding does) and hands them to `sink` in bands of at most
// `bandRows` rows. The picture must be `width` x `height`. A fault found after the
// last row (the picture data's checksum, a later chunk) fails the reading after the
// sink has had every row.
RowReading readPngRows(std::span<const std::uint8_t> bytes, const std::string& source, int width, int height,
                       int bandRows, const PixelRows& sink, std::string& error);

}  // namespace engine
