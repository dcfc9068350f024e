// The screen fade: an animator with the states "FadeIn" and "FadeOut", each ending
// with an animation event that calls Finish. A fade started with hide set hides the
// panel's object when it ends.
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

    void Fade(const std::string& name, bool hide);
    // Completes 2000 ms after the fade started, whatever the animation does.
    engine::Task<> WaitFade(std::string name);
    void Finish();
};
