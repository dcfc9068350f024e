// Registration of the scene items (Item and its pick-up and placed kinds) and the
// progress views. Item is registered as the base so that ItemGet and ItemOut inherit
// its fields; itemName is set at creation and is not a scene field.
#include "progress/progress_types.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/game_manager.h"
#include "progress/item.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "progress/view.h"

// A combination row: {"item_1": "A", "item_2": "B", "newItem": "C"} or ["A", "B", "C"].
template <>
struct engine::FieldCodec<ItemManager::ItemMatchingList> {
    // Fills one row from either of its two JSON forms. Each text goes through the std::string
    // codec with the same load context, so a wrongly typed value is judged there and not here.
    static void read(ItemManager::ItemMatchingList& out, const Json& j, LoadContext& ctx) {
        // The short form goes by position: ["A", "B", "C"] sets item_1 to A, item_2 to B and
        // newItem to C. An array of another length does not match and ends at the throw below,
        // because it is not an object either.
        if (j.is_array() && j.size() == 3) {
            FieldCodec<std::string>::read(out.item_1, j[0], ctx);
            FieldCodec<std::string>::read(out.item_2, j[1], ctx);
            FieldCodec<std::string>::read(out.newItem, j[2], ctx);
            return;
        }
        if (!j.is_object()) throw ContentError("a combination row is an object {item_1, item_2, newItem}");
        // Keys may come in any order. A key that is absent leaves its field as it was in `out`,
        // while an unknown key stops the load, so a misspelt name such as "newitem" is reported
        // instead of being dropped.
        for (auto& [key, value] : j.items()) {
            if (key == "item_1")
                FieldCodec<std::string>::read(out.item_1, value, ctx);
            else if (key == "item_2")
                FieldCodec<std::string>::read(out.item_2, value, ctx);
            else if (key == "newItem")
                FieldCodec<std::string>::read(out.newItem, value, ctx);
            else
                throw ContentError("unknown key \"" + key + "\" in a combination row");
        }
    }
    // A row is duplicated by plain assignment; nothing in it is remapped for the clone, so the
    // context stays unnamed.
    static void copy(const ItemManager::ItemMatchingList& src, ItemManager::ItemMatchingList& dst, CloneContext&) {
        dst = src;
    }
};

// Enumerations come first, then View, then Item, then the kinds built on Item. The codec
// specialisation above has to stay ahead of this function, since a template must be specialised
// before its first implicit use.
void registerProgressTypes(engine::TypeRegistry& types) {
    // The texts are separate from the C++ enumerators: renaming an enumerator here leaves the
    // registered text as it is, while changing a text changes what content has to spell.
    types.addEnum<SpritePackage>("SpritePackage", {{"none", SpritePackage::none},
                                                   {"Room", SpritePackage::Room},
                                                   {"ItemIcon", SpritePackage::ItemIcon},
                                                   {"BackgroundImage", SpritePackage::BackgroundImage}});
    types.addEnum<Item::Type>("ItemType", {{"none", Item::Type::none},
                                           {"Image", Item::Type::Image},
                                           {"SpriteRender", Item::Type::SpriteRender}});
    types.addEnum<Item::ColliderType>("ItemColliderType",
                                      {{"none", Item::ColliderType::none}, {"Polygon", Item::ColliderType::Polygon}});
    // These three kinds select the progress test that View::onCreate runs. A new kind needs both a
    // pair here and a case in that switch, otherwise the view keeps its scene state.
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

    // Only the two scene members are registered. The paths, the lists and the sound settings are
    // run-time state that SaveManager fills from its own files.
    types.add<SaveManager>("SaveManager")
        .field("gm", &SaveManager::gm)
        .field("item_ClearSavePlus", &SaveManager::item_ClearSavePlus);

    types.add<ItemManager>("ItemManager")
        .field("gm", &ItemManager::gm)
        .field("inventory", &ItemManager::inventory)
        .field("selectLine", &ItemManager::selectLine)
        .field("itemPanel", &ItemManager::itemPanel)
        .field("itemPanel_Image", &ItemManager::itemPanel_Image)
        .field("itemMatching", &ItemManager::itemMatching)
        .method("ItemPanel", &ItemManager::ItemPanel)
        .method("ItemSelect", &ItemManager::ItemSelect)
        .method("Debug_ItemAll", &ItemManager::Debug_ItemAll);
}
