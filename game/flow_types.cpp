/*
 * Enters the game flow's component types, enums, fields and methods into the type registry under
 * text names, so that they can be reached by name instead of through C++ alone. One call to
 * registerFlowTypes covers the ending's types too. What is left out matters as much as what is
 * listed: members that only hold the state of a running game have no entry here, nor do methods
 * that other C++ code calls directly.
 */
#include "game/flow_types.h"

#include "ads/google_admob_controller.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/back_key.h"
#include "game/ending_types.h"
#include "game/fade_panel.h"
#include "game/flag.h"
#include "game/game_manager.h"
#include "game/object_call.h"
#include "game/room_move.h"
#include "hints/hint_manager.h"
#include "layout/camera_aspect.h"
#include "progress/item.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "puzzles/arrow_button.h"

void registerFlowTypes(engine::TypeRegistry& types) {
    types.addEnum<Flag::Type>("FlagType", {{"None", Flag::Type::None}, {"ImageFade", Flag::Type::ImageFade}});
    types.addEnum<ObjectCall::Type>("ObjectCallType",
                                    {{"None", ObjectCall::Type::None}, {"OpenKeep", ObjectCall::Type::OpenKeep}});
    // Adds GameComplete and SceneMove, so a caller that registers the flow types needs no separate
    // call for the ending.
    registerEndingTypes(types);

    // Finish is listed because the animation's end event calls it by name; Fade and WaitFade are
    // called from C++ and gameObj_Hide is run-time state.
    types.add<FadePanel>("FadePanel")
        .field("animator", &FadePanel::animator)
        .method("Finish", &FadePanel::Finish);

    // The gm member has no entry because onCreate fills it by searching the scene.
    types.add<Flag>("Flag").method("Action", &Flag::Action);

    // The order of this list is the priority: BackKey taps the first button that is shown and
    // would take the tap.
    types.add<BackKey>("BackKey").field("buttons", &BackKey::buttons);

    types.add<ObjectCall>("ObjectCall")
        .field("type", &ObjectCall::type)
        .field("target", &ObjectCall::target)
        .field("open", &ObjectCall::open)
        .field("item", &ObjectCall::item)
        .field("before", &ObjectCall::before)
        .field("after", &ObjectCall::after)
        .field("enterTheRoom", &ObjectCall::enterTheRoom)
        .method("Action", &ObjectCall::Action);

    types.add<RoomMove>("RoomMove").field("gm", &RoomMove::gm).method("Finish", &RoomMove::Finish);

    // Two entries carry more than a reference: the length of rooms_Tree sets how deep close-up
    // views may nest, and roomNum is the room the game begins in. The position in that stack, the
    // item waiting to be handed over and the input holds are run-time state and are not listed.
    types.add<GameManager>("GameManager")
        .field("title", &GameManager::title)
        .field("titleImage", &GameManager::titleImage)
        .field("roomParent_Move", &GameManager::roomParent_Move)
        .field("roomParent_NotMove", &GameManager::roomParent_NotMove)
        .field("rooms", &GameManager::rooms)
        .field("rooms_Image", &GameManager::rooms_Image)
        .field("rooms_Tree", &GameManager::rooms_Tree)
        .field("roomMoveValue", &GameManager::roomMoveValue)
        .field("blockPanel", &GameManager::blockPanel)
        .field("fadePanel", &GameManager::fadePanel)
        .field("settingPanel", &GameManager::settingPanel)
        .field("slider", &GameManager::slider)
        .field("continueButton", &GameManager::continueButton)
        .field("titleScreen", &GameManager::titleScreen)
        .field("googleAdMob", &GameManager::googleAdMob)
        .field("cameraAspect", &GameManager::cameraAspect)
        .field("roomSprites", &GameManager::roomSprites)
        .field("roomSprites_name", &GameManager::roomSprites_name)
        .field("saveManager", &GameManager::saveManager)
        .field("itemManager", &GameManager::itemManager)
        .field("audioManager", &GameManager::audioManager)
        .field("hintManager", &GameManager::hintManager)
        .field("game", &GameManager::game)
        .field("roomNum", &GameManager::roomNum)
        .field("arrow_L", &GameManager::arrow_L)
        .field("arrow_R", &GameManager::arrow_R)
        .field("arrow_Back", &GameManager::arrow_Back)
        .field("imageFadeCamera", &GameManager::imageFadeCamera)
        .field("object2D", &GameManager::object2D)
        .field("object2D_Animator", &GameManager::object2D_Animator)
        .field("finish", &GameManager::finish)
        .method("GameStart", &GameManager::GameStart)
        .method("SettingButton", &GameManager::SettingButton)
        .method("ArrowMove", &GameManager::ArrowMove)
        .method("Block", &GameManager::Block);
}
