// A UI button: a click (press and release on it) runs onClick while it is
// interactable. When it is not, its target graphic is drawn tinted with
// disabledColor; the tint is a draw-time multiplier, so the graphic's own colour
// stays what the game set.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/scene/action_list.h"

namespace engine {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    ActionList onClick;
    // Tinted while not interactable; empty: the graphic on the button's own object,
    // taken at creation. A plain member so scene links resolve into it; set it
    // before the button is created (or call setInteractable afterwards).
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    Color disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color c);

    void onPointerClick(const PointerEvent& e) override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void applyTint(bool active);

    bool interactable_ = true;
    Color disabledColor_{0.784f, 0.784f, 0.784f, 0.502f};
};

}  // namespace engine
