// The WAV encoder and decoder; see wav_file.h.
#include "tools/sound_synth/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/files.h"

namespace sound_synth {

namespace {

// Turns samples into the bytes of a mono 16-bit WAV file and back. A signal goes through quantize
// first; writeWav then has encodeWav build header and data in one string and hands it to the
// engine's file writer. decodeWav reads the same fields at fixed offsets, so a change to the
// header layout has to be made on both sides.
constexpr std::uint32_t kFmtChunkSize = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
// 12 bytes of RIFF and WAVE, 8 + 16 for the "fmt " chunk and 8 for the head of "data".
constexpr std::uint32_t kHeaderSize = 44;

// Shifting out the low byte first gives little endian without depending on the host's byte order.
void put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xffu));
    out.push_back(static_cast<char>((value >> 8) & 0xffu));
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

std::uint16_t get16(const std::string& in, std::size_t at) {
    // Where char is signed, a byte such as 0xff would widen to -1 and spoil the upper bits, hence
    // the unsigned char casts. The caller makes sure that at + 1 is inside the string.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[at]) |
                                      static_cast<unsigned>(static_cast<unsigned char>(in[at + 1])) << 8);
}

std::uint32_t get32(const std::string& in, std::size_t at) {
    return std::uint32_t{get16(in, at)} | std::uint32_t{get16(in, at + 2)} << 16;
}

}  // namespace

std::vector<std::int16_t> quantize(std::span<const double> signal) {
    std::vector<std::int16_t> out;
    out.reserve(signal.size());
    for (double x : signal) {
        // Scaling by 32767 on both sides keeps the range symmetric: -1 becomes -32767, and 0.5
        // becomes 16384 after rounding. Clamping first keeps the cast within 16 bits.
        const double scaled = std::clamp(x, -1.0, 1.0) * 32767.0;
        out.push_back(static_cast<std::int16_t>(std::lround(scaled)));
    }
    return out;
}

std::string encodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const std::uint16_t blockAlign = kChannels * kBitsPerSample / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);
    std::string out;
    out.reserve(kHeaderSize + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes and a value
    // of 236.
    put32(out, kHeaderSize - 8 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, kFmtChunkSize);
    put16(out, kFormatPcm);
    put16(out, kChannels);
    put32(out, rate);
    put32(out, rate * blockAlign);
    put16(out, blockAlign);
    put16(out, kBitsPerSample);
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::optional<std::vector<std::int16_t>> decodeWav(const std::string& bytes, int& sampleRate, std::string& error) {
    // The length test has to come first, since the reads at fixed offsets below rely on 44 bytes
    // being there.
    if (bytes.size() < kHeaderSize || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0 ||
        bytes.compare(12, 4, "fmt ") != 0 || bytes.compare(36, 4, "data") != 0) {
        error = "not a RIFF/WAVE file with a plain 44-byte header";
        return std::nullopt;
    }
    if (get32(bytes, 16) != kFmtChunkSize || get16(bytes, 20) != kFormatPcm || get16(bytes, 22) != kChannels ||
        get16(bytes, 34) != kBitsPerSample) {
        error = "not 16-bit PCM mono";
        return std::nullopt;
    }
    const std::uint32_t dataBytes = get32(bytes, 40);
    // An odd length cannot hold whole samples. Requiring an exact size turns away truncated files
    // and extra chunks, and lets the loop below read without further checks.
    if (dataBytes % 2 != 0 || bytes.size() != kHeaderSize + dataBytes || get32(bytes, 4) != bytes.size() - 8) {
        error = "chunk sizes do not match the file size";
        return std::nullopt;
    }
    // Set only after all checks, so a refused file leaves the caller's value as it was.
    sampleRate = static_cast<int>(get32(bytes, 24));
    std::vector<std::int16_t> samples(dataBytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(get16(bytes, kHeaderSize + 2 * i));
    return samples;
}

bool writeWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int sampleRate,
              std::string& error) {
    // A build output need not survive a power cut; a file in place is enough.
    return engine::files::writeTextAtomic(path, encodeWav(samples, sampleRate), error) !=
           engine::files::WriteResult::Failed;
}

}  // namespace sound_synth
