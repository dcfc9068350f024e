// The small game of the puzzle tests: the game world (title "Test", three slots low
// on the screen, effect clips of no length) with a world camera, the view transition,
// a shared atlas of letters and digits, and one room whose close-up view "SafeView" is
// shown, its trigger "Safe" having an open picture. A test adds its puzzle under
// view(), then open() puts the view on the stack and creates everything the way the
// game activates its content late.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/game_world.h"

class ButtonController;
class ObjectCall;

class PuzzleRoom {
public:
    // Sprites of these names are in the game atlas, and of "A".."E" in the shared one;
    // the digits are "Num_0".."Num_9".
    static inline const std::vector<std::string> kAtlasNames{"Face0", "Face1", "Face2", "Face3", "Dial", "Key", "Bar"};

    PuzzleRoom();
    PuzzleRoom(const PuzzleRoom&) = delete;
    PuzzleRoom& operator=(const PuzzleRoom&) = delete;

    engine::HeadlessRunner& runner() { return *world_.runner; }
    engine::Scene& scene() { return *world_.scene; }
    GameManager& gm() { return *world_.gm; }
    engine::LogCapture& logs() { return *world_.logs; }
    const engine::AtlasPtr& gameAtlas() const { return world_.gameAtlas(); }
    const engine::AtlasPtr& shareAtlas() const { return world_.shareAtlas(); }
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
    void advance(int ms) { world_.runner->advance(ms); }
    bool blocked() const { return world_.blocked(); }
    bool cleared() const;  // the view's key is in the clear list
    void putInInventory(const std::string& name);
    std::vector<std::string> slotNames() const { return world_.slotNames(); }

    // One-shots of an effect started so far.
    int oneShots(SE se) const { return world_.oneShots(se); }
    // Called at each one-shot on the effect player, before it is recorded.
    std::function<void(const std::string& clip)> onOneShot;

private:
    static std::vector<std::string> shareNames();

    GameWorld world_;
    engine::GameObject* view_ = nullptr;
    ObjectCall* trigger_ = nullptr;
    int keys_ = 0;
};
