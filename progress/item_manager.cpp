// The inventory's slots, the selection step and the item panel, then the operations
// on its items: selecting by tap, combining by the scene's table, using the selected
// item, taking an item and removing items automatically. Every test compares slot
// sprite names (the inventory names). Depends on the game manager (input block,
// sprite loading), the save store and the audio manager.
#include "progress/item_manager.h"

#include "audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "progress/save_manager.h"

namespace {

bool isEmpty(const engine::Ref<engine::Image>& slot) { return slot && !slot->sprite(); }

std::string spriteName(const engine::Image& slot) { return slot.sprite() ? slot.sprite()->name() : std::string(); }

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
    GameManager::InputHold hold = gm->HoldInput();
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

engine::Task<> ItemManager::ItemSelect(int i) {
    // Slot buttons are bound in the scene with their index; a wrong index or a tap on
    // an empty slot (its image is normally disabled) has nothing to select.
    if (i < 0 || static_cast<std::size_t>(i) >= inventory.size() || !inventory[static_cast<std::size_t>(i)]) {
        log().warning("ItemSelect: no inventory slot " + std::to_string(i));
        co_return;
    }
    engine::Ref<engine::Image> tapped = inventory[static_cast<std::size_t>(i)];
    if (!tapped->sprite()) {
        log().info("ItemSelect: slot " + std::to_string(i) + " is empty");
        co_return;
    }

    if (selectItem && selectItem == tapped) {
        itemPanel_Image->setSprite(selectItem->sprite());
        ItemPanel(true);
        co_return;
    }

    bool combined = false;
    if (itemPanel->activeSelf()) {
        // After a use or an automatic removal the panel can be open with nothing
        // selected; there is nothing to combine with, so the tap only selects.
        if (!selectItem)
            log().info("ItemSelect: nothing selected to combine with");
        else
            combined = co_await ItemMathing(selectItem, tapped);
    }

    if (combined) {
        playEnter();
        log().info("アイテム合成");
    } else {
        // The tapped slot may have gone while the combination waited.
        if (!tapped) co_return;
        Select(*tapped.get());
        log().info("アイテム選択");
    }
    if (selectItem) itemPanel_Image->setSprite(selectItem->sprite());
}

engine::Task<bool> ItemManager::ItemMathing(engine::Ref<engine::Image> select, engine::Ref<engine::Image> tapped) {
    gm->Block(true);
    GameManager::InputHold hold = gm->HoldInput();
    if (!select || !tapped || select == tapped || !select->sprite() || !tapped->sprite()) {
        log().warning("ItemMathing: a combination needs two different filled slots");
        gm->Block(false);
        co_return false;
    }
    const std::string selected = spriteName(*select.get());
    const std::string other = spriteName(*tapped.get());
    const ItemMatchingList* row = nullptr;
    for (const ItemMatchingList& candidate : itemMatching) {
        if ((candidate.item_1 == selected && candidate.item_2 == other) ||
            (candidate.item_1 == other && candidate.item_2 == selected)) {
            row = &candidate;
            break;
        }
    }
    if (!row) {
        gm->Block(false);
        co_return false;
    }
    // Copied: the table must not be read across the wait.
    const std::string newItem = row->newItem;
    gm->SaveMGR()->Save_ItemMatching(selected, other, newItem);

    engine::SpritePtr icon = co_await gm->SpriteLoad(newItem, SpritePackage::ItemIcon);
    // The save already holds the result; without its icon (or with a slot gone) the
    // slots stay as they were, and the block must not stay on.
    if (!icon || !select || !tapped) {
        log().error("ItemMathing: the combined item " + newItem + " could not be shown" +
                    (icon ? " (a slot is gone)" : " (no icon)"));
        gm->Block(false);
        co_return false;
    }
    select->setSprite(icon);
    tapped->setEnabled(false);
    tapped->setSprite(nullptr);
    gm->Block(false);
    co_return true;
}

bool ItemManager::ItemUse(const std::string& use, const std::optional<std::string>& invName,
                          const std::optional<std::string>& get, const std::optional<std::string>& clear) {
    const std::string& wanted = invName ? *invName : use;
    const bool allowed =
        debug_ItemAll || (selectItem && selectItem->sprite() && spriteName(*selectItem.get()) == wanted);
    if (!allowed) {
        log().info("アイテム　" + use + "　が必要");
        return false;
    }
    gm->SaveMGR()->Save_ItemUse(use, invName.value_or(std::string()), get.value_or(std::string()),
                                clear.value_or(std::string()));
    if (debug_ItemAll) return true;
    emptySlot(*selectItem.get());
    return true;
}

bool ItemManager::ItemGet(const std::string& item, const std::optional<std::string>& invName) {
    if (!InventorySpaceCheck()) {
        log().info("インベントリに空きが無い");
        return false;
    }
    // A repeated name is refused by the store, but the icon is added all the same:
    // that is how an item recorded by the `get` of an item use reaches the slots.
    gm->SaveMGR()->Save_ItemGet(item, invName);
    startRoutine(AddToInventory(invName ? *invName : item), "AddToInventory");
    playEnter();
    return true;
}

void ItemManager::ItemUse_Auto(const std::vector<std::string>& itemName) {
    for (const std::string& name : itemName) {
        engine::Image* found = nullptr;
        for (auto& slot : inventory)
            if (slot && slot->sprite() && spriteName(*slot.get()) == name) {
                found = slot.get();
                break;
            }
        if (!found) continue;
        gm->SaveMGR()->Save_ItemUse(name, std::string(), std::string(), std::string());
        emptySlot(*found);
        log().info("インベントリーから自動削除：" + name);
    }
}

void ItemManager::emptySlot(engine::Image& slot) {
    // The selection is cleared whichever slot is emptied: the select line sits on
    // the selected slot and is switched off with it.
    selectLine->setEnabled(false);
    slot.setEnabled(false);
    const engine::SpritePtr icon = slot.sprite();
    slot.setSprite(nullptr);
    selectItem = nullptr;
    // Slots holding the same item (the coins) show one loaded icon; it is given back
    // with the last of them, not once per slot.
    for (auto& other : inventory)
        if (other && other->sprite() == icon) return;
    gm->SpriteRelease(icon);
}

void ItemManager::playEnter() {
    if (AudioManager* audio = gm->AudioMGR())
        audio->PlayOneShot(SE::Enter);
    else
        log().warning("no audio manager: the item sound is not played");
}
