// Small pieces shared by the item-use, animation and room gimmicks: the game manager
// found at creation, the parent's progress key and its cleared state, the creation
// step of the gimmicks an item sets playing, the checks that keep a gimmick from
// blocking input for ever, atlas substitution of lists of sprite views and the
// one-shot sound through the game manager. Depends on the game manager, the save
// store, the animator and the audio manager.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/colliders.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_manager.h"
#include "progress/save_manager.h"

namespace gimmick {

// The progress key of a gimmick: the name of its scene object's parent, or "" for an
// object at the root of the scene (which has no key to record).
inline std::string parentKey(const engine::Component& c) {
    const engine::GameObject* parent = c.gameObject().parent();
    return parent ? parent->name() : std::string();
}

// Whether the gimmick's progress key is recorded as cleared, as in a game continued
// after the gimmick was used. A gimmick at the scene root has no key, which is
// warned about, and is never cleared.
inline bool parentCleared(const engine::Component& who, const GameManager& gm, std::string_view kind) {
    const std::string key = parentKey(who);
    if (key.empty())
        who.log().warning(std::string(kind) + " " + who.gameObject().path() + " has no parent, so no progress key");
    const SaveManager* save = gm.SaveMGR();
    return save && !key.empty() && save->Check_Clear(key);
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
        if (picture) gm.Sprites().Substitute(*picture.get(), log);
}

// The creation step of a gimmick an item sets playing (AnimationGimmick and its
// variants, AfterChange_Clear): its own animator and touch area, the game manager,
// inert at once (Action) when its key is cleared, then atlas substitution of its
// spriteRenderers. G has the members gm, animator, collider2d and spriteRenderers
// and the operation Action.
template <class G>
void createItemAnimation(G& g, std::string_view kind) {
    g.animator = g.gameObject().template getComponent<engine::Animator>();
    g.collider2d = g.gameObject().template getComponent<engine::Collider2D>();
    g.gm = findGameManager(g);
    if (!g.gm) return;
    if (parentCleared(g, *g.gm, kind)) g.Action();
    substituteAll(*g.gm, g.spriteRenderers, g.log());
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
