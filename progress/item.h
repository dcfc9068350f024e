// Scene items whose look depends on progress: a pick-up (ItemGet) lying in a room or
// in an opened object, and a placed item (ItemOut) shown once the right item was used
// there. Both decide their state when they are created, by asking the save store.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

class GameManager;
class ItemManager;
class SaveManager;
class View;

class Item : public engine::Component {
public:
    enum class Type : int { none = 0, Image = 1, SpriteRender = 2 };
    enum class ColliderType : int { none = 0, Polygon = 1 };

    // The scene object's name without its first four characters (set at creation).
    std::string itemName;
    engine::Ref<GameManager> gm;  // scene
    engine::Ref<engine::Image> image;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool itemShare = false;
    std::string itemShareName;
    Type type = Type::none;
    ColliderType colliderType = ColliderType::none;
    std::vector<engine::Ref<View>> view;

    // The item name a scene object's name gives: without its first four characters;
    // nothing when the name is not longer than that.
    static std::optional<std::string> withoutPrefix(const std::string& objectName);

    virtual void Get() {}
    virtual bool Out() { return false; }
    virtual bool ItemOut_Check() { return false; }

protected:
    // The base set-up: the item name, then atlas substitution of its picture.
    void onCreate() override;

    // The managers through gm; nullptr (with a warning) when the scene lacks them.
    SaveManager* saveStore() const;
    ItemManager* inventoryOf() const;
    // The inventory name to pass on: itemShareName for a shared item, else absent.
    std::optional<std::string> inventoryName() const;
    // False (with a warning) for an item whose scene object name gave no item name.
    bool hasItemName() const;
};

// A pick-up: taken into the inventory when the player takes it, gone from then on.
class ItemGet : public Item {
public:
    void Get() override;

protected:
    void onCreate() override;
};

// A placed item: hidden until the right item is used there, shown from then on.
class ItemOut : public Item {
public:
    bool Out() override;
    bool ItemOut_Check() override;

protected:
    void onCreate() override;

private:
    // Placed: the touch area chosen by colliderType off, the picture on.
    void showPlaced();
    void switchOffTouchArea();
};
