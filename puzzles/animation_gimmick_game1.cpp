// The five variants of the first game's animation gimmick: their creation steps, done
// states (Action, also reached at creation when the parent's key is cleared) and
// animation ends. Every index into a scene list is checked: a list shorter than the
// variant needs is a content fault that gets an error line, not a read past the list.
#include "puzzles/animation_gimmick_game1.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/game_manager.h"
#include "puzzles/gimmick_support.h"

// Names match exactly, letter case included. variant() calls this afresh at each use, so the
// behaviour follows whatever animationName holds at that moment. A variant added here also needs
// its name in variantNames.
AnimationGimmick_Game1::Variant AnimationGimmick_Game1::variantOf(std::string_view name) {
    if (name == "FlowerStand") return Variant::FlowerStand;
    if (name == "Danboru") return Variant::Danboru;
    if (name == "Clock") return Variant::Clock;
    if (name == "PinkMiniChest") return Variant::PinkMiniChest;
    if (name == "TripleArt") return Variant::TripleArt;
    return Variant::Unknown;
}

const char* AnimationGimmick_Game1::variantNames() { return "FlowerStand, Danboru, Clock, PinkMiniChest, TripleArt"; }

void AnimationGimmick_Game1::onCreate() {
    const Variant v = variant();
    if (v == Variant::Unknown) {
        // Without the game manager Play refuses every tap, so nothing can block input.
        log().error("AnimationGimmick_Game1 " + gameObject().path() + ": unknown animationName \"" + animationName +
                    "\" (valid: " + variantNames() + "); the gimmick stays inert");
        return;
    }
    // The base step sets gm, which the code below needs. When the parent's key is already cleared
    // it also reaches this class's Action, so the done state may be applied before the atlas work
    // below.
    AnimationGimmick::onCreate();
    if (!gm) return;
    if (v == Variant::Danboru) {
        // The base step substitutes only spriteRenderers, so this second list needs its own call.
        if (engine::SpriteRenderer* sub = rendererAt(spriteRenderers_Sub, 0, "spriteRenderers_Sub"))
            gm->Sprites().Substitute(*sub, log());
    } else if (v == Variant::PinkMiniChest) {
        // Replaces the whole list, so the indices passed to SpriteRequest pick from the atlas
        // sprites.
        sprites = gm->SpritesAtlasLoad(sprites);
    }
}

// An enabled after_Animator stands for the done state, because Action is what switches it on here.
// The scene therefore has to leave it off at the start.
void AnimationGimmick_Game1::onEnable() {
    // Showing the close-up view again restarts the done state's animation.
    if (variant() == Variant::TripleArt && after_Animator && after_Animator->enabled()) playAfterAnimation();
}

void AnimationGimmick_Game1::Action() {
    switch (variant()) {
        case Variant::FlowerStand:
            AnimationGimmick::Action();
            // A missing renderer costs an error line only; the objects below are still shown.
            if (engine::SpriteRenderer* r = rendererAt(spriteRenderers, 1, "spriteRenderers")) r->setColor({1, 1, 1, 1});
            for (auto& o : gameObjects)
                if (o) o->setActive(true);
            break;
        case Variant::Danboru:
            AnimationGimmick::Action();
            if (engine::SpriteRenderer* sub = rendererAt(spriteRenderers_Sub, 0, "spriteRenderers_Sub"))
                sub->gameObject().setActive(true);
            break;
        case Variant::Clock:
            AnimationGimmick::Action();
            // Renderer 0 is switched on here and also turned by the loop, which starts at 0.
            if (engine::SpriteRenderer* r = rendererAt(spriteRenderers, 0, "spriteRenderers")) r->setEnabled(true);
            // The length of positions decides how many renderers turn. With three positions and
            // two renderers, k = 2 logs an error and is skipped; renderers beyond the positions
            // keep their rotation.
            for (std::size_t k = 0; k < positions.size(); ++k) {
                engine::SpriteRenderer* hand = rendererAt(spriteRenderers, k, "spriteRenderers");
                if (!hand) continue;
                if (!positions[k]) {
                    log().error("Clock " + gameObject().path() + ": positions[" + std::to_string(k) + "] is missing");
                    continue;
                }
                hand->transform().setRotation(positions[k]->transform().rotation());
            }
            break;
        case Variant::TripleArt:
            AnimationGimmick::Action();
            if (engine::SpriteRenderer* r = rendererAt(spriteRenderers, 0, "spriteRenderers")) r->setColor({1, 1, 1, 1});
            // Checked here because playAfterAnimation uses the pointer without a test.
            if (!after_Animator) {
                log().error("TripleArt " + gameObject().path() + " has no after_Animator");
                break;
            }
            after_Animator->setEnabled(true);
            playAfterAnimation();
            break;
        // The base Action is not called, so the chest keeps its touch area and animator even when
        // its key is already cleared at creation.
        case Variant::PinkMiniChest:
        case Variant::Unknown:
            break;
    }
}

void AnimationGimmick_Game1::AnimationEnd() {
    switch (variant()) {
        case Variant::PinkMiniChest:
            if (!gm) {
                hold_.release();
                return;
            }
            // The clear sequence blocks and releases input itself; without a view to
            // close it does neither, and the block set by Play has to go here.
            if (!gimmick::closeUpViewOpen(*gm)) {
                log().error("PinkMiniChest " + gameObject().path() +
                            " ended with no close-up view open; nothing to clear, input is released");
                hold_.release();
                gm->Block(false);
                return;
            }
            // The clear sequence takes its own hold before its first wait.
            gm->startRoutine(gm->Back_Clear_NoChange(AudioManager::SE::none, 500, std::nullopt), "Back_Clear_NoChange");
            hold_.release();
            break;
        case Variant::Unknown: break;
        default: AnimationGimmick::AnimationEnd(); break;
    }
}

void AnimationGimmick_Game1::SpriteRequest(int num) {
    // The sign is tested before the cast to an unsigned index. With three sprites, 0 to 2 are
    // accepted, while 3 or -1 logs an error and leaves the picture unchanged.
    if (num < 0 || num >= static_cast<int>(sprites.size())) {
        log().error("AnimationGimmick_Game1 " + gameObject().path() + ": SpriteRequest(" + std::to_string(num) +
                    ") but sprites has " + std::to_string(sprites.size()));
        return;
    }
    if (engine::SpriteRenderer* r = rendererAt(spriteRenderers, 0, "spriteRenderers"))
        r->setSprite(sprites[static_cast<std::size_t>(num)]);
}

engine::SpriteRenderer* AnimationGimmick_Game1::rendererAt(const std::vector<engine::Ref<engine::SpriteRenderer>>& list,
                                                           std::size_t i, const char* field) const {
    // An index past the end and an empty entry both give nullptr, so callers need a single test.
    engine::SpriteRenderer* r = i < list.size() ? list[i].get() : nullptr;
    if (!r)
        log().error(animationName + " " + gameObject().path() + ": " + field + "[" + std::to_string(i) +
                    "] is missing (the list has " + std::to_string(list.size()) + ")");
    return r;
}

// Requires a non-null after_Animator; both callers test it first.
void AnimationGimmick_Game1::playAfterAnimation() {
    if (!after_Animator->hasState(afterAnimationName)) {
        log().error("TripleArt " + gameObject().path() + ": after_Animator has no state \"" + afterAnimationName + "\"");
        return;
    }
    after_Animator->play(afterAnimationName);
}
