// Scene-file codecs for asset fields. Include this header wherever a component type
// with a SpritePtr, AtlasPtr or AudioClipPtr field is registered, so the registry
// reads those fields with these rules.
//
// Sprite:  null (empty) | "address" (loaded now) | {"atlas": "address", "name": "X"}
//          (sprite X of that atlas) | {"name": "X"} (a name-only placeholder without
//          texture, for sprites the game replaces by atlas sprites of the same name).
// Atlas, audio clip: null | "address".
// A missing asset or a wrong JSON form throws ContentError; the scene loader adds the
// file and object path. Depends on the registry and the asset loader.
#pragma once

#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"
#include "engine/scene/registry.h"

namespace engine {

template <>
struct FieldCodec<SpritePtr> {
    static void read(SpritePtr& out, const Json& j, LoadContext& ctx);
    static void copy(const SpritePtr& src, SpritePtr& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<AtlasPtr> {
    static void read(AtlasPtr& out, const Json& j, LoadContext& ctx);
    static void copy(const AtlasPtr& src, AtlasPtr& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<AudioClipPtr> {
    static void read(AudioClipPtr& out, const Json& j, LoadContext& ctx);
    static void copy(const AudioClipPtr& src, AudioClipPtr& dst, CloneContext&) { dst = src; }
};

}  // namespace engine
