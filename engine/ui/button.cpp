/*
 * Keeps the target graphic's state tint in step with the interactable flag and the button's active
 * state, and forwards clicks to the bound actions. The tint is computed afresh from the current
 * values at each change.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/render/graphic.h"

namespace engine {

void Button::applyTint(bool active) {
    if (Graphic* g = targetGraphic.get()) g->setStateTint(active && !interactable_ ? disabledColor_ : Color{});
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Before creation only the value is stored; onEnable applies the tint later.
    if (created()) applyTint(isActiveAndEnabled());
}

void Button::setDisabledColor(Color c) {
    disabledColor_ = c;
    if (created()) applyTint(isActiveAndEnabled());
}

void Button::onCreate() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().getComponent<Graphic>());
}

void Button::onEnable() { applyTint(true); }
void Button::onDisable() { applyTint(false); }

void Button::onPointerClick(const PointerEvent&) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    onClick.invoke();
}

}  // namespace engine
