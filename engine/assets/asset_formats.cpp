/*
 * Reads and checks the JSON beside pictures: sprite sidecars and atlas indexes, and writes the
 * latter back. readAssetJson turns a file into a JSON value, and the parse functions turn that
 * value into plain structs. An atlas index takes two steps, since parseAtlasIndex knows nothing of
 * the picture; checkAtlasBounds needs its size and runs once that is known. Failures are reported
 * by a false or empty result with the reason in error, and each caller puts the file or sprite
 * name in front of it.
 */
#include "engine/assets/asset_formats.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/assets/asset_address.h"
#include "engine/core/json_depth.h"

namespace engine {

namespace {

using nlohmann::json;

// Converting a double beyond the float range is undefined, so the range is checked on
// the double first.
bool toFiniteFloat(const json& j, float& out) {
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

bool readPivot(const json& j, Vec2& out, std::string& error) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        error = "\"pivot\" must be an array of two numbers";
        return false;
    }
    // Filled apart from out, so a good x followed by a bad y leaves the caller's pivot untouched.
    Vec2 pivot;
    if (!toFiniteFloat(j[0], pivot.x) || !toFiniteFloat(j[1], pivot.y)) {
        error = "\"pivot\" must be finite";
        return false;
    }
    out = pivot;
    return true;
}

bool readPixelsPerUnit(const json& j, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "\"pixelsPerUnit\" must be a number";
        return false;
    }
    // Checked as the float it becomes: a tiny positive double (1e-50) is 0 as a float.
    float v = 0.0f;
    if (!toFiniteFloat(j, v) || !(v > 0.0f)) {
        error = "\"pixelsPerUnit\" must be a positive number";
        return false;
    }
    out = v;
    return true;
}

// Needs an object. On failure out is unchanged and error names the key, to which the caller adds
// the sprite.
bool readInt(const json& entry, const char* key, int& out, std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end()) {
        error = std::string("missing \"") + key + "\"";
        return false;
    }
    // Whole numbers only; 3.0 from a hand-edited file is accepted, 3.5 is not.
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            error = std::string("\"") + key + "\" is out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // The bound of 1e9 lies below the largest int (2147483647), so the cast cannot overflow.
        // It also means that 2000000000 is accepted as an integer while 2000000000.0 is not.
        if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e9) {
            out = static_cast<int>(v);
            return true;
        }
    }
    error = std::string("\"") + key + "\" must be a whole number";
    return false;
}

}  // namespace

bool parseSpriteMeta(const json& j, SpriteMeta& meta, std::string& error) {
    if (!j.is_object()) {
        error = "a sprite sidecar must be a JSON object";
        return false;
    }
    // Works on a copy of the caller's values: keys absent from the sidecar keep what meta held,
    // and a fault in a later key discards the earlier ones too, since meta is written only at the
    // end.
    SpriteMeta result = meta;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "pixelsPerUnit") {
            if (!readPixelsPerUnit(*it, result.pixelsPerUnit, error)) return false;
        } else if (it.key() == "pivot") {
            if (!readPivot(*it, result.pivot, error)) return false;
        } else {
            error = "unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    meta = result;
    return true;
}

// Returns the parsed value, or nothing with the reason in error. The path is not part of that
// reason; readSpriteMetaSidecar adds it.
std::optional<json> readAssetJson(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    try {
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) {
            error = "cannot read the file";
            return std::nullopt;
        }
        const std::string body = text.str();  // not view(): the web toolchain's library lacks it
        // Depth is counted on the raw text, before the parser builds a tree that later code would
        // have to walk level by level.
        if (jsonTextDepth(body) > kMaxAssetJsonDepth) {
            error = "nested deeper than " + std::to_string(kMaxAssetJsonDepth) + " levels of arrays and objects";
            return std::nullopt;
        }
        // The last argument turns off parse exceptions; malformed text gives a discarded value
        // instead, tested next.
        json j = json::parse(body, nullptr, false);
        if (j.is_discarded()) {
            error = "not valid JSON";
            return std::nullopt;
        }
        return j;
    } catch (const std::exception& e) {
        // Covers what can still throw, such as running out of memory while the text is copied.
        error = std::string("cannot read the file: ") + e.what();
        return std::nullopt;
    }
}

bool readSpriteMetaSidecar(const std::filesystem::path& picture, SpriteMeta& meta, std::string& error,
                           const std::filesystem::path& contentRoot) {
    std::filesystem::path sidecar = picture;
    // += appends without a separator, so "a/b.png" becomes "a/b.png.meta.json".
    sidecar += ".meta.json";
    std::error_code ec;
    // A sidecar is optional: without one the call succeeds and meta keeps the caller's values.
    // This must come before the folder check, because staysInside is false for a file that does
    // not exist and would turn a missing sidecar into an error.
    if (!std::filesystem::exists(sidecar, ec)) return true;
    // An empty contentRoot skips this check.
    if (!contentRoot.empty() && !staysInside(contentRoot, sidecar)) {
        error = sidecar.string() + ": it leads outside the content folder through a link";
        return false;
    }
    std::string why;
    std::optional<json> j = readAssetJson(sidecar, why);
    if (!j || !parseSpriteMeta(*j, meta, why)) {
        error = sidecar.string() + ": " + why;
        return false;
    }
    return true;
}

// Gives a complete index or none: the first bad entry ends the parse. Unknown keys are ignored
// here, unlike in a sidecar. An empty "sprites" array is accepted.
std::optional<AtlasIndex> parseAtlasIndex(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "an atlas index must be a JSON object";
        return std::nullopt;
    }
    AtlasIndex index;
    auto image = j.find("image");
    if (image == j.end() || !image->is_string() || image->get_ref<const std::string&>().empty()) {
        error = "\"image\" must be a non-empty text";
        return std::nullopt;
    }
    index.image = image->get<std::string>();
    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_array()) {
        error = "\"sprites\" must be an array";
        return std::nullopt;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        const json& s = (*sprites)[i];
        const std::string where = "sprite " + std::to_string(i);
        if (!s.is_object()) {
            error = where + ": must be an object";
            return std::nullopt;
        }
        AtlasEntry e;
        auto name = s.find("name");
        if (name == s.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
            error = where + ": \"name\" must be a non-empty text";
            return std::nullopt;
        }
        e.name = name->get<std::string>();
        const std::string named = where + " \"" + e.name + "\": ";
        std::string why;
        // The chain stops at the first field that fails, so why holds that field's message.
        if (!readInt(s, "x", e.x, why) || !readInt(s, "y", e.y, why) || !readInt(s, "w", e.w, why) ||
            !readInt(s, "h", e.h, why)) {
            error = named + why;
            return std::nullopt;
        }
        // Only the size is judged here. A negative x or y passes and is left to checkAtlasBounds.
        if (e.w <= 0 || e.h <= 0) {
            error = named + "empty rectangle";
            return std::nullopt;
        }
        // Optional, as is "pixelsPerUnit" below: when absent, the default of AtlasEntry stands.
        if (auto p = s.find("pivot"); p != s.end() && !readPivot(*p, e.pivot, why)) {
            error = named + why;
            return std::nullopt;
        }
        if (auto p = s.find("pixelsPerUnit"); p != s.end() && !readPixelsPerUnit(*p, e.pixelsPerUnit, why)) {
            error = named + why;
            return std::nullopt;
        }
        // insert reports false in .second when the name was already there. The set holds its own
        // copy of the name, so e can be moved into the index afterwards.
        if (!names.insert(e.name).second) {
            error = "duplicate sprite name \"" + e.name + "\"";
            return std::nullopt;
        }
        index.sprites.push_back(std::move(e));
    }
    return index;
}

// Touching the edge is allowed: in an image 128 wide, x 96 with w 32 ends at 128 and passes, while
// x 97 ends at 129 and fails. The first sprite outside ends the check.
bool checkAtlasBounds(const AtlasIndex& index, int imageWidth, int imageHeight, std::string& error) {
    for (const AtlasEntry& e : index.sprites) {
        // 64-bit sums: x + w must not overflow for values near the int limits.
        const bool inside = e.x >= 0 && e.y >= 0 && std::int64_t{e.x} + e.w <= imageWidth &&
                            std::int64_t{e.y} + e.h <= imageHeight;
        if (!inside) {
            error = "sprite \"" + e.name + "\": rectangle " + std::to_string(e.x) + "," + std::to_string(e.y) + " " +
                    std::to_string(e.w) + "x" + std::to_string(e.h) + " lies outside the image (" +
                    std::to_string(imageWidth) + "x" + std::to_string(imageHeight) + ")";
            return false;
        }
    }
    return true;
}

// Writes the same keys that parseAtlasIndex reads, including pivot and pixelsPerUnit when they
// equal the defaults. ordered_json keeps them in the order given here; the plain json type would
// sort them by name.
nlohmann::ordered_json atlasIndexToJson(const AtlasIndex& index) {
    using ojson = nlohmann::ordered_json;
    // Starts as an explicit array so that an index without sprites is written as [] and not null,
    // which parseAtlasIndex would refuse.
    ojson sprites = ojson::array();
    for (const AtlasEntry& e : index.sprites) {
        // The library makes an object of a braced list when each element is a pair starting with a
        // string. The inner pivot list holds two numbers, so it becomes an array, as readPivot
        // expects.
        sprites.push_back(ojson{{"name", e.name},
                               {"x", e.x},
                               {"y", e.y},
                               {"w", e.w},
                               {"h", e.h},
                               {"pivot", {e.pivot.x, e.pivot.y}},
                               {"pixelsPerUnit", e.pixelsPerUnit}});
    }
    return ojson{{"image", index.image}, {"sprites", std::move(sprites)}};
}

}  // namespace engine
