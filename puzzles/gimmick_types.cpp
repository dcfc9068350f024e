// Registration of the gimmicks. AnimationGimmick_Game1 reads its animationName
// through a codec of its own, so that a scene naming no variant is rejected when it
// is loaded instead of leaving a gimmick that can do nothing. Fields set at creation
// (gm, animator, collider2d, waitTime) and run-time counters are not scene fields.
#include "puzzles/gimmick_types.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "progress/item.h"
#include "progress/view.h"
#include "puzzles/after_change_clear.h"
#include "puzzles/animation_gimmick.h"
#include "puzzles/animation_gimmick_game1.h"
#include "puzzles/butterfly.h"
#include "puzzles/effect.h"
#include "puzzles/effect_game1.h"
#include "puzzles/item_use_gimmick.h"
#include "puzzles/smoke.h"
#include "puzzles/stand.h"

namespace {
// The animationName of AnimationGimmick_Game1 as a scene writes it: one of the five
// variant names.
struct Game1AnimationName {
    // Only a name that read() below has accepted gets here from a scene; the getter further down
    // wraps the gimmick's current name without a check.
    std::string value;
};
}  // namespace

// The codec is tied to this wrapper and not to std::string, so the variant check applies to this
// one property and other text fields go on taking any string.
template <>
struct engine::FieldCodec<Game1AnimationName> : engine::ValueCodec<Game1AnimationName> {
    static void read(Game1AnimationName& v, const Json& j, LoadContext&) {
        // The type is checked first, because get_ref throws its own error on a value that is not a
        // string, and that error would not say what the scene should hold.
        if (!j.is_string()) codec::expected("a variant name", j);
        const std::string& name = j.get_ref<const std::string&>();
        // The class itself decides which names are valid and supplies the list for the message, so
        // a new variant needs no change here.
        if (AnimationGimmick_Game1::variantOf(name) == AnimationGimmick_Game1::Variant::Unknown)
            codec::fail("unknown variant \"" + name + "\" (valid: " + AnimationGimmick_Game1::variantNames() + ")");
        v.value = name;
    }
};

// The quoted names are the scene format: renaming a C++ member leaves scenes readable, changing
// its string does not. The enumeration comes before the type whose field uses it, and each base
// before the type derived from it.
void registerGimmickTypes(engine::TypeRegistry& types) {
    // ItemUseGimmick::Action starts the clear sequence for this value only, so another value needs
    // an entry here and a branch there.
    types.addEnum<ItemUseGimmick::ClearType>("ItemUseGimmickClearType",
                                             {{"Back_NoChange", ItemUseGimmick::ClearType::Back_NoChange}});

    types.add<AnimationGimmick>("AnimationGimmick")
        .field("useItemName", &AnimationGimmick::useItemName)
        .field("animationName", &AnimationGimmick::animationName)
        .field("spriteRenderers", &AnimationGimmick::spriteRenderers)
        .field("view", &AnimationGimmick::view)
        .method("Play", &AnimationGimmick::Play)
        .method("AnimationEnd", &AnimationGimmick::AnimationEnd)
        .method("Action", &AnimationGimmick::Action)
        .method("SE", &AnimationGimmick::SE);

    // The property has the same key as the base's plain field, so scenes still write
    // animationName, but the value now passes the variant check. The view, the sprite renderers
    // and Play or AnimationEnd come from the base.
    types.add<AnimationGimmick_Game1>("AnimationGimmick_Game1")
        .base<AnimationGimmick>()
        .property<Game1AnimationName>(
            "animationName", [](const AnimationGimmick_Game1& g) { return Game1AnimationName{g.animationName}; },
            [](AnimationGimmick_Game1& g, Game1AnimationName v) { g.animationName = std::move(v.value); })
        .field("gameObjects", &AnimationGimmick_Game1::gameObjects)
        .field("spriteRenderers_Sub", &AnimationGimmick_Game1::spriteRenderers_Sub)
        .field("sprites", &AnimationGimmick_Game1::sprites)
        .field("positions", &AnimationGimmick_Game1::positions)
        .field("after_Animator", &AnimationGimmick_Game1::after_Animator)
        .field("afterAnimationName", &AnimationGimmick_Game1::afterAnimationName)
        .method("SpriteRequest", &AnimationGimmick_Game1::SpriteRequest);

    // Registered without a base, so its fields and methods are listed in full, and a change to
    // AnimationGimmick's entry does not reach it.
    types.add<AfterChange_Clear>("AfterChange_Clear")
        .field("useItemName", &AfterChange_Clear::useItemName)
        .field("animationName", &AfterChange_Clear::animationName)
        .field("getItemName", &AfterChange_Clear::getItemName)
        .field("spriteRenderers", &AfterChange_Clear::spriteRenderers)
        .field("view", &AfterChange_Clear::view)
        .method("Play", &AfterChange_Clear::Play)
        .method("AnimationEnd", &AfterChange_Clear::AnimationEnd)
        .method("Action", &AfterChange_Clear::Action)
        .method("SE", &AfterChange_Clear::SE);

    // The order of items matters, since Action's argument is an index into it. Here waitTime is a
    // scene field, while count is left out because countFilledSpots works it out from the spots.
    types.add<ItemUseGimmick>("ItemUseGimmick")
        .field("clearType", &ItemUseGimmick::clearType)
        .field("items", &ItemUseGimmick::items)
        .field("se", &ItemUseGimmick::se)
        .field("clear_se", &ItemUseGimmick::clear_se)
        .field("waitTime", &ItemUseGimmick::waitTime)
        .method("Action", &ItemUseGimmick::Action);

    // chain_Sprites needs two entries: Switch(false) shows entry 1, and with fewer it logs an
    // error and the chain keeps its picture. Switch is a coroutine, as it may wait for the light's
    // sprite.
    types.add<Stand>("Stand")
        .field("chain_Sprites", &Stand::chain_Sprites)
        .field("chain", &Stand::chain)
        .field("spriteRenderer", &Stand::spriteRenderer)
        .method("Switch", &Stand::Switch)
        .method("ChainRelease", &Stand::ChainRelease);

    // The animation name is no field, because onEnable plays the fixed state "Smoke".
    types.add<Smoke>("Smoke").field("spriteRenderers", &Smoke::spriteRenderers);

    types.add<Butterfly>("Butterfly")
        .field("spriteRenderer", &Butterfly::spriteRenderer)
        .field("sprites", &Butterfly::sprites)
        .field("fadeTime", &Butterfly::fadeTime)
        .field("a_value", &Butterfly::a_value);

    types.add<Effect>("Effect").method("Tests", &Effect::Tests);
    types.add<Effect_Game1>("Effect_Game1").base<Effect>();
}
