// A content folder of the fuzzer's own under the temporary folder, for the harnesses
// that go through the asset loader: it holds small pictures made at start-up, and each
// input becomes a file in it. A fresh loader for each input, so nothing is served from
// the cache of an earlier one.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/image.h"
#include "engine/assets/sprite.h"
#include "engine/platform/headless_runner.h"
#include "fuzz/support.h"

namespace fuzz {

inline const std::filesystem::path& assetFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path f = tempDir() / "content";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

// A w x h picture in the asset folder, opaque grey.
inline void makePicture(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0x80);
    std::string error;
    if (!engine::writePng(assetFolder() / name, w, h, rgba, error)) fail(error);
}

inline engine::Engine& assetEngine() {
    static engine::HeadlessRunner runner(engine::EngineConfig{.contentRoot = assetFolder()});
    return runner.engine();
}

// A sprite the loader hands out has a finite size in world units: a bad pixels-per-unit
// must not get through as zero or infinity.
inline void checkSprite(const engine::Sprite& sprite, const std::string& source) {
    const engine::Vec2 size = sprite.size();
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(sprite.pivot().x) ||
        !std::isfinite(sprite.pivot().y))
        fail(source + ": sprite \"" + sprite.name() + "\" loaded with pixelsPerUnit " +
             std::to_string(sprite.pixelsPerUnit()) + ", size " + std::to_string(size.x) + "x" + std::to_string(size.y));
}

}  // namespace fuzz
