// Scene fields and bindable operations of the characters and their speech bubbles.
// `gm` of a character is found at creation and is not a scene field.
#include "puzzles/character_types.h"

#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "puzzles/character_item_request.h"
#include "puzzles/fukidashi.h"

void registerCharacterTypes(engine::TypeRegistry& types) {
    types.add<Fukidashi>("Fukidashi")
        .field("animator", &Fukidashi::animator)
        .method("Play", &Fukidashi::Play)
        .method("OFF", &Fukidashi::OFF);

    types.add<Character_ItemRequest>("Character_ItemRequest")
        .field("fukidashiAnimator", &Character_ItemRequest::fukidashiAnimator)
        .field("collider2Ds", &Character_ItemRequest::collider2Ds)
        .field("useItemName", &Character_ItemRequest::useItemName)
        .field("getItemName", &Character_ItemRequest::getItemName)
        .field("spriteRenderer", &Character_ItemRequest::spriteRenderer)
        .field("milla_After", &Character_ItemRequest::milla_After)
        .field("useItem", &Character_ItemRequest::useItem)
        .field("next", &Character_ItemRequest::next)
        .field("zentei", &Character_ItemRequest::zentei)
        .method("Button", &Character_ItemRequest::Button)
        .method("ActiveMode", &Character_ItemRequest::ActiveMode);
}
