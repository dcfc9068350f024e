// Registration of the scene items (Item and its pick-up and placed kinds) and the
// progress views. Item is registered as the base so that ItemGet and ItemOut inherit
// its fields; itemName is set at creation and is not a scene field.
#include "progress/progress_types.h"

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/game_manager.h"
#include "progress/item.h"
#include "progress/view.h"

void registerProgressTypes(engine::TypeRegistry& types) {
    types.addEnum<Item::Type>("ItemType", {{"none", Item::Type::none},
                                           {"Image", Item::Type::Image},
                                           {"SpriteRender", Item::Type::SpriteRender}});
    types.addEnum<Item::ColliderType>("ItemColliderType",
                                      {{"none", Item::ColliderType::none}, {"Polygon", Item::ColliderType::Polygon}});
    types.addEnum<View::Type>("ViewType", {{"OutItem", View::Type::OutItem},
                                           {"GetItem", View::Type::GetItem},
                                           {"GameClear", View::Type::GameClear}});

    // Views first: Item's `view` field refers to them.
    types.add<View>("View")
        .field("spriteRenderer", &View::spriteRenderer)
        .field("type", &View::type)
        .field("searchSaveName", &View::searchSaveName)
        .field("sub_SearchSaveName", &View::sub_SearchSaveName)
        .method("ViewON", &View::ViewON)
        .method("ViewOFF", &View::ViewOFF);

    types.add<Item>("Item")
        .field("gm", &Item::gm)
        .field("image", &Item::image)
        .field("spriteRenderer", &Item::spriteRenderer)
        .field("itemShare", &Item::itemShare)
        .field("itemShareName", &Item::itemShareName)
        .field("type", &Item::type)
        .field("colliderType", &Item::colliderType)
        .field("view", &Item::view);

    types.add<ItemGet>("ItemGet").base<Item>().method("Get", &ItemGet::Get);
    types.add<ItemOut>("ItemOut").base<Item>().method("Out", &ItemOut::Out);
}
