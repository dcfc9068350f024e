// Line setting: any bytes (the first is the width, in characters of a fixed-width
// fake font) give lines that each fit the width and are valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/text_layout.h"
#include "fuzz/support.h"

namespace {
float fixedWidth(std::string_view s) {
    float n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 10.0f : 0.0f;
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const float width = static_cast<float>(1 + data[0] % 64) * 10.0f;
    const std::string text = fuzz::text(data + 1, size - 1);
    const engine::LineSet set = engine::setLines(text, width, fixedWidth);
    if (set.lines.size() > text.size() + 1) fuzz::fail("more lines than characters");
    for (const engine::SetLine& line : set.lines) {
        if (line.width > width) fuzz::fail("a line wider than the box");
        if (engine::setLines(line.text, 1e9f, fixedWidth).invalidBytes != 0) fuzz::fail("a line of invalid UTF-8");
    }
    return 0;
}
