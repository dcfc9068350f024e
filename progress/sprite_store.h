// The game's sprites: the atlas pair that scene pictures are looked up in (the game's
// own atlas and the one every game shares), and the addresses of the single pictures
// loaded by name from the game's folders and given back when they leave the screen
// for good. The game manager holds the store and keeps its operations under their
// old names (the loading routine stays with it: clang 14 fails to build a coroutine in
// this small unit under coverage instrumentation); the items, views and puzzles
// substitute their pictures through it.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite.h"

namespace engine {
class AssetLoader;
class Graphic;
class Log;
}  // namespace engine

class SpriteStore {
public:
    // Folders of single pictures under "Assets/<title>/Sprites".
    enum class Package : int { none = 0, Room = 1, ItemIcon = 2, BackgroundImage = 3 };

    engine::AtlasPtr spriteAtlas;       // the game's own, filled at loading
    engine::AtlasPtr shareSpriteAtlas;  // shared by every game, filled at loading

    // "Assets/<title>/Sprites/<package folder>/<name>.png"; empty for a value outside
    // the packages. The game manager loads it through the asset loader.
    static std::string Address(const std::string& title, const std::string& name, Package package);
    // "Assets/<title>/Sprites/SpriteAtlas.spriteatlas": the game's own atlas.
    static std::string AtlasAddress(const std::string& title);
    static void Release(engine::AssetLoader& assets, engine::Log& log, const engine::SpritePtr& sprite);

    // The atlas sprite of a name, or nothing when the atlas is not loaded or lacks it.
    engine::SpritePtr AtlasSprite(const std::string& name) const;
    engine::SpritePtr ShareAtlasSprite(const std::string& name) const;
    // Each sprite replaced by the atlas sprite of its name (empty stays empty).
    std::vector<engine::SpritePtr> AtlasSprites(const std::vector<engine::SpritePtr>& before) const;
    std::vector<engine::SpritePtr> ShareAtlasSprites(const std::vector<engine::SpritePtr>& before) const;

    // The sprite the scene gave a picture serves only as a name, and the game atlas's
    // sprite of that name is shown instead. A picture without a sprite has no name to
    // look up and is left alone; a name the atlas lacks gives an empty picture, with a
    // warning for whoever builds the content.
    void Substitute(engine::Graphic& picture, engine::Log& log) const;
};

using SpritePackage = SpriteStore::Package;
