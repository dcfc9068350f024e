/*
 * Builds a room with a close-up view in which puzzle tests place pictures and tappable keys. Parts
 * are added under the view first; open() then activates the content and puts the game manager into
 * the state of an opened view, after which tap() presses objects by name. An audio output
 * installed on each new engine calls onOneShot as a sound starts, so a test can check the game's
 * state at that moment.
 */
#include "tests/support/puzzle_room.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/colliders.h"
#include "game/game_types.h"
#include "game/object_call.h"
#include "puzzles/button_controller.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/dial_types.h"

using namespace engine;

namespace {

// The recording output, with a look at the game's state at the moment a one-shot
// starts.
class WatchedOutput : public RecordingAudioOutput {
public:
    explicit WatchedOutput(PuzzleRoom& room) : room_(room) {}
    void playOneShot(AudioSourceId source, const AudioClipPtr& clip, float volumeScale, float gain) override {
        // Called before the base class records the sound, so the callback sees a recording that
        // does not hold this one yet. A missing clip is reported as an empty name.
        if (room_.onOneShot) room_.onOneShot(clip ? clip->name() : std::string());
        RecordingAudioOutput::playOneShot(source, clip, volumeScale, gain);
    }

private:
    PuzzleRoom& room_;
};

}  // namespace

// Name only, with no texture: enough where sprites are told apart by name.
SpritePtr PuzzleRoom::named(const std::string& name) { return std::make_shared<Sprite>(name, nullptr, Rect{}); }

std::vector<std::string> PuzzleRoom::shareNames() {
    std::vector<std::string> names{"A", "B", "C", "D", "E"};
    for (int d = 0; d < 10; ++d) names.push_back("Num_" + std::to_string(d));
    return names;
}

PuzzleRoom::PuzzleRoom()
    : world_({.title = "Test",
              .atlas = kAtlasNames,
              .atlasSpriteSize = 64.0f,
              .shareAtlas = shareNames(),
              .inventory = GameWorld::InventoryRow{GameWorld::row(3, {-200, -800})},
              .clipSeconds = 0.0f,
              .worldCamera = true,
              .viewTransition = true,
              .prepare =
                  [this](Engine& engine) {
                      // Only a reference to this room is stored, which matters because the room is
                      // still being constructed here; onOneShot is first read when a sound plays.
                      engine.audio().setOutput(std::make_unique<WatchedOutput>(*this));
                      registerGameTypes(engine.types());
                      // ButtonGimmick stands for the whole group: if it is already registered, the
                      // dial types are not registered a second time.
                      if (!engine.types().find<ButtonGimmick>()) registerDialTypes(engine.types());
                  }}) {
    const GameWorld::Room room =
        world_.addRoom({.trigger = "Safe", .open = "Safe_Open", .view = kViewKey, .viewShown = true});
    view_ = &room.view->gameObject();
    trigger_ = room.trigger;
}

GameObject* PuzzleRoom::add(const std::string& name, GameObject* parent, Vec3 localPosition) {
    GameObject* o = world_.object(name, parent ? parent : view_);
    o->transform().setLocalPosition(localPosition);
    return o;
}

SpriteRenderer* PuzzleRoom::picture(const std::string& name, const std::string& spriteName, GameObject* parent,
                                    Vec3 localPosition) {
    SpriteRenderer* r = add(name, parent, localPosition)->addComponent<SpriteRenderer>();
    // An empty name leaves the renderer without a sprite.
    if (!spriteName.empty()) r->setSprite(named(spriteName));
    return r;
}

// Keys are laid out six to a row, 1.6 apart, starting at (-4, -4) and going down. With keys_ at 7
// the column is 1 and the row is 1, which gives x = -2.4 and y = -5.6.
ButtonController* PuzzleRoom::key(const std::string& name, Component& target, const std::string& method, int arg) {
    const float x = -4.0f + 1.6f * static_cast<float>(keys_ % 6);
    const float y = -4.0f - 1.6f * static_cast<float>(keys_ / 6);
    ++keys_;
    SpriteRenderer* r = picture(name, "Key", nullptr, {x, y, 0});
    // Smaller than the 1.6 step, so neighbouring keys keep a gap of 0.4 and a tap in the middle of
    // one cannot hit another.
    r->gameObject().addComponent<BoxCollider2D>()->size = {1.2f, 1.2f};
    ButtonController* b = r->gameObject().addComponent<ButtonController>();
    b->spriteRenderer = r;
    // A method that cannot be bound is reported here by name, and not later as a tap without
    // effect.
    EXPECT_TRUE(b->click.add(target, method, CallArg{arg})) << method;
    return b;
}

// Sets the state directly instead of running the transition: index 0 with the trigger as the first
// entry of the room tree, the same index GimmickWorld::openView() expects after a real opening.
// The content is activated before the manager's state is set, and one frame runs before the test
// goes on.
void PuzzleRoom::open() {
    world_.activate();
    GameManager& manager = gm();
    manager.roomTreeNum = 0;
    manager.rooms_Tree[0] = trigger_;
    manager.ArrowSwitch("Back");
    world_.runner->frames(1);
}

bool PuzzleRoom::tap(const std::string& name) {
    // Looked up from the view, so only objects placed there are found; the runner is then given
    // the full path of the object.
    GameObject* o = view_->find(name);
    if (!o) {
        ADD_FAILURE() << "no object " << name << " in the view";
        return false;
    }
    return world_.runner->tap(o->path());
}

// Asks the save manager under the same key that names the view in the constructor.
bool PuzzleRoom::cleared() const { return world_.save->Check_Clear(kViewKey); }

// Uses a name-only sprite, so no icon file is needed, unlike ItemWorld::hold().
void PuzzleRoom::putInInventory(const std::string& name) { world_.items->AddToInventory_Start(named(name)); }
