#include "game/game_manager.h"

#include "audio/audio_manager.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "game/fade_panel.h"
#include "layout/camera_aspect.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "puzzles/arrow_button.h"

using engine::SpritePtr;

GameManager* findGameManager(engine::Scene& scene) {
    engine::GameObject* o = scene.findActiveWithTag("GameManager");
    return o ? o->getComponent<GameManager>() : nullptr;
}

void GameManager::onCreate() {
    engine().platform().setMultiTouchEnabled(false);
    engine().platform().setTargetFrameRate(60);
    engine().log().setEnabled(false);
    if (titleScreen) titleScreen->setSprite(titleImage);
}

void GameManager::onStart() {
    cameraAspect->Action();
    fadePanel->Fade("In", false);
    const std::string progress = saveManager->DataPath();
    if (!progress.empty() && engine::files::exists(progress)) continueButton->setInteractable(true);
    if (engine::files::exists(saveManager->DataPath_System())) {
        // A settings file that cannot be read leaves the scene's sound values.
        if (auto s = saveManager->Load_System()) audioManager->SaveData_Load(s->bgmMute, s->seMute, s->bgmVol, s->seVol);
    }
}

engine::Task<> GameManager::GameStart(std::string type) {
    // The title buttons stay pressable during the fade; a second start would load
    // everything twice into the same slots.
    if (starting_) {
        log().warning("GameStart is already running; ignored " + type);
        co_return;
    }
    starting_ = true;
    audioManager->PlayOneShot(SE::Cursor);
    co_await fadePanel->WaitFade("Out");
    slider->gameObject().setActive(true);

    if (type == "Continue") {
        saveManager->SaveData_Load();
        if (saveManager->Check_Clear("GameClear")) gameClear = true;
    }
    slider->setValue(0.1f);

    for (std::size_t i = 0; i < rooms_Image.size(); ++i) {
        SpritePtr s = co_await SpriteLoad("Main_" + std::to_string(i), SpritePackage::Room);
        rooms_Image[i]->setSprite(s);
    }
    if (roomSprites.size() < roomSprites_name.size()) roomSprites.resize(roomSprites_name.size());
    for (std::size_t i = 0; i < roomSprites_name.size(); ++i) {
        roomSprites[i] = co_await SpriteLoad(roomSprites_name[i], SpritePackage::Room);
        slider->setValue(slider->value() + 0.8f / static_cast<float>(roomSprites_name.size()));
    }
    // Copy: the list is the store's own and must not change under the loop.
    const std::vector<std::string> saved = saveManager->Check_Inventory();
    for (const std::string& name : saved) {
        SpritePtr s = co_await SpriteLoad(name, SpritePackage::ItemIcon);
        itemManager->AddToInventory_Start(s);
    }

    slider->setValue(0.92f);
    shareSpriteAtlas = co_await engine().assets().loadAtlas("ShareSpriteAtlas");
    slider->setValue(0.94f);
    spriteAtlas = co_await engine().assets().loadAtlas("Assets/" + title + "/Sprites/SpriteAtlas.spriteatlas");
    slider->setValue(0.96f);
    for (int i = 0; i < 10; ++i) sprite_Number[i] = ShareSpriteAtlasLoad("Num_" + std::to_string(i));
    engine::AudioClipPtr music = co_await engine().assets().loadAudioClip("Assets/" + title + "/BGM");
    audioManager->BgmClip(music);
    slider->setValue(1.0f);
    co_await engine::waitMs(500);

    slider->gameObject().setActive(false);
    if (engine::GameObject* screen = titleScreen->gameObject().parent()) screen->setActive(false);
    object2D->setActive(true);
    game->setActive(true);
    audioManager->BgmPlay();
    fadePanel->Fade("In", true);
    starting_ = false;
}

void GameManager::SettingButton() {
    audioManager->PlayOneShot(SE::Cursor);
    if (!settingPanel->activeSelf()) {
        settingPanel->setActive(true);
        return;
    }
    saveManager->Save_System(audioManager->Mute("BGM"), audioManager->Mute("SE"), audioManager->Volume("BGM"),
                             audioManager->Volume("SE"));
    settingPanel->setActive(false);
    log().info("SystemSave");
}

bool GameManager::DebugMode(const std::string& name) {
    (void)name;
    return false;  // no debug component in this scene
}

void GameManager::Block(bool b) {
    blockPanel->setEnabled(b);
    log().info(std::string("Block : ") + (b ? "True" : "False"));
}

engine::Task<SpritePtr> GameManager::SpriteLoad(std::string name, SpritePackage spriteType) {
    const char* folder = nullptr;
    switch (spriteType) {
        case SpritePackage::none: folder = "/Sprites/"; break;
        case SpritePackage::Room: folder = "/Sprites/Room/"; break;
        case SpritePackage::ItemIcon: folder = "/Sprites/ItemIcon/"; break;
        case SpritePackage::BackgroundImage: folder = "/Sprites/BackgroundImage/"; break;
    }
    SpritePtr result;
    if (folder) result = co_await engine().assets().loadSprite("Assets/" + title + folder + name + ".png");
    log().info("スプライトをロード");
    co_return result;
}

void GameManager::SpriteRelease(const SpritePtr& sprite) {
    const std::string name = sprite ? sprite->name() : std::string();
    engine().assets().release(sprite);
    log().info("スプライトをリリース：" + name);
}

SpritePtr GameManager::SpriteAtlasLoad(const std::string& name) const {
    return spriteAtlas ? spriteAtlas->getSprite(name) : nullptr;
}

SpritePtr GameManager::ShareSpriteAtlasLoad(const std::string& name) const {
    return shareSpriteAtlas ? shareSpriteAtlas->getSprite(name) : nullptr;
}

std::vector<SpritePtr> GameManager::SpritesAtlasLoad(const std::vector<SpritePtr>& before) const {
    std::vector<SpritePtr> out(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        out[i] = before[i] ? SpriteAtlasLoad(before[i]->name()) : nullptr;
    return out;
}

std::vector<SpritePtr> GameManager::ShareSpritesAtlasLoad(const std::vector<SpritePtr>& before) const {
    std::vector<SpritePtr> out(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        out[i] = before[i] ? ShareSpriteAtlasLoad(before[i]->name()) : nullptr;
    return out;
}

engine::Task<> GameManager::ArrowMove(std::string type) {
    Block(true);
    audioManager->PlayOneShot(SE::Cursor);
    const int last = static_cast<int>(rooms.size()) - 1;
    if (type == "L" || type == "R") {
        const bool left = type == "L";
        roomNum_Move = left ? (roomNum == 0 ? last : roomNum - 1) : (roomNum == last ? 0 : roomNum + 1);
        engine::Transform& moving = roomParent_Move->transform();
        rooms[roomNum]->transform().setParent(&moving, true);
        rooms[roomNum_Move]->transform().setParent(&moving, true);
        const engine::Vec3 side = roomMoveValue->transform().position();
        rooms[roomNum_Move]->transform().setPosition({left ? side.x : -side.x, side.y, 0.0f});
        rooms[roomNum_Move]->setActive(true);
        roomParent_Move->play(left ? "Arrow_L" : "Arrow_R");
    }
    co_return;
}

void GameManager::ArrowFinish() {
    rooms[roomNum]->setActive(false);
    engine::Transform& resting = roomParent_NotMove->transform();
    rooms[roomNum]->transform().setParent(&resting, true);
    rooms[roomNum_Move]->transform().setParent(&resting, true);
    roomNum = roomNum_Move;
    Block(false);
}

void GameManager::ArrowSwitch(const std::string& type) {
    if (type == "LR") {
        arrow_Back->buttonONOFF(false);
        arrow_L->buttonONOFF(true);
        arrow_R->buttonONOFF(true);
    } else if (type == "Back") {
        arrow_L->buttonONOFF(false);
        arrow_R->buttonONOFF(false);
        arrow_Back->buttonONOFF(true);
    }
}
