/*
 * Takes the game from the title screen into play, then turns between rooms and opens and closes
 * close-up views. Open views form a stack, rooms_Tree, with roomTreeNum as its top index and -1
 * when the room itself shows. Two things feed the input block: a switch set through Block and a
 * count of InputHold objects; a change to either refreshes the block panel. A view change has two
 * halves: a routine starts the animation through ViewTransition, and its end event reaches
 * FlagManager, which drops the hold and settles what follows. A room turn is split in the same way
 * between ArrowMove and ArrowFinish.
 */
#include "game/game_manager.h"

#include "audio/audio_manager.h"
#include "devtools/a_debug.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "game/fade_panel.h"
#include "game/object_call.h"
#include "layout/camera_aspect.h"
#include "progress/item.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "progress/view.h"
#include "puzzles/arrow_button.h"

using engine::SpritePtr;

GameManager* findGameManager(engine::Scene& scene) {
    engine::GameObject* o = scene.findActiveWithTag("GameManager");
    return o ? o->getComponent<GameManager>() : nullptr;
}

// The same lookup for a component, with a missing manager reported together with what will not
// work. Null is still returned, so the caller has to stop by itself.
GameManager* findGameManager(const engine::Component& who, std::string_view consequence) {
    GameManager* gm = findGameManager(who.scene());
    if (!gm) reportNoGameManager(who, consequence);
    return gm;
}

void reportNoGameManager(const engine::Component& who, std::string_view consequence) {
    who.reportMissing("gm", "GameManager", consequence);
}

void GameManager::onCreate() {
    engine().platform().setMultiTouchEnabled(false);
    engine().platform().setTargetFrameRate(60);
    engine().log().setEnabled(false);
    if (titleScreen) titleScreen->setSprite(titleImage);
}

void GameManager::onStart() {
    cameraAspect->Action();
    fadePanel->Fade("In", FadePanel::AfterFade::Keep);
    const std::string progress = saveManager->DataPath();
    // Without a progress file the button keeps the state the scene gave it.
    if (!progress.empty() && engine::files::exists(progress)) continueButton->setInteractable(true);
    if (engine::files::exists(saveManager->DataPath_System())) {
        // A settings file that cannot be read leaves the scene's sound values.
        if (auto s = saveManager->Load_System()) audioManager->SaveData_Load(s->bgmMute, s->seMute, s->bgmVol, s->seVol);
    }
}

// Loads the pictures, atlases and music behind the faded-out title, then shows the game. The loads
// are awaited one after another, with the slider moved between them. Only "Continue" reads the
// save here, and it does so before the inventory is restored from the store further down.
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

    // Pictures are named by index, Main_0 for the first, so the order of rooms_Image decides which
    // room gets which picture.
    for (std::size_t i = 0; i < rooms_Image.size(); ++i) {
        SpritePtr s = co_await SpriteLoad("Main_" + std::to_string(i), SpritePackage::Room);
        // A turn shows the next room at once: its picture is never given up for others.
        if (s && s->texture()) s->texture()->keepResident = true;
        rooms_Image[i]->setSprite(s);
    }
    // One slot for each name, because the loop writes by index. ObjectCall later searches this
    // list by sprite name.
    if (roomSprites.size() < roomSprites_name.size()) roomSprites.resize(roomSprites_name.size());
    for (std::size_t i = 0; i < roomSprites_name.size(); ++i) {
        roomSprites[i] = co_await SpriteLoad(roomSprites_name[i], SpritePackage::Room);
        // The names share 0.8 of the bar: with 40 of them each load adds 0.02, which takes it from
        // 0.1 to about 0.9. An empty list never gets here, so there is no division by zero.
        slider->setValue(slider->value() + 0.8f / static_cast<float>(roomSprites_name.size()));
    }
    // Copy: the list is the store's own and must not change under the loop.
    const std::vector<std::string> saved = saveManager->Check_Inventory();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        // Each icon takes a load; a list longer than the row (a hand-edited or
        // damaged file) must not hold the loading screen for the ones that cannot show.
        if (!itemManager->InventorySpaceCheck()) {
            log().warning("the saved inventory holds " + std::to_string(saved.size()) + " items; the row is full, " +
                          std::to_string(saved.size() - i) + " are not shown");
            break;
        }
        SpritePtr s = co_await SpriteLoad(saved[i], SpritePackage::ItemIcon);
        itemManager->AddToInventory_Start(s);
    }

    slider->setValue(0.92f);
    shareSpriteAtlas = co_await engine().assets().loadAtlas("ShareSpriteAtlas");
    slider->setValue(0.94f);
    spriteAtlas = co_await engine().assets().loadAtlas(SpriteStore::AtlasAddress(title));
    slider->setValue(0.96f);
    // Num_0 to Num_9 are looked up in the shared atlas, so this has to come after its load.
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
    fadePanel->Fade("In", FadePanel::AfterFade::Hide);
    starting_ = false;
}

// One button both opens and closes the panel. The sound settings are saved only on the closing
// press, while a press on a closed panel just opens it.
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
    if (!a_Debug) return false;
    log().info("Debug Mode Event");
    if (name == "AutoScreenShot") return a_Debug->autoScreenShot;
    return a_Debug->DebugMode();
}

// This is a switch and not a count: one Block(false) undoes any number of Block(true) calls.
// Routines that must stay blocked whatever others do with the switch take an InputHold as well.
void GameManager::Block(bool b) {
    blockSwitch_ = b;
    applyBlock();
    log().info(std::string("Block : ") + (b ? "True" : "False"));
}

void GameManager::applyBlock() {
    // Also reached from a hold released while the scene is torn down.
    if (engine::Image* panel = blockPanel.get()) panel->setEnabled(InputBlocked());
}

GameManager::InputHold GameManager::HoldInput() { return InputHold(*this); }

// Each hold adds one to the count, and its release takes that one off again, so holds may overlap
// in any order.
GameManager::InputHold::InputHold(GameManager& gm) : gm_(&gm) {
    ++gm.holds_;
    gm.applyBlock();
}

// The count moves along with the reference: holds_ stays the same, and the emptied source has
// nothing left to release.
GameManager::InputHold::InputHold(InputHold&& other) noexcept : gm_(other.gm_) { other.gm_.reset(); }

// Gives back its own hold before taking the other's. When turnHold_ already holds and is assigned
// a new HoldInput(), the count goes from 1 to 2 and back to 1.
GameManager::InputHold& GameManager::InputHold::operator=(InputHold&& other) noexcept {
    if (this != &other) {
        release();
        gm_ = other.gm_;
        other.gm_.reset();
    }
    return *this;
}

void GameManager::InputHold::release() {
    GameManager* gm = gm_.get();
    // Cleared before the count goes down, so a second release finds null and does nothing.
    gm_.reset();
    if (!gm) return;
    --gm->holds_;
    gm->applyBlock();
}

// Gives null when there is no address for the name, so callers must allow for a missing sprite.
// The name is taken by value, which keeps it alive in the coroutine across the wait.
engine::Task<SpritePtr> GameManager::SpriteLoad(std::string name, SpritePackage spriteType) {
    const std::string address = SpriteStore::Address(title, name, spriteType);
    SpritePtr result;
    if (!address.empty()) result = co_await engine().assets().loadSprite(address);
    log().info("スプライトをロード");
    co_return result;
}

void GameManager::SpriteRelease(const SpritePtr& sprite) { SpriteStore::Release(engine().assets(), log(), sprite); }

SpritePtr GameManager::SpriteAtlasLoad(const std::string& name) const { return sprites_.AtlasSprite(name); }

SpritePtr GameManager::ShareSpriteAtlasLoad(const std::string& name) const { return sprites_.ShareAtlasSprite(name); }

std::vector<SpritePtr> GameManager::SpritesAtlasLoad(const std::vector<SpritePtr>& before) const {
    return sprites_.AtlasSprites(before);
}

std::vector<SpritePtr> GameManager::ShareSpritesAtlasLoad(const std::vector<SpritePtr>& before) const {
    return sprites_.ShareAtlasSprites(before);
}

// "L" and "R" only start a turn; the switch stays on until ArrowFinish. "Back" closes the top
// view, and there FlagManager clears the switch after the transition.
engine::Task<> GameManager::ArrowMove(std::string type) {
    Block(true);
    InputHold hold = HoldInput();
    audioManager->PlayOneShot(SE::Cursor);
    const int last = static_cast<int>(rooms.size()) - 1;
    if (type == "L" || type == "R") {
        const bool left = type == "L";
        // Wraps at both ends: with four rooms, "L" from 0 goes to 3 and "R" from 3 goes to 0.
        roomNum_Move = left ? (roomNum == 0 ? last : roomNum - 1) : (roomNum == last ? 0 : roomNum + 1);
        engine::Transform& moving = roomParent_Move->transform();
        // Both rooms go under the moving parent, so that one animation carries them together.
        rooms[roomNum]->transform().setParent(&moving, true);
        rooms[roomNum_Move]->transform().setParent(&moving, true);
        const engine::Vec3 side = roomMoveValue->transform().position();
        // The new room waits on the side it comes from: with roomMoveValue at x = 20 it stands at
        // 20 for "L" and at -20 for "R".
        rooms[roomNum_Move]->transform().setPosition({left ? side.x : -side.x, side.y, 0.0f});
        rooms[roomNum_Move]->setActive(true);
        // A member, because the turn is still playing when this routine ends; ArrowFinish releases
        // it.
        turnHold_ = HoldInput();
        roomParent_Move->play(left ? "Arrow_L" : "Arrow_R");
    } else if (type == "Back") {
        // The back arrow is shown only while a view is open; a pop of an empty stack
        // would index before the stack.
        const int closedIndex = roomTreeNum;
        ::ObjectCall* closed = viewAt(closedIndex);
        if (!closed) {
            log().warning("ArrowMove(Back) with no close-up view open");
            Block(false);
            co_return;
        }
        // Popped before the transition, while the slot keeps its view. Closing entry 2 therefore
        // makes the check below expect top 1 with the view still in slot 2.
        --roomTreeNum;
        co_await ViewTransition();
        if (!viewStackKept(closedIndex - 1, closedIndex, closed, "ArrowMove(Back)", "no view is closed")) co_return;
        closed->target->gameObject().setActive(false);
        rooms_Tree[static_cast<std::size_t>(closedIndex)].reset();
        ShowUnderneath();
    }
}

// Second half of a turn. The old room is hidden and both rooms return to the resting parent while
// roomNum still names the old one; only then does the new room become current and input come back.
void GameManager::ArrowFinish() {
    rooms[roomNum]->setActive(false);
    engine::Transform& resting = roomParent_NotMove->transform();
    rooms[roomNum]->transform().setParent(&resting, true);
    rooms[roomNum_Move]->transform().setParent(&resting, true);
    roomNum = roomNum_Move;
    turnHold_.release();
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

// Expects roomTreeNum to be lowered already. At -1 the room picture and the side arrows return;
// otherwise the view now on top is shown and the back arrow stays.
void GameManager::ShowUnderneath() {
    if (roomTreeNum == -1) {
        rooms_Image[static_cast<std::size_t>(roomNum)]->gameObject().setActive(true);
        ArrowSwitch("LR");
    } else if (::ObjectCall* top = viewAt(roomTreeNum)) {
        top->target->gameObject().setActive(true);
    } else {
        log().error("no close-up view at stack entry " + std::to_string(roomTreeNum) + " to show");
    }
}

// Returns as soon as the animation has started, not when it ends, so callers swap pictures and
// objects while it plays.
engine::Task<> GameManager::ViewTransition() {
    imageFadeCamera->setEnabled(true);
    co_await engine::waitMs(50);
    imageFadeCamera->setEnabled(false);
    // Held until the animation's end event reaches FlagManager.
    transitionHold_ = HoldInput();
    object2D_Animator->play("GameScreenFade");
}

::ObjectCall* GameManager::viewAt(int index) const {
    // Also covers -1, the value for no open view, so callers can pass roomTreeNum as it is. A
    // cleared slot gives null too.
    if (index < 0 || index >= static_cast<int>(rooms_Tree.size())) return nullptr;
    return rooms_Tree[static_cast<std::size_t>(index)].get();
}

// Asked after a wait, during which other routines may have changed the stack. The top index and
// the slot are separate because a closing caller has already popped: closing view 1 asks for top 0
// and index 1. On false the caller must leave the views alone.
bool GameManager::viewStackKept(int top, int index, const ::ObjectCall* view, std::string_view what,
                                std::string_view consequence, std::string_view when) {
    // The null test matters: a view that is gone and an emptied slot would otherwise compare
    // equal.
    if (roomTreeNum == top && view && viewAt(index) == view) return true;
    log().error(std::string(what) + ": the view stack changed " + std::string(when) + "; " + std::string(consequence));
    return false;
}

::ObjectCall* GameManager::topView(const char* what) {
    ::ObjectCall* top = viewAt(roomTreeNum);
    if (!top) log().warning(std::string(what) + " with no close-up view open");
    return top;
}

// Pushes the trigger's view on the stack, gives it a picture if it has none, and hides what lies
// underneath once the transition has started. On success the switch is left on for FlagManager to
// clear.
engine::Task<> GameManager::ObjectCall(::ObjectCall* objectCall) {
    Block(true);
    InputHold hold = HoldInput();
    if (!objectCall) {
        log().warning("ObjectCall without a trigger");
        Block(false);
        co_return;
    }
    // The stack's length is the deepest nesting the scene allows; one more would
    // write past it.
    if (roomTreeNum + 1 >= static_cast<int>(rooms_Tree.size())) {
        log().error("close-up views nest deeper than rooms_Tree allows: " + objectCall->gameObject().path());
        Block(false);
        co_return;
    }
    ++roomTreeNum;
    const int index = roomTreeNum;
    rooms_Tree[static_cast<std::size_t>(index)] = objectCall;
    // Used in place of the raw pointer after the wait, so a trigger destroyed meanwhile reads as
    // null.
    engine::Ref<::ObjectCall> opened(objectCall);

    engine::SpriteRenderer& target = *objectCall->target;
    // A target that has a picture keeps it, so the save is consulted only for an empty one, and a
    // picture set by AfterChange_Clear survives reopening.
    if (!target.sprite()) {
        auto pick = [&](const std::string& name) -> SpritePtr {
            for (auto& s : roomSprites)
                if (s && s->name() == name) return s;
            return nullptr;
        };
        // The save is asked under the trigger's object name, but the picture goes by targetName: a
        // target name "Box" gives "Box_After" once solved and "Box" before. Without a match the
        // sprite is null.
        if (saveManager->Check_After(objectCall->gameObject().name())) {
            target.setSprite(pick(objectCall->targetName() + "_After"));
            if (objectCall->after) objectCall->after->setActive(true);
            log().info("セーブデータのクリアチェック：アフター");
        } else {
            target.setSprite(pick(objectCall->targetName()));
            if (objectCall->before) objectCall->before->setActive(true);
            log().info("セーブデータのクリアチェック：初期" + objectCall->gameObject().name());
        }
    }

    co_await ViewTransition();

    if (!viewStackKept(index, index, opened.get(), "ObjectCall", "the view is not shown")) co_return;
    // A deeper view covers another view, and the back arrow is already showing. The first one
    // covers the room, so the arrows change as well.
    if (index != 0) {
        if (::ObjectCall* below = viewAt(index - 1)) below->target->gameObject().setActive(false);
    } else {
        rooms_Image[static_cast<std::size_t>(roomNum)]->gameObject().setActive(false);
        ArrowSwitch("Back");
    }
    opened->target->gameObject().setActive(true);
}

// Keeps at most one of these objects open. The old one is hidden first, so passing the same object
// again leaves it shown, and null only closes.
void GameManager::OpenImage_Switch(engine::GameObject* newTarget) {
    if (keep_Open) keep_Open->setActive(false);
    if (newTarget) newTarget->setActive(true);
    keep_Open = newTarget;
}

engine::Task<> GameManager::FlagManager(Flag::Type type) {
    if (type != Flag::Type::ImageFade) co_return;
    // Taken before transitionHold_ is released, so the count goes 1, 2, 1 and input does not open
    // for a moment in between.
    InputHold hold = HoldInput();
    transitionHold_.release();
    if (enterTheRoom) {
        co_await engine::waitMs(300);
        ::ObjectCall* trigger = enterTheRoom.get();
        // Cleared before the entry's own wait ends, so the next transition's end finds
        // no pending view.
        enterTheRoom.reset();
        // Started on the trigger and not awaited, so this routine ends at once with the switch
        // still on. An item waiting in flag_ItemGet stays there for the next transition's end.
        if (trigger) trigger->startRoutine(trigger->EnterTheRoom_Outo(1000), "EnterTheRoom_Outo");
        co_return;
    }
    if (flag_ItemGet.empty()) {
        Block(false);
        co_return;
    }
    co_await engine::waitMs(300);
    const std::string item = flag_ItemGet;
    // Emptied before the hand-over, so a later transition does not give the same item again.
    flag_ItemGet.clear();
    // With no free slot nothing would ever release the block and the game would be
    // stuck; what the save store recorded stays recorded.
    if (!itemManager->ItemGet(item, std::nullopt)) {
        log().warning("the item " + item + " could not be handed over: the inventory is full");
        Block(false);
    }
}

namespace {
// The pictures that show a solved view in the rooms (View, GameClear of its key) come on
// with its solve; at load they show themselves.
void showSolvedPictures(engine::Scene& scene, const std::string& key) {
    // Gathered first and switched on afterwards, so nothing ViewON does to the scene can disturb
    // the walk over its components.
    std::vector<::View*> found;
    for (engine::Component* c : scene.componentsInTreeOrder())
        if (auto* v = dynamic_cast<::View*>(c); v && v->type == ::View::Type::GameClear && v->searchSaveName == key)
            found.push_back(v);
    for (::View* v : found) v->ViewON();
}
}  // namespace

// Closes the top view as solved. The solve is recorded before the first wait, so it stands even if
// the view turns out not to be closable. SE::none skips both the sound and its 500 ms.
engine::Task<> GameManager::Back_Clear_NoChange(SE se, int waitTime, std::optional<std::vector<std::string>> outItems) {
    ::ObjectCall* found = topView("Back_Clear_NoChange");
    // Tested before Block(true), so leaving here has no block to undo.
    if (!found) co_return;
    Block(true);
    InputHold hold = HoldInput();
    const int index = roomTreeNum;
    const engine::Ref<::ObjectCall> top(found);
    saveManager->Save_Clear(top->targetName());
    if (outItems) itemManager->ItemUse_Auto(*outItems);
    co_await engine::waitMs(waitTime);
    if (se != SE::none) {
        audioManager->PlayOneShot(se);
        co_await engine::waitMs(500);
    }
    if (!viewStackKept(index, index, top.get(), "Back_Clear_NoChange", "it is not closed", "during its pause")) {
        // No transition has started yet, so no end event would clear the switch. After
        // ViewTransition, the failed check below can leave that to FlagManager.
        Block(false);
        co_return;
    }
    // FlagManager reads this when the animation ends, so it must be set before the transition, but
    // only once the view is certain to close.
    if (top->enterTheRoom) enterTheRoom = top;
    // Shown open as the view closes, also when the view behind it is entered after
    // the transition: until then the room would show the solved object closed (a
    // door with its letter windows blank) after the player saw it unlocked.
    top->ShowOpen(*this);
    showSolvedPictures(scene(), top->targetName());
    --roomTreeNum;
    co_await ViewTransition();

    if (!viewStackKept(index - 1, index, top.get(), "Back_Clear_NoChange", "no view is closed")) co_return;
    top->target->gameObject().setActive(false);
    // The target keeps its picture, which stays valid after the release.
    SpriteRelease(top->target->sprite());
    rooms_Tree[static_cast<std::size_t>(index)].reset();
    ShowUnderneath();
    log().info("CLEAR");
}

// Changes the top view in place, without popping the stack. The item waits in flag_ItemGet until
// FlagManager hands it over at the transition's end; an empty name leaves an item already waiting
// there.
engine::Task<> GameManager::AfterChange_Clear(std::string getItem) {
    ::ObjectCall* found = topView("AfterChange_Clear");
    if (!found) co_return;
    Block(true);
    InputHold hold = HoldInput();
    const engine::Ref<::ObjectCall> top(found);
    if (!getItem.empty()) flag_ItemGet = getItem;
    // Loaded ahead of the transition, so the swap does not have to wait for a file while the
    // animation plays.
    SpritePtr picture = co_await SpriteLoad(top->targetName() + "_After", SpritePackage::Room);
    co_await ViewTransition();
    // Only the view itself has to survive the wait, since no stack entry is touched here.
    if (!top) {
        log().error("AfterChange_Clear: the changed view is gone");
        co_return;
    }
    top->target->setSprite(picture);
    if (top->before) top->before->setActive(false);
    if (top->after) top->after->setActive(true);
}
