/*
 * Reads sprite, atlas and audio clip fields from JSON by asking the engine's asset loader for them
 * during the read. The JSON form picks the path: null empties the field, a string is loaded as an
 * address, and a sprite may also be an object that names it, with or without an atlas. The loader
 * reports failure with a null pointer, which is turned into a ContentError here.
 */
#include "engine/assets/asset_codecs.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_loader.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

const char* typeName(const Json& j) { return j.type_name(); }

// Never returns null, so the callers use the result without a test.
AtlasPtr atlasAt(const std::string& address, LoadContext& ctx) {
    AtlasPtr atlas = ctx.engine().assets().loadAtlasNow(address);
    if (!atlas) throw ContentError("sprite atlas \"" + address + "\" could not be loaded");
    return atlas;
}

}  // namespace

// The field is assigned only once a value is complete; when the read throws, out keeps what it
// held. The atlas and audio codecs keep the same rule.
void FieldCodec<SpritePtr>::read(SpritePtr& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (j.is_string()) {
        const auto& address = j.get_ref<const std::string&>();
        SpritePtr sprite = ctx.engine().assets().loadSpriteNow(address);
        if (!sprite) throw ContentError("sprite \"" + address + "\" could not be loaded");
        out = std::move(sprite);
        return;
    }
    if (!j.is_object())
        throw ContentError(std::string("a sprite is null, an address, {\"name\": ...} or {\"atlas\": ..., \"name\": ...}, not ") +
                           typeName(j));
    // Checked before the keys are used: a misspelt "atlas" would otherwise go unnoticed and give a
    // name-only sprite.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "atlas")
            throw ContentError("unknown key \"" + it.key() + "\" in a sprite (expected \"name\" and optionally \"atlas\")");
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        throw ContentError("a sprite object needs \"name\" as a non-empty text");
    const auto& spriteName = name->get_ref<const std::string&>();
    auto atlasKey = j.find("atlas");
    if (atlasKey == j.end()) {
        // Stands for its name only; atlas substitution replaces it at run time.
        out = std::make_shared<Sprite>(spriteName, nullptr, Rect{});
        return;
    }
    if (!atlasKey->is_string())
        throw ContentError(std::string("\"atlas\" of a sprite must be an address text, not ") + typeName(*atlasKey));
    const auto& address = atlasKey->get_ref<const std::string&>();
    // The atlas is looked up by name at once, so a wrong sprite name fails during loading and not
    // when the sprite is first used.
    SpritePtr sprite = atlasAt(address, ctx)->getSprite(spriteName);
    if (!sprite) throw ContentError("sprite atlas \"" + address + "\" has no sprite \"" + spriteName + "\"");
    out = std::move(sprite);
}

void FieldCodec<AtlasPtr>::read(AtlasPtr& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw ContentError(std::string("a sprite atlas is null or an address, not ") + typeName(j));
    out = atlasAt(j.get<std::string>(), ctx);
}

// Takes no object form: anything but null or a string is refused before the loader is called.
void FieldCodec<AudioClipPtr>::read(AudioClipPtr& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) throw ContentError(std::string("an audio clip is null or an address, not ") + typeName(j));
    const auto& address = j.get_ref<const std::string&>();
    AudioClipPtr clip = ctx.engine().assets().loadAudioClipNow(address);
    if (!clip) throw ContentError("audio clip \"" + address + "\" could not be loaded");
    out = std::move(clip);
}

}  // namespace engine
