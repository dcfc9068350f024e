// What the fuzz harnesses share: a private temporary folder for the readers that take
// a file, and reports of faults that are not sanitizer findings (an exception that
// escapes a reader, a broken round trip) on the stderr that libFuzzer's
// -close_fd_mask=2 would otherwise swallow. Every harness links support.cpp,
// which defines LLVMFuzzerInitialize.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Made under $TMPDIR at start-up and removed at exit; harnesses write nowhere else.
const std::filesystem::path& tempDir();

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Reports the fault and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(std::string_view what);

}  // namespace fuzz
