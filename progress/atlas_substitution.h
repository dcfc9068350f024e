// Atlas substitution of one picture, shared by the scene items and the views: the
// sprite the scene gave a picture serves only as a name, and the game atlas's sprite
// of that name is shown instead. Depends on the game manager's atlas lookup.
#pragma once

#include <string>

#include "engine/core/log.h"
#include "engine/render/graphic.h"
#include "game/game_manager.h"

// A picture without a sprite has no name to look up and is left alone. A name the
// atlas does not hold gives an empty picture, as the atlas lookup defines; the
// warning names it for whoever builds the content.
inline void substituteFromAtlas(const GameManager& gm, engine::Graphic& picture, engine::Log& log) {
    if (!picture.sprite()) return;
    const std::string name = picture.sprite()->name();
    engine::SpritePtr replacement = gm.SpriteAtlasLoad(name);
    if (!replacement) log.warning("the game atlas has no sprite " + name);
    picture.setSprite(std::move(replacement));
}
