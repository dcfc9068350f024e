// Scene items: the shared set-up (item name from the scene object's name, atlas
// substitution of the picture), pick-ups that leave the room once taken and placed
// items that show themselves once the right item was used on them. Both decide their
// state when created from the save store; the inventory does the using and taking.
#include "progress/item.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/game_manager.h"
#include "engine/input/colliders.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "progress/view.h"

namespace {

// Scene objects are named with a four-character prefix before the item name. The
// prefix is counted in characters, not bytes, so a Japanese prefix works too; the
// result is empty when the name is not longer than that.
constexpr int kPrefixChars = 4;

}  // namespace

std::optional<std::string> Item::withoutPrefix(const std::string& name) {
    std::size_t pos = 0;
    for (int chars = 0; chars < kPrefixChars; ++chars) {
        if (pos >= name.size()) return std::nullopt;
        ++pos;
        // Skip the continuation bytes of a multi-byte UTF-8 character.
        while (pos < name.size() && (static_cast<unsigned char>(name[pos]) & 0xC0u) == 0x80u) ++pos;
    }
    return name.substr(pos);
}

void Item::onCreate() {
    const std::string& own = gameObject().name();
    if (std::optional<std::string> name = withoutPrefix(own)) {
        itemName = *name;
    } else {
        log().warning("scene item \"" + own + "\" is named with fewer than four characters; it has no item name");
        itemName.clear();
    }
    if (!gm) {
        reportNoGameManager(*this, "its picture keeps the scene's sprite");
        return;
    }
    if (type == Type::Image) {
        if (image) gm->Sprites().Substitute(*image.get(), log());
    } else if (spriteRenderer) {
        gm->Sprites().Substitute(*spriteRenderer.get(), log());
    }
}

SaveManager* Item::saveStore() const {
    SaveManager* save = gm ? gm->SaveMGR() : nullptr;
    if (!save) log().warning("scene item \"" + gameObject().name() + "\" cannot reach the save store");
    return save;
}

ItemManager* Item::inventoryOf() const {
    ItemManager* items = gm ? gm->ItemMGR() : nullptr;
    if (!items) log().warning("scene item \"" + gameObject().name() + "\" cannot reach the inventory");
    return items;
}

std::optional<std::string> Item::inventoryName() const {
    if (itemShare) return itemShareName;
    return std::nullopt;
}

bool Item::hasItemName() const {
    if (!itemName.empty()) return true;
    log().warning("scene item \"" + gameObject().name() + "\" has no item name; nothing is taken or placed");
    return false;
}

void ItemGet::onCreate() {
    Item::onCreate();
    SaveManager* save = saveStore();
    if (!save) return;
    // Taken in an earlier run. The views are left alone: they test for themselves.
    if (save->Check_ItemGet(itemName)) gameObject().setActive(false);
}

void ItemGet::Get() {
    if (!hasItemName()) return;
    ItemManager* items = inventoryOf();
    if (!items) return;
    if (!items->ItemGet(itemName, inventoryName())) return;
    gameObject().setActive(false);
    for (auto& v : view)
        if (v) v->ViewOFF();
}

void ItemOut::onCreate() {
    Item::onCreate();
    ItemOut_Check();
}

bool ItemOut::ItemOut_Check() {
    SaveManager* save = saveStore();
    if (!save || !save->Check_ItemUse(itemName)) return false;
    showPlaced();
    return true;
}

bool ItemOut::Out() {
    if (!hasItemName()) return false;
    ItemManager* items = inventoryOf();
    if (!items) return false;
    if (!items->ItemUse(itemName, inventoryName(), std::nullopt, std::nullopt)) return false;
    showPlaced();
    for (auto& v : view)
        if (v) v->ViewON();
    return true;
}

void ItemOut::showPlaced() {
    switchOffTouchArea();
    if (spriteRenderer)
        spriteRenderer->setEnabled(true);
    else
        log().warning("placed item \"" + gameObject().name() + "\" has no sprite view to show");
}

void ItemOut::switchOffTouchArea() {
    engine::Collider2D* area = nullptr;
    switch (colliderType) {
        case ColliderType::none: area = gameObject().getComponent<engine::Collider2D>(); break;
        case ColliderType::Polygon: area = gameObject().getComponent<engine::PolygonCollider2D>(); break;
        default: return;  // any other value switches nothing off
    }
    if (area)
        area->setEnabled(false);
    else
        log().warning("placed item \"" + gameObject().name() +
                      "\" has no touch area of the kind its colliderType names");
}
