// The developer's shortcuts while playing: keys that solve the open puzzle, switch
// the inventory's all-items mode, take screenshots and flip a debug flag, plus the
// debug panel's buttons and log text. It registers itself with the game manager,
// which answers questions about its flags. Nothing in the game depends on it.
// Depends on the game manager (clear sequence, inventory, audio), the screenshot
// taker on the same object, and the engine's keyboard input.
#pragma once

#include <string>

#include "audio/audio_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class GameManager;
class ItemManager;
class ScreenShot;

class A_DEBUG : public engine::Component {
public:
    engine::Ref<GameManager> gm;          // found when it starts
    engine::Ref<ScreenShot> screenShot;   // on the same object, found when it starts
    bool debugMode = false;               // scene
    bool autoScreenShot = false;          // scene
    engine::Ref<engine::Text> debugLog;   // scene
    engine::Ref<engine::GameObject> debugPanel;  // scene

    ScreenShot* MGR_ScreenShot() const { return screenShot.get(); }
    bool DebugMode() const { return debugMode; }

    // Solves the puzzle of the open close-up view.
    void AutoClear();
    // "ItemAll" or "AutoScreenShot" flips that mode; any name plays the sound.
    void ButtonSelect(std::string name);
    void DebugText(std::string data);
    void DebugPanel_ONOFF();

protected:
    void onStart() override;
    // One key a frame, the first of O, I, P, C, S, D pressed down in it.
    void onUpdate() override;

private:
    void playSound(SE se);
    ItemManager* inventory();
};
