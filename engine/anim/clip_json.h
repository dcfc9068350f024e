// Animation clips in JSON, as scene files hold them (inline in an animator's states or
// under the file's top-level "clips" section):
//
//   {"length": 0.5, "loop": false,
//    "tracks": [{"path": "", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
//               {"path": "Panel", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [5, 0, 0]]]},
//               {"property": "sprite", "keys": [[0, {"name": "A"}], [0.25, {"name": "B"}]]},
//               {"property": "active", "keys": [[0, true], [0.5, false]]}],
//    "events": [{"time": 0.5, "function": "Finish"},
//               {"time": 0.5, "function": "Action", "arg": "ImageFade"}]}
//
// "length" (seconds, >= 0) defaults to the time of the last key or event (0 for an
// empty clip); "loop" defaults to false (a looping clip needs a length above 0). A track's "path" defaults to "" (the animator's own object).
// Properties and their key values: "position", "scale" [x, y, z]; "position.x",
// "position.y", "position.z", "rotation" (degrees about z), "alpha" a number;
// "color" as a colour field of a scene file ([r, g, b(, a)] in 0..1 or "#RRGGBB(AA)");
// "sprite" as a sprite field ({"name": "X"}, an address, {"atlas": ..., "name": ...});
// "active" and "enabled" true/false. Key times are >= 0, non-decreasing and within the
// length. An event's "arg" is absent/null, true/false, an integer, a number or a
// string (for an enum parameter, the name of the value). Unknown keys are errors, so a
// misspelt name does not pass silently. Every fault is a ContentError saying where.
// Depends on the clip type and the registry's LoadContext.
#pragma once

#include <functional>
#include <string>

// The whole JSON library, not only its declarations: callers hand in documents they
// parsed.
#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/scene/registry.h"

namespace engine {

// Turns a sprite key's JSON value into a sprite; throws ContentError when it cannot.
using SpriteResolver = std::function<SpritePtr(const Json& value, LoadContext& ctx)>;

// The resolver that clips read from scene files use: the sprite field codec of the
// asset module (a {"name": "X"} key is a name-only sprite that atlas substitution fills).
const SpriteResolver& sceneSpriteResolver();

AnimationClip parseAnimationClip(const Json& json, std::string name, LoadContext& ctx,
                                 const SpriteResolver& resolveSprite = sceneSpriteResolver());

}  // namespace engine
