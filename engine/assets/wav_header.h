// The header of a RIFF/WAVE sound file, read without its samples and checked against
// the size of the file. The sound decoder of the front end reserves what a chunk's
// header claims before reading it, so a file whose "fmt " or "data" chunk claims more
// than the file holds must never reach it. Depends on std::filesystem.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct WavHeader {
    std::uint32_t byteRate = 0;   // of the "fmt " chunk before the samples; 0 when there is none
    std::uint32_t dataBytes = 0;  // size of the first "data" chunk
};

// True when the file begins as a RIFF/WAVE file does, whatever its name: the decoder
// recognises WAV data by these bytes.
bool isRiffWave(const std::filesystem::path& file);
// True when the file begins as an Ogg stream does ("OggS").
bool isOggStream(const std::filesystem::path& file);

// The header up to the first "data" chunk. nullopt, with `error` set, when the file is
// not RIFF/WAVE, ends inside a chunk header, has no "data" chunk among its first
// chunks, or has a chunk before the samples (or the samples) running past its end.
std::optional<WavHeader> readWavHeader(const std::filesystem::path& file, std::string& error);

}  // namespace engine
