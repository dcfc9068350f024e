/*
 * Builds the table that lets scene data name the game's enums, components, fields and operations.
 * One function fills the registry in order: enums, then the per-area helpers, then the component
 * types listed here, each entry pairing a text name with a C++ value or member pointer. The text
 * is a contract with the data, while the C++ side can be renamed freely. The codec for combination
 * rows comes first, because a specialisation must be declared before anything would instantiate
 * the general template.
 */
#include "game/game_types.h"

#include <nlohmann/json.hpp>

#include "ads/google_admob_controller.h"
#include "ads/ads_types.h"
#include "audio/audio_manager.h"
#include "devtools/devtools_types.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_codecs.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/ending_types.h"
#include "game/fade_panel.h"
#include "game/flag.h"
#include "game/game_manager.h"
#include "game/object_call.h"
#include "game/room_move.h"
#include "hints/hint_manager.h"
#include "hints/hint_types.h"
#include "layout/camera_aspect.h"
#include "layout/layout_types.h"
#include "progress/item.h"
#include "progress/item_manager.h"
#include "progress/progress_types.h"
#include "progress/save_manager.h"
#include "puzzles/arrow_button.h"
#include "puzzles/button_controller.h"
#include "puzzles/character_types.h"
#include "puzzles/dial_types.h"
#include "puzzles/gimmick_types.h"

// A combination row: {"item_1": "A", "item_2": "B", "newItem": "C"} or ["A", "B", "C"].
template <>
struct engine::FieldCodec<ItemManager::ItemMatchingList> {
    // Accepts both row forms and fills the row in place. ["A", "B", "C"] is taken by position, so
    // its order matters, while the object form goes by key and may list its keys in any order.
    static void read(ItemManager::ItemMatchingList& out, const Json& j, LoadContext& ctx) {
        if (j.is_array() && j.size() == 3) {
            FieldCodec<std::string>::read(out.item_1, j[0], ctx);
            FieldCodec<std::string>::read(out.item_2, j[1], ctx);
            FieldCodec<std::string>::read(out.newItem, j[2], ctx);
            return;
        }
        // An array of any other length also ends here: ["A", "B"] fails the size test above, is
        // not an object, and throws.
        if (!j.is_object()) throw ContentError("a combination row is an object {item_1, item_2, newItem}");
        // A key that is absent leaves its field as it was, so {"item_1": "A"} sets one string and
        // raises no error. A misspelt key does throw, and fields read before it keep their new
        // values.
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
    // The row's fields are plain strings with no reference into the scene, so assignment is a full
    // copy and the clone context goes unused.
    static void copy(const ItemManager::ItemMatchingList& src, ItemManager::ItemMatchingList& dst, CloneContext&) {
        dst = src;
    }
};

void registerGameTypes(engine::TypeRegistry& types) {
    // Names are tied to enumerators pair by pair, so a new SE value needs its own pair here before
    // data can name it.
    types.addEnum<SE>("SE", {{"none", SE::none},
                             {"Cursor", SE::Cursor},
                             {"Key_Oven", SE::Key_Oven},
                             {"UnPlug", SE::UnPlug},
                             {"PlugIN", SE::PlugIN},
                             {"Enter", SE::Enter},
                             {"Pi", SE::Pi},
                             {"Door", SE::Door},
                             {"Match", SE::Match},
                             {"IshiKudakeru", SE::IshiKudakeru},
                             {"Card", SE::Card},
                             {"PaperTear", SE::PaperTear}});
    types.addEnum<SpritePackage>("SpritePackage", {{"none", SpritePackage::none},
                                                   {"Room", SpritePackage::Room},
                                                   {"ItemIcon", SpritePackage::ItemIcon},
                                                   {"BackgroundImage", SpritePackage::BackgroundImage}});

    // Flag and ObjectCall each nest an enum called Type with a None value; the registered names
    // FlagType and ObjectCallType keep the two apart.
    types.addEnum<Flag::Type>("FlagType", {{"None", Flag::Type::None}, {"ImageFade", Flag::Type::ImageFade}});
    types.addEnum<ObjectCall::Type>("ObjectCallType",
                                    {{"None", ObjectCall::Type::None}, {"OpenKeep", ObjectCall::Type::OpenKeep}});

    // Enumerations first: a bindable operation taking one learns its value names when
    // it is registered.
    registerProgressTypes(types);
    registerCharacterTypes(types);
    registerLayoutTypes(types);
    registerDevtoolsTypes(types);
    registerGimmickTypes(types);
    registerDialTypes(types);
    registerHintTypes(types);
    registerAdsTypes(types);
    registerEndingTypes(types);

    // The calls chain, each adding one member to the entry that add opened. The member pointer
    // carries the field's C++ type, so that type can change in the class without an edit here,
    // provided a codec exists for the new one.
    types.add<CameraAspect>("CameraAspect")
        .field("camera_UI", &CameraAspect::camera_UI)
        .field("uiMax", &CameraAspect::uiMax)
        .field("camera_2D", &CameraAspect::camera_2D)
        .field("camera_Fade", &CameraAspect::camera_Fade)
        .field("baseWidth", &CameraAspect::baseWidth)
        .field("baseHeight", &CameraAspect::baseHeight)
        .field("heightBase_Width", &CameraAspect::heightBase_Width)
        .field("heightBase_Height", &CameraAspect::heightBase_Height)
        .field("width_Width", &CameraAspect::width_Width)
        .field("width_Height", &CameraAspect::width_Height)
        .method("Action", &CameraAspect::Action);

    // Only data is offered for SaveManager: with no method entry, its operations are reached from
    // C++, as ObjectCall does with Check_Clear.
    types.add<SaveManager>("SaveManager")
        .field("gm", &SaveManager::gm)
        .field("item_ClearSavePlus", &SaveManager::item_ClearSavePlus);

    // PlayOneShot is called with an SE value, as in ObjectCall::EnterTheRoom_Outo, so this entry
    // depends on the SE enum having been added earlier in the function.
    types.add<AudioManager>("AudioManager")
        .field("bgm", &AudioManager::bgm)
        .field("se", &AudioManager::se)
        .field("audioMixer", &AudioManager::audioMixer)
        .field("audioClips", &AudioManager::audioClips)
        .field("bgmBlock", &AudioManager::bgmBlock)
        .field("seBlock", &AudioManager::seBlock)
        .field("bgmSlider", &AudioManager::bgmSlider)
        .field("seSlider", &AudioManager::seSlider)
        .method("PlayOneShot", &AudioManager::PlayOneShot)
        .method("BgmPlay", &AudioManager::BgmPlay)
        .method("MuteButton", &AudioManager::MuteButton)
        .method("SetBGM", &AudioManager::SetBGM)
        .method("SetSE", &AudioManager::SetSE);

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

    // ButtonController and ArrowButton are separate entries although they share names such as
    // pressOffsetY and click. A field listed for one is not gained by the other: up and
    // spriteRenderer, for instance, appear here but not for ArrowButton.
    types.add<ButtonController>("ButtonController")
        .field("buttonEnabled", &ButtonController::buttonEnabled)
        .field("image", &ButtonController::image)
        .field("spriteRenderer", &ButtonController::spriteRenderer)
        .field("pressedSprite", &ButtonController::pressedSprite)
        .field("pressOffsetY", &ButtonController::pressOffsetY)
        .field("defaultColor", &ButtonController::defaultColor)
        .field("pressColor", &ButtonController::pressColor)
        .field("up", &ButtonController::up)
        .field("click", &ButtonController::click)
        .method("ButtonEnabled", &ButtonController::ButtonEnabled);

    types.add<ArrowButton>("ArrowButton")
        .field("image", &ArrowButton::image)
        .field("pressedSprite", &ArrowButton::pressedSprite)
        .field("pressOffsetY", &ArrowButton::pressOffsetY)
        .field("defaultColor", &ArrowButton::defaultColor)
        .field("pressColor", &ArrowButton::pressColor)
        .field("click", &ArrowButton::click)
        .method("buttonONOFF", &ArrowButton::buttonONOFF);

    types.add<FadePanel>("FadePanel")
        .field("animator", &FadePanel::animator)
        .method("Finish", &FadePanel::Finish);

    types.add<Flag>("Flag").method("Action", &Flag::Action);

    // No gm field is listed because onCreate finds the manager by its tag; SaveManager,
    // ItemManager and RoomMove do list theirs. The entry is for the global class, not for
    // GameManager::ObjectCall, the routine of the same name.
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

    // Members such as roomTreeNum and roomNum_Move are left out because they are run-time state,
    // starting from their initialisers at -1 and 0, whereas roomNum can be set by the scene.
    // spriteAtlas and shareSpriteAtlas could not be listed in this form, as C++ has no pointer to
    // a reference member. Of the methods, GameStart and ArrowMove return tasks while SettingButton
    // and Block return nothing, and both kinds are registered the same way.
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
