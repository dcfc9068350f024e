// The central component of the game scene, on the object tagged "GameManager". It
// holds the other managers and hands them out, owns the room ring, the sprite store
// and the input block, shows the title, and runs the loading sequence and the
// room turns. Components find it by its tag when they are created.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/flag.h"
#include "progress/sprite_store.h"

class A_DEBUG;
class ArrowButton;
class CameraAspect;
class GoogleAdMobController;
class HintManager;
class FadePanel;
class ItemManager;
class ObjectCall;
class SaveManager;

class GameManager : public engine::Component {
    // First, so that the atlas names below refer into a store that is already there.
    SpriteStore sprites_;

public:
    using SpritePackage = SpriteStore::Package;

    // A running sequence's own hold on the input block. The block panel takes every
    // tap while the switch (Block) is on or any hold is alive, so an end event or a
    // sequence that finishes cannot free input that another running sequence still
    // needs. Released when destroyed, also when its routine is cancelled.
    class InputHold {
    public:
        InputHold() = default;
        InputHold(InputHold&& other) noexcept;
        InputHold& operator=(InputHold&& other) noexcept;
        InputHold(const InputHold&) = delete;
        InputHold& operator=(const InputHold&) = delete;
        ~InputHold() { release(); }
        void release();

    private:
        friend class GameManager;
        explicit InputHold(GameManager& gm);
        engine::Ref<GameManager> gm_;
    };

    // Fields, in declared order ("scene" ones are set in the scene file).
    engine::Ref<A_DEBUG> a_Debug;                               // registers itself when it starts
    std::string title;                                          // scene
    engine::SpritePtr titleImage;                               // scene
    engine::Ref<engine::Animator> roomParent_Move;              // scene
    engine::Ref<engine::GameObject> roomParent_NotMove;         // scene
    std::vector<engine::Ref<engine::GameObject>> rooms;         // scene
    std::vector<engine::Ref<engine::SpriteRenderer>> rooms_Image;  // scene; pictures filled at loading
    std::vector<engine::Ref<::ObjectCall>> rooms_Tree;         // scene length: the stack of open views
    engine::Ref<engine::GameObject> roomMoveValue;              // scene
    engine::Ref<engine::Image> blockPanel;                      // scene
    engine::Ref<FadePanel> fadePanel;                           // scene
    engine::Ref<engine::GameObject> settingPanel;               // scene
    engine::Ref<engine::Slider> slider;                         // scene: the loading bar
    engine::Ref<engine::Button> continueButton;                 // scene
    engine::Ref<engine::Image> titleScreen;                     // scene
    engine::Ref<GoogleAdMobController> googleAdMob;             // scene
    engine::Ref<CameraAspect> cameraAspect;                     // scene
    std::vector<engine::SpritePtr> roomSprites;                 // scene count, filled at loading
    std::vector<std::string> roomSprites_name;                  // scene
    std::string flag_ItemGet;
    engine::Ref<SaveManager> saveManager;                       // scene
    engine::Ref<ItemManager> itemManager;                       // scene
    engine::Ref<AudioManager> audioManager;                     // scene
    engine::Ref<HintManager> hintManager;                       // scene
    engine::Ref<engine::GameObject> game;                       // scene
    int roomNum = 0;                                            // scene start value
    int roomNum_Move = 0;
    int roomTreeNum = -1;
    engine::Ref<ArrowButton> arrow_L;                           // scene
    engine::Ref<ArrowButton> arrow_R;                           // scene
    engine::Ref<ArrowButton> arrow_Back;                        // scene
    engine::Ref<engine::Camera> imageFadeCamera;                // scene
    engine::Ref<engine::GameObject> object2D;                   // scene
    engine::Ref<engine::Animator> object2D_Animator;            // scene
    // The atlas pair lives in the sprite store; these are its names on the manager.
    engine::AtlasPtr& spriteAtlas = sprites_.spriteAtlas;
    engine::AtlasPtr& shareSpriteAtlas = sprites_.shareSpriteAtlas;
    std::array<engine::SpritePtr, 10> sprite_Number{};
    engine::Ref<engine::GameObject> finish;                     // scene
    bool gameClear = false;
    engine::Ref<engine::GameObject> keep_Open;
    engine::Ref<::ObjectCall> enterTheRoom;

    // Accessors.
    std::string Title() const { return title; }
    HintManager* HintManager_Read() const { return hintManager.get(); }
    SaveManager* SaveMGR() const { return saveManager.get(); }
    ItemManager* ItemMGR() const { return itemManager.get(); }
    AudioManager* AudioMGR() const { return audioManager.get(); }
    const std::array<engine::SpritePtr, 10>& Sprite_Number() const { return sprite_Number; }

    // Title and loading.
    engine::Task<> GameStart(std::string type);
    void SettingButton();
    bool DebugMode(const std::string& name);
    void Block(bool b);
    // A hold for a sequence that runs as a routine: the block stays on until it goes.
    InputHold HoldInput();
    // Whether taps are kept from the game now (the switch or a hold).
    bool InputBlocked() const { return blockSwitch_ || holds_ > 0; }

    // Sprite loading: the store's operations under the manager's names.
    SpriteStore& Sprites() { return sprites_; }
    const SpriteStore& Sprites() const { return sprites_; }
    engine::Task<engine::SpritePtr> SpriteLoad(std::string name, SpritePackage spriteType);
    void SpriteRelease(const engine::SpritePtr& sprite);
    engine::SpritePtr SpriteAtlasLoad(const std::string& name) const;
    engine::SpritePtr ShareSpriteAtlasLoad(const std::string& name) const;
    std::vector<engine::SpritePtr> SpritesAtlasLoad(const std::vector<engine::SpritePtr>& before) const;
    std::vector<engine::SpritePtr> ShareSpritesAtlasLoad(const std::vector<engine::SpritePtr>& before) const;

    // Room navigation.
    engine::Task<> ArrowMove(std::string type);
    void ArrowFinish();
    void ArrowSwitch(const std::string& type);

    // Close-up views.
    engine::Task<> ObjectCall(::ObjectCall* objectCall);
    void OpenImage_Switch(engine::GameObject* newTarget);
    engine::Task<> FlagManager(Flag::Type type);

    // Clear sequences.
    engine::Task<> Back_Clear_NoChange(SE se, int waitTime, std::optional<std::vector<std::string>> outItems);
    engine::Task<> AfterChange_Clear(std::string getItem);

    // Ending (game/ending.cpp): records the completion, shows the end advertisement
    // and the ending screen.
    engine::Task<> Finish();

    // Whether GameStart is running (it must not be started twice).
    bool starting() const { return starting_; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    // Enables the image-fade camera for 50 ms, then plays "GameScreenFade", whose end
    // event reaches FlagManager.
    engine::Task<> ViewTransition();
    // After a pop: the room's background and turning arrows when no view is left,
    // else the view now on top.
    void ShowUnderneath();
    // The top view's trigger, or nothing (with a log line) when no view is open.
    ::ObjectCall* topView(const char* what);
    // The view at `index` of the stack, or nothing when the index is outside it or
    // the entry is empty.
    ::ObjectCall* viewAt(int index) const;
    // Whether the view stack is as a sequence left it before a wait: `top` is the top
    // index and `view` (not null) still at `index`. A view opened or closed meanwhile
    // would make the sequence show or close the wrong entry, so otherwise the error
    // line names the sequence, the wait and what is skipped.
    bool viewStackKept(int top, int index, const ::ObjectCall* view, std::string_view what,
                       std::string_view consequence, std::string_view when = "during the transition");
    void applyBlock();

    bool starting_ = false;
    bool blockSwitch_ = false;
    int holds_ = 0;
    // Declared last, so that they go first and find the rest of the manager intact.
    // The view transition and the room turn hold input until their end events.
    InputHold transitionHold_;
    InputHold turnHold_;
};


// Finds the game manager the way every component does when it is created: the
// active scene object tagged "GameManager", and its GameManager component.
GameManager* findGameManager(engine::Scene& scene);
// The same for a component that keeps it in its field `gm`: none found is reported as
// that missing link (reportNoGameManager).
GameManager* findGameManager(const engine::Component& who, std::string_view consequence = {});
// The report of a component's empty `gm`, with what follows for the component.
void reportNoGameManager(const engine::Component& who, std::string_view consequence = {});
