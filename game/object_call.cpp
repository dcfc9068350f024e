/*
 * Decides what one trigger does: show or hide its picture, take the item in it, enter a further
 * view, or hand over to the manager. onCreate must run first, since it sets the gm that Action
 * relies on. A target not yet cleared goes to the manager's ObjectCall routine; a cleared one with
 * a picture is handled here, from the picture's active state.
 */
#include "game/object_call.h"

#include "audio/audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "progress/item.h"
#include "progress/save_manager.h"

void ObjectCall::onCreate() {
    gm = findGameManager(scene());
    if (open && open->sprite()) open->setSprite(gm->SpriteAtlasLoad(open->sprite()->name()));
    if (type == Type::OpenKeep && open && gm->SaveMGR()->Check_Clear(targetName())) open->gameObject().setActive(true);
}

void ObjectCall::onDisable() {
    // Leaving the view or room that holds this object closes its exclusive picture.
    if (type == Type::None && open && open->gameObject().activeSelf() && gm) gm->OpenImage_Switch(nullptr);
}

void ObjectCall::Action() {
    if (open && gm->SaveMGR()->Check_Clear(targetName())) {
        engine::GameObject& openObject = open->gameObject();
        if (openObject.activeSelf()) {
            // The item comes first: while it is active a call only takes it, and entering or
            // closing waits for a later call.
            if (item && item->gameObject().activeSelf()) {
                item->Get();
                return;
            }
            if (enterTheRoom) {
                gm->startRoutine(gm->ObjectCall(enterTheRoom.get()), "ObjectCall");
                return;
            }
            if (type == Type::OpenKeep)
                openObject.setActive(false);
            else
                gm->OpenImage_Switch(nullptr);
            log().info("閉じました");
        } else {
            if (type == Type::OpenKeep)
                openObject.setActive(true);
            else if (enterTheRoom)
                startRoutine(EnterTheRoom_Outo(600), "EnterTheRoom_Outo");
            else
                gm->OpenImage_Switch(&openObject);
            log().info("開きました");
        }
        return;
    }
    log().info("オブジェクトコール");
    gm->startRoutine(gm->ObjectCall(this), "ObjectCall");
}

void ObjectCall::ShowOpen(GameManager& manager) {
    if (type == Type::OpenKeep) {
        if (open) open->gameObject().setActive(true);
        return;
    }
    manager.OpenImage_Switch(open ? &open->gameObject() : nullptr);
}

// The local hold lasts until the coroutine ends, so with moveTime 600 input stays held for the 600
// ms wait plus the whole nested ObjectCall.
engine::Task<> ObjectCall::EnterTheRoom_Outo(int moveTime) {
    gm->Block(true);
    GameManager::InputHold hold = gm->HoldInput();
    ShowOpen(*gm);
    gm->AudioMGR()->PlayOneShot(SE::Door);
    log().info("入室");
    co_await engine::waitMs(moveTime);
    co_await gm->ObjectCall(enterTheRoom.get());
}
