// The script format of scripted runs (parseScript): any text gives steps or an error
// naming the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/script_runner.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Script script;
    std::string error;
    if (!engine::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", script, error) &&
        error.empty())
        fuzz::fail("a script was refused without an error text");
    return 0;
}
