// Packs pictures into one atlas image and its index (the format in
// engine/assets/asset_formats.h). Not part of the shipped engine: the atlas_pack
// library of tools/, linked by the atlas_packer tool and by tests. Packing is
// stb_rect_pack's skyline packer, tried on power-of-two sizes from the smallest that
// could hold the pictures upwards, so the output is deterministic for a given input.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_formats.h"
#include "engine/assets/sprite.h"

namespace engine {

struct PackOptions {
    int maxSize = 2048;            // bound of the atlas sides (powers of two up to it)
    int padding = 2;               // transparent pixels between pictures
    float pixelsPerUnit = 100.0f;  // for pictures without a sidecar value
};

struct PackPicture {
    std::string name;
    std::shared_ptr<const Texture> image;
    SpriteMeta meta;
};

struct PackedAtlas {
    Texture image;     // RGBA, transparent between pictures
    AtlasIndex index;  // sprites in the order of the input; index.image left empty
};

// nullopt with `error` set when the pictures do not fit into maxSize x maxSize, a
// name repeats, or the options are out of range.
std::optional<PackedAtlas> packAtlas(const std::vector<PackPicture>& pictures, const PackOptions& options,
                                     std::string& error);

// Reads every .png of `inputFolder` (sorted by file name; sidecars honoured), packs
// them and writes "<stem of outputIndex>.png" beside the index file and the index.
// Returns the packed atlas (for reporting) or nullopt with `error` set.
std::optional<PackedAtlas> packFolder(const std::filesystem::path& inputFolder,
                                      const std::filesystem::path& outputIndex, const PackOptions& options,
                                      std::string& error);

}  // namespace engine
