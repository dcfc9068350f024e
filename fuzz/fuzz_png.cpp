// PNG decoding, the reader of every picture and atlas image: any bytes give a texture
// or an error text, from the whole-picture decoding (decodePng) and from the reading by
// rows the renderer's uploads use, both libpng's. They agree: a file one refuses the
// other refuses, and where both read a picture they give the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/image.h"
#include "engine/assets/png_rows.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::span<const std::uint8_t> bytes(data, size);
    std::shared_ptr<engine::Texture> texture = engine::decodePng(bytes, "fuzz.png", error);
    if (!texture && error.empty()) fuzz::fail("a PNG was refused without an error text");
    // Without a whole picture to compare with, the rows are read at a small size.
    const int width = texture ? texture->width : 4, height = texture ? texture->height : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    int next = 0;
    bool same = true;
    std::string rowsError;
    const engine::RowReading read = engine::readPngRows(
        bytes, "fuzz.png", width, height, 7,
        [&](int first, int rows, const std::uint8_t* rgba) {
            if (first != next || rows <= 0 || rows > 7 || first + rows > height) fuzz::fail("a band out of order");
            next += rows;
            if (texture && std::memcmp(texture->rgba.data() + static_cast<std::size_t>(first) * rowBytes, rgba,
                                       static_cast<std::size_t>(rows) * rowBytes) != 0)
                same = false;
            return true;
        },
        rowsError);
    if (read == engine::RowReading::Failed && rowsError.empty()) fuzz::fail("rows refused without an error text");
    if (read == engine::RowReading::Done && next != height) fuzz::fail("rows missing from a picture read whole");
    if (read == engine::RowReading::Done && texture && !same) fuzz::fail("the rows differ from the whole picture");
    // Interlaced pictures are decoded whole only.
    if (texture && read == engine::RowReading::Failed) fuzz::fail("rows refused of a picture decoded whole");
    if (!texture && read == engine::RowReading::Done) fuzz::fail("rows read of a picture refused whole");
    return 0;
}
