#include "tools/solve_check/tap_rules.h"

#include <array>

namespace solve {

namespace {

constexpr std::array kRules = {
    TapRule{"ObjectCall", "Action", TapRole::Open},
    TapRule{"ItemGet", "Get", TapRole::Take},
    TapRule{"ItemOut", "Out", TapRole::Place},
    TapRule{"ItemUseGimmick", "Action", TapRole::PlaceInSet},
    TapRule{"AnimationGimmick", "Play", TapRole::UseOn},
    TapRule{"AnimationGimmick_Game1", "Play", TapRole::UseOn},
    TapRule{"AfterChange_Clear", "Play", TapRole::UseToChange},
    TapRule{"Character_ItemRequest", "Button", TapRole::Give},
    TapRule{"ButtonGimmick", "Button", TapRole::Press},
    TapRule{"ButtonSelectGimmick", "Button", TapRole::Press},
    // The entry on the way is not progress: only the answer is.
    TapRule{"ButtonSelectGimmick", "ResetButton", TapRole::None},
    // Where the player stands is not progress (see game_model.h); the title's buttons
    // start the game the model explores from its start or from a progress file.
    TapRule{"GameManager", "ArrowMove", TapRole::None},
    TapRule{"GameManager", "GameStart", TapRole::None},
    TapRule{"GameManager", "SettingButton", TapRole::None},
    // The lamp's light is not saved; the model takes it as lit whenever reachable.
    TapRule{"Stand", "Switch", TapRole::None},
    TapRule{"Stand", "ChainRelease", TapRole::None},
    TapRule{"Fukidashi", "Play", TapRole::None},
    TapRule{"Fukidashi", "OFF", TapRole::None},
    // The inventory's selection and panel; combinations are moves of their own.
    TapRule{"ItemManager", "ItemSelect", TapRole::None},
    TapRule{"ItemManager", "ItemPanel", TapRole::None},
    // The hint window and the settings show things and record nothing.
    TapRule{"HintManager", "Window", TapRole::None},
    TapRule{"HintManager", "Check", TapRole::None},
    TapRule{"HintManager", "Select", TapRole::None},
    TapRule{"HintManager", "ImageClose", TapRole::None},
    TapRule{"HintManager", "ErrorMessageClose", TapRole::None},
    TapRule{"AudioManager", "SetBGM", TapRole::None},
    TapRule{"AudioManager", "SetSE", TapRole::None},
    TapRule{"AudioManager", "MuteButton", TapRole::None},
    // Leaves the game scene (to the title).
    TapRule{"SceneMove", "Action", TapRole::None},
    // The developer's panel and screenshots: its shortcuts are not the player's moves.
    TapRule{"A_DEBUG", "AutoClear", TapRole::None},
    TapRule{"A_DEBUG", "ButtonSelect", TapRole::None},
    TapRule{"A_DEBUG", "DebugText", TapRole::None},
    TapRule{"A_DEBUG", "DebugPanel_ONOFF", TapRole::None},
    TapRule{"ScreenShot", "TypeSwitch", TapRole::None},
    TapRule{"ScreenShot", "Shot", TapRole::None},
};

}  // namespace

const TapRule* tapRule(std::string_view type, std::string_view method) {
    for (const TapRule& r : kRules)
        if (r.type == type && r.method == method) return &r;
    return nullptr;
}

}  // namespace solve
