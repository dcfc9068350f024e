// The progress and sound-settings files, read as the save manager reads them: any
// bytes give the file's values or an error text. What reads back is saved and read
// again and must come out the same, so a file the game wrote always loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support.h"
#include "progress/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::text(data, size);
    std::string error;
    if (auto player = save_files::readPlayer(text, error)) {
        const std::string written = save_files::writePlayer(*player);
        auto again = save_files::readPlayer(written, error);
        if (!again) fuzz::fail("a saved progress file does not read back: " + error + ": " + written);
        if (save_files::writePlayer(*again) != written) fuzz::fail("progress changes when saved again: " + written);
    }
    if (auto setting = save_files::readSystem(text, error)) {
        const std::string written = save_files::writeSystem(*setting);
        auto again = save_files::readSystem(written, error);
        if (!again) fuzz::fail("a saved settings file does not read back: " + error + ": " + written);
        if (save_files::writeSystem(*again) != written) fuzz::fail("settings change when saved again: " + written);
    }
    return 0;
}
