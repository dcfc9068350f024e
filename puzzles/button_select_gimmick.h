// The key-order puzzle of a close-up view: each key press fills the next slot of a
// display row with the key's picture (OneColor) or its colour (MultiColor). When the
// last slot is filled and the order equals the answer, the game manager's clear
// sequence for the open view runs; a wrong entry stays shown until the next press,
// which clears the row and becomes the first entry of a new try. Depends on the game
// manager (atlas, clear sequence), the audio manager and the keys' ButtonController.
#pragma once

#include <vector>

#include "audio/audio_manager.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

class ButtonController;
class GameManager;

class ButtonSelectGimmick : public engine::Component {
public:
    enum class Type : int { OneColor = 0, MultiColor = 1 };

    // Fields, in declared order.
    engine::Ref<GameManager> gm;                                 // creation
    Type type = Type::OneColor;                                  // scene
    std::vector<engine::Ref<engine::SpriteRenderer>> points;     // scene: the display slots
    std::vector<int> select;                                     // scene: entered key indices, one per slot
    std::vector<int> answer;                                     // scene: key indices in order
    int count = 0;                                               // slots filled
    engine::Ref<engine::SpriteRenderer> displayBar;              // scene, may be empty (OneColor)
    SE buttonSE = SE::none;                                      // scene (OneColor key press)
    SE resetSE = SE::none;                                       // scene (reset, MultiColor key press)
    std::vector<engine::Ref<ButtonController>> buttonControllers;  // scene (MultiColor keys)
    engine::Color pointColor{1, 1, 1, 1};                        // scene (OneColor filled tint)
    engine::Color point_DefaultColor{1, 1, 1, 1};                // creation: the empty tint
    std::vector<engine::Ref<engine::SpriteRenderer>> positions;  // scene (OneColor key pictures)

    // Enters key i. Bound to each key in the scene.
    void Button(int i);
    // Clears the row with the reset sound. Bound to the reset button.
    void ResetButton();

protected:
    void onCreate() override;

private:
    void Reset_();
    // Fills slot n with key i; both were checked by the caller.
    void fill(std::size_t n, std::size_t i);
    bool keyReady(int i) const;
    bool slotReady(std::size_t n) const;
    bool knownType() const { return type == Type::OneColor || type == Type::MultiColor; }
};
