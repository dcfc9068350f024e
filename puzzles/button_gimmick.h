// The combination lock of a close-up view: a row of dials, each stepped by its own
// key, each showing its value as a sprite, a rotation, a tint or a position. When every
// dial shows its part of the answer, the game manager's clear sequence for the open
// view runs. Depends on the game manager (atlases, digit sprites, the clear sequence)
// and the audio manager (the press sound).
#pragma once

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

class GameManager;

class ButtonGimmick : public engine::Component {
public:
    enum class Type : int { Sprite = 0, Rotation = 1, Color = 2, Move = 3, MoveAndScale = 4, Number = 5, Alphabet = 6 };

    // Fields, in declared order. A transform is referred to through its scene object.
    engine::Ref<GameManager> gm;                                // creation
    Type type = Type::Sprite;                                   // scene
    int maxValue = 0;                                           // creation: values run 0..maxValue
    SE buttonSE = SE::none;                                     // scene
    std::vector<engine::SpritePtr> sprites;                     // scene; replaced at creation for Sprite, Number, Alphabet
    std::vector<engine::Ref<engine::SpriteRenderer>> targets;   // scene: one per dial
    std::vector<engine::Ref<engine::GameObject>> transforms;    // scene: Rotation, the part of each dial that turns
    std::vector<engine::Ref<engine::GameObject>> positions;     // scene: markers indexed by value
    std::vector<engine::Color> colors;                          // scene: Color, tints indexed by value
    std::vector<int> select;                                    // scene: starting values, then the current ones
    std::vector<int> answer;                                    // scene
    std::vector<std::string> outItem_Auto;                      // scene: removed from the inventory when solved

    // Steps dial i (0-based) by one, shows it and checks the answer. Bound to each
    // dial's key in the scene.
    void Button(int i);
    // Turns dial i straight to `value` (a slider dragged to a stop), with the press
    // sound and the answer check of a press; the value it holds already is no turn.
    void Set(int i, int value);

protected:
    void onCreate() override;

private:
    // How many faces a dial of this kind has (maxValue + 1 once created).
    std::size_t faceCount() const;
    // Whether dial i has what its kind shows the value on; logs the fault when not.
    bool dialReady(int i) const;
    void show(std::size_t i, int value);
    // Stores, shows and checks a dial's new value; a value without a face is refused.
    void turnTo(std::size_t dial, int value);
    // Every dial shows its starting value once the faces are in place.
    void showStartingValues();
    // Sprite, Alphabet: a face the atlas did not have shows an empty picture.
    void warnMissingFaces(const std::vector<engine::SpritePtr>& before, const char* atlas) const;
};
