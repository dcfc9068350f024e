// Registration of the animation module's component types for scene files and bound
// calls. An animator's "states" maps state names to clips, each either inline (a clip
// object, see clip_json.h) or the name of an entry of the scene file's "clips" section:
//   "states": {"FadeIn": "PanelFadeIn", "FadeOut": {"length": 0.5, "tracks": [...]}},
//   "defaultState": "FadeIn"
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip_json.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

namespace engine {

template <>
struct FieldCodec<AnimatorStates> {
    static void read(AnimatorStates& states, const Json& j, LoadContext& ctx) {
        if (!j.is_object())
            throw ContentError("\"states\" must be an object of state name -> clip or clip name, not " + j.dump());
        AnimatorStates read;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Json* def = &it.value();
            std::string clipName = it.key();
            if (def->is_string()) {
                clipName = def->get<std::string>();
                def = ctx.definition("clips", clipName);
                if (!def)
                    throw ContentError("state '" + it.key() + "': no clip named '" + clipName +
                                       "' in the scene's \"clips\"");
            } else if (!def->is_object()) {
                throw ContentError("state '" + it.key() + "': expected a clip object or a clip name, not " +
                                   def->dump());
            }
            read.clips[it.key()] = std::make_shared<const AnimationClip>(parseAnimationClip(*def, clipName, ctx));
        }
        states = std::move(read);
    }
    // Clips are immutable, so a copy shares them.
    static void copy(const AnimatorStates& src, AnimatorStates& dst, CloneContext&) { dst = src; }
};

void registerAnimationTypes(TypeRegistry& types) {
    types.add<Animator>("Animator")
        .field("states", &Animator::states_)
        .field("defaultState", &Animator::defaultState_)
        .method("play", &Animator::playBound);
}

}  // namespace engine
