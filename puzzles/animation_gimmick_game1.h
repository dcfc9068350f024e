// The room-specific animation gimmick of the first game, in five variants chosen by
// animationName (also the animation state that Play starts):
//   "FlowerStand"    done: spriteRenderers[1] opaque white, gameObjects shown;
//   "Danboru"        done: the object of spriteRenderers_Sub[0] shown;
//   "Clock"          done: spriteRenderers[0] on, spriteRenderers[k] turned as positions[k];
//   "PinkMiniChest"  never inert; the animation's end runs the view's clear sequence;
//   "TripleArt"      done: spriteRenderers[0] opaque white, after_Animator plays
//                    afterAnimationName, again each time the gimmick is enabled.
// Any other name is a content error: the scene loader rejects it (see
// gimmick_types.cpp), and one set in code leaves the component inert with an error
// at creation. Depends on AnimationGimmick and the game manager.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets/sprite.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "puzzles/animation_gimmick.h"

class AnimationGimmick_Game1 : public AnimationGimmick {
public:
    enum class Variant { Unknown, FlowerStand, Danboru, Clock, PinkMiniChest, TripleArt };
    // The variant an animationName names; Unknown for any other text.
    static Variant variantOf(std::string_view name);
    // "FlowerStand, Danboru, Clock, PinkMiniChest, TripleArt", for messages.
    static const char* variantNames();

    std::vector<engine::Ref<engine::GameObject>> gameObjects;              // scene: "FlowerStand"
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers_Sub;  // scene: "Danboru"
    std::vector<engine::SpritePtr> sprites;                                // scene: "PinkMiniChest"
    std::vector<engine::Ref<engine::GameObject>> positions;                // scene: "Clock" (their transforms)
    engine::Ref<engine::Animator> after_Animator;                          // scene: "TripleArt"
    std::string afterAnimationName;                                        // scene: "TripleArt"

    void AnimationEnd() override;
    void Action() override;
    // Animation events: spriteRenderers[0] shows sprites[num].
    void SpriteRequest(int num);

protected:
    void onCreate() override;
    void onEnable() override;

private:
    Variant variant() const { return variantOf(animationName); }
    // spriteRenderers[i], or nullptr with an error naming what the variant needed.
    engine::SpriteRenderer* rendererAt(const std::vector<engine::Ref<engine::SpriteRenderer>>& list, std::size_t i,
                                       const char* field) const;
    void playAfterAnimation();
};
