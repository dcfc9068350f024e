// The screen fade: an animator with the states "FadeIn" and "FadeOut", each ending
// with an animation event that calls Finish. A fade started with AfterFade::Hide hides
// the panel's object when it ends.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

class FadePanel : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // scene
    bool gameObj_Hide = false;

    // What becomes of the panel's object when a fade ends. A Keep fade does not cancel
    // a Hide asked for earlier.
    enum class AfterFade { Keep, Hide };

    void Fade(const std::string& name, AfterFade after);
    // Completes 2000 ms after the fade started, whatever the animation does.
    engine::Task<> WaitFade(std::string name);
    void Finish();
};
