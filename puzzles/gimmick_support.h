// Small pieces shared by the item-use, animation and room gimmicks: the parent's
// progress key, the checks that keep a gimmick from blocking input for ever, atlas
// substitution of lists of sprite views and the one-shot sound through the game
// manager. Depends on the game manager, the animator and the audio manager.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_manager.h"
#include "progress/atlas_substitution.h"

namespace gimmick {

// The progress key of a gimmick: the name of its scene object's parent, or "" for an
// object at the root of the scene (which has no key to record).
inline std::string parentKey(const engine::Component& c) {
    const engine::GameObject* parent = c.gameObject().parent();
    return parent ? parent->name() : std::string();
}

inline std::optional<std::string> nonEmpty(const std::string& s) {
    if (s.empty()) return std::nullopt;
    return s;
}

// Whether playing `state` on `animator` is certain to reach an AnimationEnd event, the
// only thing that lifts the input block a gimmick sets when it plays. Logs why not.
inline bool playable(const engine::Component& who, const engine::Ref<engine::Animator>& animator,
                     const std::string& state) {
    const std::string where = who.gameObject().path();
    if (!animator) {
        who.log().error("gimmick " + where + " has no animator; the item is not used");
        return false;
    }
    if (!animator->enabled()) {
        who.log().error("gimmick " + where + ": its animator is switched off; the item is not used");
        return false;
    }
    auto it = animator->states().clips.find(state);
    if (it == animator->states().clips.end() || !it->second) {
        who.log().error("gimmick " + where + ": the animator has no state \"" + state + "\"; the item is not used");
        return false;
    }
    for (const engine::AnimationEvent& e : it->second->events)
        if (e.function == "AnimationEnd") return true;
    who.log().error("gimmick " + where + ": the animation \"" + state +
                    "\" has no AnimationEnd event, so input would stay blocked; the item is not used");
    return false;
}

// Whether a close-up view is open: the clear and after-change sequences of the game
// manager work on the top view and do nothing (not even block input) without one.
inline bool closeUpViewOpen(const GameManager& gm) {
    if (gm.roomTreeNum < 0 || gm.roomTreeNum >= static_cast<int>(gm.rooms_Tree.size())) return false;
    return static_cast<bool>(gm.rooms_Tree[static_cast<std::size_t>(gm.roomTreeNum)]);
}

inline void substituteAll(const GameManager& gm, const std::vector<engine::Ref<engine::SpriteRenderer>>& pictures,
                          engine::Log& log) {
    for (const auto& picture : pictures)
        if (picture) substituteFromAtlas(gm, *picture.get(), log);
}

inline void playSe(const engine::Component& who, GameManager* gm, SE se) {
    AudioManager* audio = gm ? gm->AudioMGR() : nullptr;
    if (!audio) {
        who.log().warning("gimmick " + who.gameObject().path() + " cannot reach the audio manager");
        return;
    }
    audio->PlayOneShot(se);
}

}  // namespace gimmick
