// Reading a PNG a band of rows at a time (libpng's progressive row reading), so that a
// picture can go to the graphics side without ever being whole in memory. Internal to
// the asset code: the rest of the engine decodes through image.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/sprite.h"

namespace engine {

enum class RowReading {
    Done,         // every row handed over
    Failed,       // the file is broken (`error` says how) or the sink stopped
    Unsupported,  // not readable by rows here (an interlaced picture, or no row reader in
                  // this build): decode it whole instead
};

// Reads the rows of PNG `bytes` as RGBA8 (palette, grey, 16-bit and transparency
// expanded as the whole-picture decoder does) and hands them to `sink` in bands of
// at most `bandRows` rows. The picture must be `width` x `height`.
RowReading readPngRows(std::span<const std::uint8_t> bytes, const std::string& source, int width, int height,
                       int bandRows, const PixelRows& sink, std::string& error);

}  // namespace engine
