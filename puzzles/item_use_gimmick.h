// Placement spots that each want their own item: every successful placement sounds,
// and when all spots are filled the game manager's clear sequence for the open
// close-up view runs. Spots filled in an earlier game are counted at creation without
// solving. Depends on the game manager, the placed items (ItemOut) and the audio
// manager.
#pragma once

#include <vector>

#include "audio/audio_manager.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class GameManager;
class Item;

class ItemUseGimmick : public engine::Component {
public:
    enum class ClearType : int { Back_NoChange = 0 };

    engine::Ref<GameManager> gm;                     // creation
    ClearType clearType = ClearType::Back_NoChange;  // scene
    std::vector<engine::Ref<Item>> items;            // scene: the spots, indexed like Action's argument
    AudioManager::SE se = AudioManager::SE::UnPlug;  // scene
    AudioManager::SE clear_se = AudioManager::SE::none;  // scene
    int waitTime = 500;                              // scene, milliseconds
    int count = 0;                                   // filled spots

    // The tap on spot `num`: tries to place the selected item there.
    void Action(int num);

protected:
    void onCreate() override;
    void onStart() override;

private:
    // Counts the filled spots not counted yet. A spot below this object (or later in
    // the tree) is created after it and only then knows its item name, so spots not
    // yet created are counted later, at the latest before the first placement.
    void countFilledSpots();

    std::vector<bool> counted_;
};
