// A picture shown once a step of progress is done (an item used or placed, an item
// uncovered by a finished step, a finished step).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

class GameManager;

class View : public engine::Component {
public:
    enum class Type : int { OutItem = 0, GetItem = 1, GameClear = 2 };

    engine::Ref<GameManager> gm;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // scene
    Type type = Type::OutItem;                           // scene
    std::string searchSaveName;                          // scene
    std::string sub_SearchSaveName;                      // scene

    void ViewON();
    void ViewOFF();

protected:
    void onCreate() override;
};
