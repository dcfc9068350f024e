// The hint window: for the first hint set whose puzzle is not solved it offers up to
// four hints (first, second, position with the pointing hand, answer), each opened
// by a rewarded advertisement and then shown again freely while that set stays
// current. What is opened is kept in memory only and forgotten when the set changes.
// Opening a hint is the window's own routine: it asks the ad controller for a rewarded
// advertisement, prepares the hint while input is blocked, and opens it when the
// controller reports the reward. Depends on the game manager (sprite loading, input block, save store,
// sound effects), the pressable buttons, the hand and the ad controller.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hints/hint_data.h"

class ButtonController;
class GameManager;
class GoogleAdMobController;
class Hand;

class HintManager : public engine::Component {
public:
    // Fields, in declared order. The state fields start empty.
    std::vector<HintData> datas;                              // scene
    std::string selectMode;                                   // state
    HintData keep;                                            // state: the current set
    engine::Ref<GoogleAdMobController> googleAdMobController; // scene
    engine::SpritePtr hint1_Sprite;                           // state: set means opened
    std::string hint1_text;
    engine::SpritePtr hint2_Sprite;
    std::string hint2_text;
    engine::SpritePtr pos_Sprite;
    HandPos handPos;
    engine::SpritePtr answer_Sprite;
    std::string answer_text;
    engine::Ref<ButtonController> hint1_Button;               // scene
    engine::Ref<ButtonController> hint2_Button;               // scene
    engine::Ref<ButtonController> pos_Button;                 // scene
    engine::Ref<ButtonController> answer_Button;              // scene
    engine::Ref<GameManager> gm;                              // scene
    engine::Ref<Hand> hand;                                   // scene
    engine::Ref<engine::GameObject> hintPanel;                // scene
    engine::Ref<engine::GameObject> select;                   // scene
    engine::Ref<engine::GameObject> check;                    // scene
    engine::Ref<engine::RectTransform> image_Pos_Def;         // scene
    engine::Ref<engine::RectTransform> image_Pos_Hide;        // scene
    engine::Ref<engine::RectTransform> imageClose_Rect;       // scene
    engine::Ref<engine::Image> image;                         // scene
    engine::Ref<engine::Text> text;                           // scene
    engine::Ref<engine::RectTransform> text_Pos_Center;       // scene
    engine::Ref<engine::RectTransform> text_Pos_Bottom;       // scene
    engine::SpritePtr toumei;                                 // scene: fully transparent
    engine::Ref<engine::GameObject> errorMessage;             // scene
    engine::Ref<engine::Text> errorText;                      // scene

    void Window();
    void Select(std::string type);
    void Check(bool yes);
    // "Yes" on the confirmation panel: the rewarded advertisement, then the hint.
    engine::Task<> WatchAd();
    engine::Task<> ImageLoad();
    void ImageOpen();
    void ImageClose();
    void CheckPanel(bool b);
    void ErrorMessage(std::string tex);
    void ErrorMessageClose();
    void SelectPanel(bool b);

    // Which entry of `datas` is held in `keep`; -1 before the first set is found.
    int keepIndex() const { return keepIndex_; }

private:
    // Switches on the first button, in hint order from `from`, whose hint the set has.
    void enableNext(const char* from);
    void cursorSound();
    void showImagePanel(bool shown);
    // Loads a hint picture into `image`; an empty name leaves what it shows.
    engine::Task<> LoadPicture(std::string name);
    void placeText(const engine::Ref<engine::RectTransform>& marker);
    void releaseUnlocked(engine::SpritePtr& sprite);
    // Shows on each button whether its hint is locked, on offer or opened.
    void showButtonLooks();
    engine::RectTransform* textRect() const;

    // The identity of `keep` within `datas`: the design compares the very object, and
    // the list does not change at run time.
    int keepIndex_ = -1;
};
