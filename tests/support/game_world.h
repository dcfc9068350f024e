// The one small game that tests build their worlds on. The minimal game scene: a
// headless engine on a throwaway content folder (GameContent), a game manager tagged
// "GameManager" (enabled only for creation and its accessors, since its start-up wants
// the title screen) with its save store writing to a throwaway data folder, an audio
// manager with a music and an effect player and the twelve effect clips
// ("SE_<value>"), a canvas whose input block panel covers it last, a game atlas of
// name-only sprites, and the inactive content objects.
//
// A test adds the parts it needs through Options: an inventory row, a shared atlas, a
// world camera, the view transition (arrows, the image-fade camera and
// "GameScreenFade" ending in Flag.Action(ImageFade)), the fade panel and ending
// screen, the music, the hint window, the ad controller on the simulated network; and
// rooms with a close-up view through addRoom(). What a suite tests goes under
// `content` (the world) or `uiContent` (the canvas's "Game"), which stay inactive until
// activate(): the game activates its content late, after loading, so fields are set
// before creation. rebuild() is a new run of the program on the same files; every
// handle is replaced.
//
// A world can instead load a scene file of its content folder (copied from
// tests/data/<contentSource>), as the game does; then none of the parts is built and
// the handles are the loaded scene's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/assets/sprite.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/ui/image.h"
#include "game/game_manager.h"
#include "hints/hint_data.h"
#include "progress/item_manager.h"
#include "progress/save_manager.h"
#include "tests/support/game_content.h"

class ButtonController;
class FadePanel;
class GMA_Update;
class GoogleAdMobController;
class Hand;
class HintManager;
class IDFA;
class ObjectCall;

namespace engine {
class SpriteRenderer;
}  // namespace engine

class GameWorld {
public:
    // `count` slot positions in a row from `first`, 200 apart.
    static std::vector<engine::Vec2> row(int count, engine::Vec2 first = {0, 0});

    // The inventory: an item manager with one slot per anchored position, its select
    // line 300 below the first slot and the item panel.
    struct InventoryRow {
        std::vector<engine::Vec2> slots = row(3);
    };

    // The hint window under `uiContent`: its panels, four buttons, image panel and
    // hand, and the transparent sprite; `pictures` are written under
    // Assets/<title>/Sprites/Hint.
    struct HintWindow {
        std::vector<HintData> datas;
        std::vector<std::string> pictures{};
    };
    // The ad controller under `uiContent` with its banner retry and start-up gate (both
    // off until the gate switches them on) and the ad check panel; the simulated
    // network gets `network`.
    struct Ads {
        engine::AdNetworkOptions network{};
        std::string bannerID_Android{};
        std::string rewardID_Android{};
        std::string interstitialID_Android{};
        int interstitial_TimeOut = 5;
        float bannerCheckSeconds = 2.0f;
    };

    struct Options {
        std::string title = "Game1";
        std::vector<std::string> icons{};  // pictures written under Assets/<title>/Sprites/ItemIcon
        std::vector<std::string> atlas{};  // sprite names of the game atlas
        float atlasSpriteSize = 8.0f;      // width and height of each, in both atlases
        // Sprite names of the shared atlas; "Num_0".."Num_9" among them are also the
        // manager's digits.
        std::vector<std::string> shareAtlas{};
        std::optional<InventoryRow> inventory{};  // no item manager without it
        float clipSeconds = 0.5f;  // length of each effect clip
        engine::ScreenSize screen{1080, 1920};
        // A camera looking at the world (orthographic size 9.6, as the game's), needed
        // for taps on world objects.
        bool worldCamera = false;
        // The arrows, the image-fade camera and the view transition on "Object2D".
        bool viewTransition = false;
        // The fade panel ("FadeIn" and "FadeOut", 2 s each) and the ending screen.
        bool fade = false;
        // A looping music clip on the music player, playing from the start.
        bool music = false;
        bool musicMuted = false;
        std::optional<HintWindow> hints{};
        std::optional<Ads> ads{};
        std::string sceneName = "mini";  // of the scene built in code
        // The content folder is a copy of tests/data/<contentSource>; `writeFiles` adds
        // to it before the first run.
        std::string contentSource = "game";
        std::function<void(const GameContent&)> writeFiles{};
        // Loads Scenes/<sceneFile>.scene.json of the content folder instead of
        // building the scene in code.
        std::string sceneFile{};
        // Runs on each new engine before the scene is built: type registration, an
        // audio output of the suite's own.
        std::function<void(engine::Engine&)> prepare{};
        // The engine's developer switch (the debug keys answer only with it on).
        bool developer = false;
    };

    // A room of the ring (Room_<n>, in the manager's rooms) under `content`: its
    // background picture (in rooms_Image) holding the trigger of a close-up view, the
    // trigger holding its open picture (hidden), and the view's picture under "Views".
    struct RoomParts {
        std::string trigger;  // the trigger object on the background
        std::string open;     // its open picture
        std::string view;     // the close-up view, the trigger's target
        // The view's picture shown and the background hidden, as while the view is open.
        bool viewShown = false;
        std::size_t viewDepth = 2;  // close-up views the manager's stack holds
    };
    struct Room {
        engine::GameObject* room = nullptr;
        engine::SpriteRenderer* background = nullptr;
        ObjectCall* trigger = nullptr;
        engine::SpriteRenderer* open = nullptr;
        engine::GameObject* views = nullptr;
        engine::SpriteRenderer* view = nullptr;
    };

    GameWorld();
    explicit GameWorld(Options options);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // A new run of the program on the same content and data folders: a new engine and
    // scene. The progress is not read; call save->SaveData_Load() as "Continue" does.
    void rebuild();

    engine::Engine& engine() { return runner->engine(); }
    // A new object, under `content` by default.
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr);
    // Creates the content's components now.
    void activate();
    Room addRoom(const RoomParts& parts);

    // The atlases the game manager was given (the game atlas, the shared one).
    const engine::AtlasPtr& gameAtlas() const { return gameAtlas_; }
    const engine::AtlasPtr& shareAtlas() const { return shareAtlas_; }

    // Loads the item icon and puts it into the first empty slot (as a restore at
    // "Continue"); nothing is selected.
    void hold(const std::string& icon);
    // hold(), then selects the slot it went into.
    void holdSelected(const std::string& icon);
    std::string slotName(int i) const;
    std::vector<std::string> slotNames() const;
    std::string panelName() const;  // the item panel's picture, "" for none
    bool blocked() const { return gm->blockPanel->enabled(); }
    // Effect clips sent to the output since the last call. A one-shot started in a
    // frame reaches the output at that frame's end: run a frame first where needed.
    std::vector<std::string> takeOneShots();
    // One-shots of an effect sent to the output so far.
    int oneShots(SE se) const;
    static std::string clip(SE se) { return "SE_" + std::to_string(static_cast<int>(se)); }

    Options options;
    GameContent files;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::LogCapture> logs;
    engine::Scene* scene = nullptr;
    engine::GameObject* ui = nullptr;  // the canvas
    GameManager* gm = nullptr;
    SaveManager* save = nullptr;
    AudioManager* audio = nullptr;
    ItemManager* items = nullptr;  // with the inventory row
    std::vector<engine::Image*> slots;
    engine::GameObject* content = nullptr;    // inactive until activate()
    engine::GameObject* uiContent = nullptr;  // inactive until activate()
    // With the fade part.
    FadePanel* fade = nullptr;
    engine::GameObject* finish = nullptr;
    // With the hint window.
    HintManager* hints = nullptr;
    Hand* hand = nullptr;
    std::vector<ButtonController*> hintButtons;  // hint1, hint2, pos, answer
    // With the ads.
    engine::SimulatedAdNetwork* net = nullptr;
    GoogleAdMobController* ads = nullptr;
    GMA_Update* update = nullptr;
    IDFA* idfa = nullptr;
    engine::GameObject* adCheckPanel = nullptr;
    engine::GameObject* adCheckText = nullptr;

private:
    void build();
    void loadScene();
    void buildInventory(engine::Scene& s, const InventoryRow& row);
    void buildViewTransition(engine::Scene& s);
    void buildFade(engine::Scene& s);
    void buildHintWindow(engine::Scene& s, const HintWindow& window);
    void buildAds(engine::Scene& s, const Ads& part);
    // The one place that hands the game manager its atlases.
    void useAtlases();

    engine::AtlasPtr gameAtlas_;
    engine::AtlasPtr shareAtlas_;
};
