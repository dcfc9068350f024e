/*
 * Builds the asset addresses of sprites and swaps scene sprites for atlas sprites of the same
 * name. Lookups go through one of two atlases, and an atlas that is not set yields no sprite.
 * Substitution therefore has to wait until loading has filled the atlases; before that it empties
 * the pictures.
 */
#include "progress/sprite_store.h"

#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/render/graphic.h"

using engine::SpritePtr;

std::string SpriteStore::Address(const std::string& title, const std::string& name, Package package) {
    const char* folder = nullptr;
    switch (package) {
        case Package::none: folder = "/Sprites/"; break;
        case Package::Room: folder = "/Sprites/Room/"; break;
        case Package::ItemIcon: folder = "/Sprites/ItemIcon/"; break;
        case Package::BackgroundImage: folder = "/Sprites/BackgroundImage/"; break;
    }
    // A value outside the enumeration leaves `folder` null and gives an empty address. Title
    // "Foo", name "key" and ItemIcon give "Assets/Foo/Sprites/ItemIcon/key.png".
    return folder ? "Assets/" + title + folder + name + ".png" : std::string();
}

std::string SpriteStore::AtlasAddress(const std::string& title) {
    return "Assets/" + title + "/Sprites/SpriteAtlas.spriteatlas";
}

void SpriteStore::Release(engine::AssetLoader& assets, engine::Log& log, const SpritePtr& sprite) {
    // The name is copied before the release so that the log line does not depend on the sprite
    // afterwards.
    const std::string name = sprite ? sprite->name() : std::string();
    assets.release(sprite);
    log.info("スプライトをリリース：" + name);
}

SpritePtr SpriteStore::AtlasSprite(const std::string& name) const {
    return spriteAtlas ? spriteAtlas->getSprite(name) : nullptr;
}

SpritePtr SpriteStore::ShareAtlasSprite(const std::string& name) const {
    return shareSpriteAtlas ? shareSpriteAtlas->getSprite(name) : nullptr;
}

std::vector<SpritePtr> SpriteStore::AtlasSprites(const std::vector<SpritePtr>& before) const {
    std::vector<SpritePtr> out(before.size());
    // Results keep their positions; an empty slot or an unknown name gives an empty entry, so
    // indexes still match `before`.
    for (std::size_t i = 0; i < before.size(); ++i) out[i] = before[i] ? AtlasSprite(before[i]->name()) : nullptr;
    return out;
}

std::vector<SpritePtr> SpriteStore::ShareAtlasSprites(const std::vector<SpritePtr>& before) const {
    std::vector<SpritePtr> out(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        out[i] = before[i] ? ShareAtlasSprite(before[i]->name()) : nullptr;
    return out;
}

void SpriteStore::Substitute(engine::Graphic& picture, engine::Log& log) const {
    if (!picture.sprite()) return;
    const std::string name = picture.sprite()->name();
    SpritePtr replacement = AtlasSprite(name);
    if (!replacement) log.warning("the game atlas has no sprite " + name);
    picture.setSprite(std::move(replacement));
}
