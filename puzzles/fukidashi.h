// A speech bubble that shows itself with its animation and hides itself: once hidden
// with its surroundings it stays hidden when they are shown again. Depends only on
// the engine's animator.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

class Fukidashi : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // scene

    // Shows the bubble and plays "Fukidashi" from its start.
    void Play();
    void OFF();

protected:
    void onDisable() override;
};
