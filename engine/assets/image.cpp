#include "engine/assets/image.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// Pictures are read with libpng (png_rows.cpp); libstb's writer writes them.
#include <stb_image_write.h>

#include "engine/assets/png_rows.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> textureCounter{0};

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

bool readFile(const std::filesystem::path& file, std::vector<std::uint8_t>& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not a readable file: " + file.string();
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > static_cast<std::uintmax_t>(INT_MAX)) {
        error = ec ? "cannot read " + file.string() : "image file too large: " + file.string();
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}
}  // namespace

std::uint64_t nextTextureId() { return ++textureCounter; }

namespace {

// What a PNG's header says, once every check that comes before decoding has passed:
// the signature, the chunks, the size. Empty `error` when sound.
struct PngInfo {
    int width = 0;
    int height = 0;
};

bool checkPng(std::span<const std::uint8_t> bytes, const std::string& source, PngInfo& info, std::string& error) {
    if (bytes.empty()) {
        error = "empty image file: " + source;
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "image file too large: " + source;
        return false;
    }
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof signature || std::memcmp(bytes.data(), signature, sizeof signature) != 0) {
        error = "not a PNG file: " + source;
        return false;
    }
    // The size first, from the header at its fixed place, so that a picture too large
    // is named as such whatever else is wrong with it; libpng reads it all again.
    int w = 0, h = 0;
    if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        w = static_cast<int>(std::min<std::uint32_t>(be32(bytes.data() + 16), INT_MAX));
        h = static_cast<int>(std::min<std::uint32_t>(be32(bytes.data() + 20), INT_MAX));
    }
    if (w > kMaxImageSide || h > kMaxImageSide || std::uint64_t(w) * std::uint64_t(h) * 4 > kMaxImageBytes) {
        error = "PNG " + source + " is " + std::to_string(w) + "x" + std::to_string(h) +
                ", larger than a picture may be (" + std::to_string(kMaxImageSide) + " pixels a side, " +
                std::to_string(kMaxImageBytes >> 20) + " MiB of pixels)";
        return false;
    }
    if (!readPngSize(bytes, source, w, h, error)) return false;
    info = {w, h};
    return true;
}

// A PNG file decoded when its pixels are first wanted, and again after they were
// given up. The first decoding uses the bytes read when the file was opened; later
// ones read the file again, and one that has changed its size since it was opened is
// refused rather than drawn wrong.
class PngFileSource final : public PixelSource {
public:
    PngFileSource(std::filesystem::path file, std::vector<std::uint8_t> bytes)
        : file_(std::move(file)), bytes_(std::move(bytes)) {}

    bool decode(int width, int height, PixelBuffer& out, std::string& error) const override {
        std::vector<std::uint8_t> bytes;
        if (!takeBytes(bytes, error)) return false;
        std::shared_ptr<Texture> decoded = decodePng(bytes, file_.string(), error);
        if (!decoded) return false;
        if (!sameSize(*decoded, width, height, error)) return false;
        out = std::move(decoded->rgba);
        return true;
    }

    // Row by row where the picture allows, so that it is never whole in memory; else
    // (an interlaced picture) decoded whole.
    bool decodeRows(int width, int height, const PixelRows& sink, std::string& error) const override {
        std::vector<std::uint8_t> bytes;
        if (!takeBytes(bytes, error)) return false;
        const int bandRows = std::max(1, static_cast<int>(kBandBytes / (static_cast<std::size_t>(width) * 4)));
        switch (readPngRows(bytes, file_.string(), width, height, bandRows, sink, error)) {
            case RowReading::Done: return true;
            case RowReading::Failed: return false;
            case RowReading::Unsupported: break;
        }
        std::shared_ptr<Texture> decoded = decodePng(bytes, file_.string(), error);
        std::vector<std::uint8_t>().swap(bytes);
        if (!decoded) return false;
        if (!sameSize(*decoded, width, height, error)) return false;
        return sink(0, height, decoded->rgba.data());
    }

private:
    // The bytes read when the file was opened, the first time; the file read again after.
    bool takeBytes(std::vector<std::uint8_t>& bytes, std::string& error) const {
        if (bytes_.empty()) return readFile(file_, bytes, error);
        bytes.swap(bytes_);
        return true;
    }

    bool sameSize(const Texture& decoded, int width, int height, std::string& error) const {
        if (decoded.width == width && decoded.height == height) return true;
        error = "PNG " + file_.string() + " is " + std::to_string(decoded.width) + "x" +
                std::to_string(decoded.height) + " now, not " + std::to_string(width) + "x" +
                std::to_string(height) + " as when it was opened";
        return false;
    }

    // Rows handed on at a time: a quarter of a MiB, 16 rows of the widest atlas.
    static constexpr std::size_t kBandBytes = std::size_t{256} << 10;

    std::filesystem::path file_;
    mutable std::vector<std::uint8_t> bytes_;  // until the first decoding
};

}  // namespace

std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> bytes, const std::string& source, std::string& error) {
    PngInfo info;
    if (!checkPng(bytes, source, info, error)) return nullptr;
    auto texture = std::make_shared<Texture>();
    if (!readPngWhole(bytes, source, texture->width, texture->height, texture->rgba, error)) return nullptr;
    texture->source = source;
    texture->id = nextTextureId();
    return texture;
}

std::shared_ptr<Texture> loadPng(const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(file, bytes, error)) return nullptr;
    return decodePng(bytes, file.string(), error);
}

std::shared_ptr<Texture> openPng(const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!readFile(file, bytes, error)) return nullptr;
    PngInfo info;
    if (!checkPng(bytes, file.string(), info, error)) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->width = info.width;
    texture->height = info.height;
    texture->source = file.string();
    texture->id = nextTextureId();
    texture->pixelSource = std::make_shared<PngFileSource>(file, std::move(bytes));
    return texture;
}

std::shared_ptr<Texture> PictureCache::load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    const auto modified = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
    if (ec) return openPng(file, error);  // the reader says what is wrong with it
    const std::string key = file.lexically_normal().string();
    if (auto it = entries_.find(key); it != entries_.end() && it->second.bytes == bytes && it->second.modified == modified)
        return it->second.texture;
    std::shared_ptr<Texture> texture = openPng(file, error);
    if (texture) entries_[key] = Entry{bytes, modified, texture};
    return texture;
}

bool writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || width > INT_MAX / 4) {
        error = "cannot write " + file.string() + ": bad size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "cannot write " + file.string() + ": pixel buffer does not match " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    // Written through a callback so that the path goes through std::filesystem.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
    };
    const int ok = stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
    out.flush();
    if (!ok || !out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
