/*
 * Recognises sound files by their first bytes, and walks the chunks of a RIFF/WAVE file to find
 * its byte rate and the size of its samples. The two checks open the file themselves and keep
 * nothing between calls. readWavHeader hops from one chunk header to the next, tests each claimed
 * size against the file size before using it, and stops at the first "data" chunk.
 */
#include "engine/assets/wav_header.h"

#include <array>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Chunks read before giving up on finding "data"; sound files have a handful.
constexpr int kMaxWavChunks = 64;

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::string chunkName(const unsigned char* id) {
    std::string name;
    for (int i = 0; i < 4; ++i) name += id[i] >= 0x20 && id[i] < 0x7f ? static_cast<char>(id[i]) : '?';
    return "\"" + name + "\"";
}

}  // namespace

bool isRiffWave(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
    return std::memcmp(riff.data(), "RIFF", 4) == 0 && std::memcmp(riff.data() + 8, "WAVE", 4) == 0;
}

bool isOggStream(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 4> magic{};
    if (!in.read(reinterpret_cast<char*>(magic.data()), magic.size())) return false;
    return std::memcmp(magic.data(), "OggS", 4) == 0;
}

std::optional<WavHeader> readWavHeader(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // On failure file_size returns the largest uintmax_t, which would let every chunk size pass
    // the bound below, so ec is tested first.
    if (ec || !in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    WavHeader header;
    std::uintmax_t at = riff.size();
    for (int chunk = 0; chunk < kMaxWavChunks; ++chunk) {
        std::array<unsigned char, 8> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
            error = "the file ends before its \"data\" chunk";
            return std::nullopt;
        }
        at += head.size();
        const std::uint32_t size = le32(head.data() + 4);
        if (size > fileSize - at) {
            error = "chunk " + chunkName(head.data()) + " claims " + std::to_string(size) +
                    " bytes, more than the file holds";
            return std::nullopt;
        }
        if (std::memcmp(head.data(), "data", 4) == 0) {
            header.dataBytes = size;
            return header;
        }
        // A shorter "fmt " chunk is skipped and leaves byteRate as it was; of several long enough,
        // the last before "data" wins.
        if (std::memcmp(head.data(), "fmt ", 4) == 0 && size >= 16) {
            // Inside the file, as checked above.
            std::array<unsigned char, 16> fmt{};
            in.read(reinterpret_cast<char*>(fmt.data()), fmt.size());
            header.byteRate = le32(fmt.data() + 8);
        }
        // Chunks are padded to an even size; a seek past the end fails the next read.
        at += size + (size & 1u);
        // The seek is absolute because a "fmt " chunk may already have consumed 16 bytes. With a
        // 16-byte "fmt " chunk first, at goes 12, 20, 36, and the next header is read at 36.
        in.seekg(static_cast<std::streamoff>(at), std::ios::beg);
    }
    error = "no \"data\" chunk among the first " + std::to_string(kMaxWavChunks) + " chunks";
    return std::nullopt;
}

}  // namespace engine
