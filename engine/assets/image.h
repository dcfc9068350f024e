// PNG decoding and writing for the engine's textures (RGBA8, rows top to bottom).
// Read with libpng (png_rows.h), the same reader everywhere, and written with
// stb_image_write; no other part of the engine sees either. Used by the asset loader,
// the atlas packer, the content check and screen capture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/sprite.h"

namespace engine {

// A fresh texture id; ids are unique for the life of the process (never 0).
std::uint64_t nextTextureId();

// Decodes a PNG file. On failure returns nullptr and sets `error` to a message that
// names the file. A picture over 8192 pixels a side or 128 MiB of RGBA, and a file
// whose chunks run past its end, are refused before decoding; a file with any damage
// libpng finds (a wrong checksum in any chunk, picture data that does not end as it
// should) is refused whole.
std::shared_ptr<Texture> loadPng(const std::filesystem::path& file, std::string& error);
// Opens a PNG file for decoding on demand: the file is read and its header checked
// as loadPng does, and the texture has its size but no pixels until ensurePixels (or
// the first draw) decodes them. A picture that is never shown is never decoded.
std::shared_ptr<Texture> openPng(const std::filesystem::path& file, std::string& error);
// Decodes PNG bytes; `source` is recorded in the texture and used in messages.
std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> bytes, const std::string& source, std::string& error);

// Decoded pictures shared by the asset loaders of several engines in one process
// (tests that start the game again and again from the same content): a file is
// decoded once and its texture handed to every loader that reads it again unchanged
// (same size and modification time). Textures are opened for decoding on demand
// (openPng) and decoded once for every loader that shares them. Textures do not
// change once made, so sharing them shows every run the same pixels. Not
// thread-safe; one program's main thread.
class PictureCache {
public:
    std::shared_ptr<Texture> load(const std::filesystem::path& file, std::string& error);
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::uintmax_t bytes = 0;
        std::filesystem::file_time_type modified;
        std::shared_ptr<Texture> texture;
    };
    std::map<std::string, Entry> entries_;
};

// Writes width * height RGBA pixels (rows top to bottom) as a PNG file.
bool writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
              std::string& error);
inline bool writePng(const std::filesystem::path& file, const Texture& texture, std::string& error) {
    return writePng(file, texture.width, texture.height, texture.rgba, error);
}

}  // namespace engine
