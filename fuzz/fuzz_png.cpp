// PNG decoding (decodePng, stb_image underneath), the reader of every picture and
// atlas image: any bytes give a texture or an error text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/image.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::shared_ptr<engine::Texture> texture = engine::decodePng(std::span(data, size), "fuzz.png", error);
    if (!texture && error.empty()) fuzz::fail("a PNG was refused without an error text");
    return 0;
}
