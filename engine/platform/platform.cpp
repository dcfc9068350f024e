/*
 * Readies pictures ahead of the frame that first shows them, through the front end's hook or by
 * decoding, and settles which folder the game's files go in.
 */
#include "engine/platform/platform.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/assets/sprite.h"

namespace engine {

bool Platform::preparePicture(const std::shared_ptr<const Texture>& texture, std::string& error) {
    if (!texture) return false;
    if (preparer_) return preparer_(texture, error);
    // Without a preparer, a texture whose pixels were dropped counts as ready and is not decoded
    // again.
    return texture->pixelsDropped() || texture->ensurePixels(&error);
}

std::string defaultDataFolder(const std::string& appName, const std::string& override) {
    std::filesystem::path folder;
    if (!override.empty()) {
        folder = override;
    } else if (const char* env = std::getenv("ESCAPE_DATA_DIR"); env && *env) {
        folder = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::filesystem::path(xdg) / appName;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".local" / "share" / appName;
    } else {
        folder = std::filesystem::temp_directory_path() / appName;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // "/data/game//" becomes "/data/game"; the size check keeps a bare "/" from turning into an
    // empty path.
    std::string s = folder.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace engine
