// The inventory: a fixed row of slots in the user interface, the select line over the
// selected slot and the item panel that shows the selected item large. An item stands
// in a slot as the slot's sprite, whose name is the item's inventory name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/image.h"

class GameManager;

class ItemManager : public engine::Component {
public:
    // One row of the combination table: two ingredients, in either order, make newItem.
    struct ItemMatchingList {
        std::string item_1;
        std::string item_2;
        std::string newItem;
        ItemMatchingList() = default;
        ItemMatchingList(std::string se, std::string iv, std::string nw)
            : item_1(std::move(se)), item_2(std::move(iv)), newItem(std::move(nw)) {}
    };

    // Scene.
    engine::Ref<GameManager> gm;
    std::vector<engine::Ref<engine::Image>> inventory;
    engine::Ref<engine::Image> selectLine;
    engine::Ref<engine::GameObject> itemPanel;
    engine::Ref<engine::Image> itemPanel_Image;
    std::vector<ItemMatchingList> itemMatching;

    // Run time.
    engine::Ref<engine::Image> selectItem;
    bool debug_ItemAll = false;

    bool InventorySpaceCheck() const;
    void AddToInventory_Start(engine::SpritePtr s);
    void ItemPanel(bool b);
    void Debug_ItemAll();

    // Puts the item's icon into the first empty slot, selects it and shows it large.
    engine::Task<> AddToInventory(std::string item);
    // The selection step: the slot becomes selected and the select line moves onto it.
    void Select(engine::Image& slot);

    // Item selection, use and combination. Absent optional names are null in the
    // design; the save store treats an empty name as absent where it matters.
    engine::Task<> ItemSelect(int i);
    engine::Task<bool> ItemMathing(engine::Ref<engine::Image> select, engine::Ref<engine::Image> inventory);
    bool ItemUse(const std::string& use, const std::optional<std::string>& invName,
                 const std::optional<std::string>& get, const std::optional<std::string>& clear);
    bool ItemGet(const std::string& item, const std::optional<std::string>& invName);
    void ItemUse_Auto(const std::vector<std::string>& itemName);

private:
    // Empties a slot, gives its icon back and clears the selection.
    void emptySlot(engine::Image& slot);
    void playEnter();
};
