#include "progress/item_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"

namespace {

bool isEmpty(const engine::Ref<engine::Image>& slot) { return slot && !slot->sprite(); }

}  // namespace

bool ItemManager::InventorySpaceCheck() const {
    for (auto& slot : inventory)
        if (isEmpty(slot)) return true;
    return false;
}

void ItemManager::AddToInventory_Start(engine::SpritePtr s) {
    // A saved name whose icon cannot be loaded would fill a slot with nothing, and a
    // saved list longer than the row has no slot to go to; both are skipped.
    if (!s) {
        log().warning("a saved item has no icon; it is not shown in the inventory");
        return;
    }
    for (auto& slot : inventory) {
        if (!isEmpty(slot)) continue;
        slot->setSprite(std::move(s));
        slot->setEnabled(true);
        return;
    }
    log().warning("no free inventory slot for the saved item " + s->name());
}

engine::Task<> ItemManager::AddToInventory(std::string item) {
    gm->Block(true);
    // Held as a reference: the slot is chosen before the icon arrives.
    engine::Ref<engine::Image> slot;
    for (auto& candidate : inventory)
        if (isEmpty(candidate)) {
            slot = candidate;
            break;
        }
    engine::SpritePtr icon = co_await gm->SpriteLoad(item, SpritePackage::ItemIcon);
    // Without a slot or an icon the item cannot be shown; the block must not stay on.
    if (!slot || !icon) {
        log().error("the item " + item + " could not be shown in the inventory" + (slot ? " (no icon)" : " (no free slot)"));
        gm->Block(false);
        co_return;
    }
    slot->setSprite(icon);
    slot->setEnabled(true);
    itemPanel_Image->setSprite(icon);
    itemPanel->setActive(true);
    Select(*slot.get());
    gm->Block(false);
}

void ItemManager::Select(engine::Image& slot) {
    selectItem = &slot;
    selectLine->transform().setParent(&slot.transform(), true);
    auto* lineRect = selectLine->gameObject().getComponent<engine::RectTransform>();
    auto* slotRect = slot.gameObject().getComponent<engine::RectTransform>();
    if (lineRect && slotRect) lineRect->setAnchoredPosition(slotRect->anchoredPosition());
    if (!selectLine->enabled()) selectLine->setEnabled(true);
}

void ItemManager::ItemPanel(bool b) {
    if (itemPanel->activeSelf() != b)
        itemPanel->setActive(b);
    else
        log().info("Item Panel : 変更はありません");
}

void ItemManager::Debug_ItemAll() {
    debug_ItemAll = !debug_ItemAll;
    log().info(std::string("ItemALL : ") + (debug_ItemAll ? "True" : "False"));
}
