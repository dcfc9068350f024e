// Item-requesting characters: the starting state from the save store and the chain
// link, the atlas substitution of the pictures, the bubble icon, and the hand-over.
#include "puzzles/character_item_request.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"

void Character_ItemRequest::onCreate() { startRoutine(setUp(), "Character_ItemRequest"); }

engine::Task<> Character_ItemRequest::setUp() {
    const std::string& own = gameObject().name();
    gm = findGameManager(*this, "it keeps its scene state");
    if (!gm) co_return;

    if (SaveManager* save = gm->SaveMGR()) {
        if (save->Check_Clear(own))
            ActiveMode(false);
        else if (zentei && save->Check_Clear(zentei->gameObject().name()))
            ActiveMode(true);
        else if (zentei)
            ActiveMode(false);
    } else {
        log().warning("character \"" + own + "\" cannot reach the save store; it keeps its scene state");
    }

    if (spriteRenderer) gm->Sprites().Substitute(*spriteRenderer.get(), log());
    if (milla_After) {
        const std::string name = milla_After->name();
        milla_After = gm->SpriteAtlasLoad(name);
        if (!milla_After) log().warning("the game atlas has no sprite " + name);
    }

    if (!useItem) co_return;
    // The routine is owned by this component, so the bubble icon still exists when the
    // load returns unless the whole character went with it.
    engine::SpritePtr icon = co_await gm->SpriteLoad(useItem->gameObject().name(), SpritePackage::ItemIcon);
    if (!icon) log().warning("character \"" + own + "\": no item icon " + useItem->gameObject().name());
    if (useItem) useItem->setSprite(std::move(icon));
}

void Character_ItemRequest::ActiveMode(bool b) {
    if (spriteRenderer) {
        engine::Color c = spriteRenderer->color();
        c.a = b ? 1.0f : 0.0f;
        spriteRenderer->setColor(c);
    }
    for (auto& collider : collider2Ds)
        if (collider) collider->setEnabled(b);
}

engine::Task<> Character_ItemRequest::Button() {
    ItemManager* items = gm ? gm->ItemMGR() : nullptr;
    if (!items) {
        log().warning("character \"" + gameObject().name() + "\" cannot reach the inventory");
        co_return;
    }
    const bool served = items->ItemUse(useItemName, std::nullopt, getItemName, gameObject().name());
    if (!served) {
        setBubble(!(fukidashiAnimator && fukidashiAnimator->gameObject().activeSelf()));
        co_return;
    }

    gm->Block(true);
    GameManager::InputHold hold = gm->HoldInput();
    setBubble(false);
    co_await engine::waitMs(kAfterPictureMs);
    if (spriteRenderer) spriteRenderer->setSprite(milla_After);
    co_await engine::waitMs(kReturnItemMs);
    // A full inventory refuses the item with its own log line; the hand-over still ends.
    if (getItemName.empty())
        log().warning("character \"" + gameObject().name() + "\" has no item to give back");
    else
        items->ItemGet(getItemName, std::nullopt);
    ActiveMode(false);
    if (next) next->ActiveMode(true);
    gm->Block(false);
}

void Character_ItemRequest::onDisable() { setBubble(false); }

void Character_ItemRequest::setBubble(bool shown) {
    if (fukidashiAnimator) fukidashiAnimator->gameObject().setActive(shown);
}
