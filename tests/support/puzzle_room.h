// A small game scene for puzzle tests: a game manager with a save store in a temp
// folder, an audio manager with the twelve effect clips, an inventory of three slots,
// the input block, the arrows, the view transition (image-fade camera and
// "GameScreenFade" with its end event) and one room whose close-up view "SafeView" is
// open, its trigger "Safe" having an open picture. The content lies under an inactive
// root: a test adds its puzzle under view(), then open() creates everything the way
// the game activates its content late.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/assets/sprite.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/platform/headless_runner.h"
#include "engine/render/sprite_renderer.h"

class GameManager;
class ButtonController;
class ObjectCall;

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class PuzzleRoom {
public:
    // Sprites of these names are in the game atlas, and of "A".."E" in the shared one;
    // the digits are "Num_0".."Num_9".
    static inline const std::vector<std::string> kAtlasNames{"Face0", "Face1", "Face2", "Face3", "Dial", "Key", "Bar"};

    PuzzleRoom();
    ~PuzzleRoom();
    PuzzleRoom(const PuzzleRoom&) = delete;
    PuzzleRoom& operator=(const PuzzleRoom&) = delete;

    engine::HeadlessRunner& runner() { return *runner_; }
    engine::Scene& scene();
    GameManager& gm() { return *gm_; }
    engine::LogCapture& logs() { return *logs_; }
    // Everything a puzzle builds goes under this object (the open view's picture).
    engine::GameObject& view() { return *view_; }
    // The view's progress key.
    static constexpr const char* kViewKey = "SafeView";

    // A sprite that carries only a name, as the scene's sprites do before substitution.
    static engine::SpritePtr named(const std::string& name);

    engine::GameObject* add(const std::string& name, engine::GameObject* parent = nullptr,
                            engine::Vec3 localPosition = engine::Vec3(0.0f));
    engine::SpriteRenderer* picture(const std::string& name, const std::string& spriteName = {},
                                    engine::GameObject* parent = nullptr, engine::Vec3 localPosition = engine::Vec3(0.0f));
    // A world key with a touch area whose click calls `method`(arg) of `target`, the
    // way the scene binds a puzzle's keys; keys are laid out in a row by index.
    ButtonController* key(const std::string& name, engine::Component& target, const std::string& method, int arg);

    // Creates the content with the view open on the stack (roomTreeNum 0).
    void open();

    bool tap(const std::string& name);  // a key or object under view(), by name
    void advance(int ms) { runner_->advance(ms); }
    bool blocked() const;
    bool cleared() const;  // the view's key is in the clear list
    void putInInventory(const std::string& name);
    std::vector<std::string> slotNames() const;

    // One-shots of an effect started so far.
    int oneShots(SE se) const;
    // Called at each one-shot on the effect player, before it is recorded.
    std::function<void(const std::string& clip)> onOneShot;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::unique_ptr<engine::LogCapture> logs_;
    GameManager* gm_ = nullptr;
    engine::GameObject* root_ = nullptr;
    engine::GameObject* view_ = nullptr;
    ObjectCall* trigger_ = nullptr;
    int keys_ = 0;
};
