// The asset file formats of our own, read by the asset loader and written by the
// atlas packer:
//
//  - sprite sidecar "<picture>.png.meta.json": {"pixelsPerUnit": n, "pivot": [x, y]},
//    both keys optional;
//  - atlas index "<name>.spriteatlas":
//      {"image": "<png next to the index>",
//       "sprites": [{"name": "Num_0", "x": 0, "y": 0, "w": 64, "h": 64,
//                    "pivot": [0.5, 0.5], "pixelsPerUnit": 100}, ...]}
//    rectangles in pixels from the image's top-left corner; pivot and pixelsPerUnit
//    optional per sprite.
// Depends on nlohmann json and the asset address rules.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

struct SpriteMeta {
    float pixelsPerUnit = 100.0f;
    Vec2 pivot{0.5f, 0.5f};
};

// Applies the keys of a sidecar to `meta`. Returns false with `error` set (meta left
// unchanged) when the document is malformed.
bool parseSpriteMeta(const nlohmann::json& j, SpriteMeta& meta, std::string& error);
// Reads "<picture>.meta.json" when it exists. Returns false only for a sidecar that is
// present but unreadable or malformed; `meta` keeps its values then. With a
// `contentRoot`, a sidecar that leads outside that folder (through a link) counts as
// unreadable and is not opened.
bool readSpriteMetaSidecar(const std::filesystem::path& picture, SpriteMeta& meta, std::string& error,
                           const std::filesystem::path& contentRoot = {});

// The deepest a sidecar or an atlas index may nest arrays and objects; their formats
// nest 2 and 4 deep, and nothing deeper is read at all.
inline constexpr int kMaxAssetJsonDepth = 16;

// Reads and parses one of the JSON files above. nullopt with `error` set ("cannot
// read the file", "not valid JSON", "nested deeper than ...") when it cannot;
// nothing the JSON library throws leaves this.
std::optional<nlohmann::json> readAssetJson(const std::filesystem::path& file, std::string& error);

struct AtlasEntry {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

struct AtlasIndex {
    std::string image;  // relative to the index file's folder
    std::vector<AtlasEntry> sprites;
};

// Checks keys, types and duplicate names. Rectangles are checked against the image
// separately (checkAtlasBounds), once the image size is known.
std::optional<AtlasIndex> parseAtlasIndex(const nlohmann::json& j, std::string& error);
bool checkAtlasBounds(const AtlasIndex& index, int imageWidth, int imageHeight, std::string& error);
// Keys in the order above, for readable diffs of packed atlases.
nlohmann::ordered_json atlasIndexToJson(const AtlasIndex& index);

}  // namespace engine
