// 16-bit PCM mono WAV files: quantising a mixed signal, encoding the RIFF header by
// hand (little endian, whatever the host), writing it through the engine's atomic file
// writer, and decoding it again so the tool can check what actually went to disk.
// Depends only on the standard library and engine/platform/files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sound_synth {

// Rounds a signal in [-1, 1] to 16-bit samples; values beyond the range are clipped.
std::vector<std::int16_t> quantize(std::span<const double> signal);

// The complete file: "RIFF" header, a 16-byte "fmt " chunk and the "data" chunk.
std::string encodeWav(std::span<const std::int16_t> samples, int sampleRate);

// Reads back what encodeWav writes (mono, 16 bit). Anything else gives nullopt and a
// reason in `error`; `sampleRate` receives the rate from the header.
std::optional<std::vector<std::int16_t>> decodeWav(const std::string& bytes, int& sampleRate, std::string& error);

// Writes the file atomically, replacing an older one. False with `error` set when the
// file cannot be written completely.
bool writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate,
              std::string& error);

}  // namespace sound_synth
