#include "hints/hint_button_look.h"

namespace {

void showIf(const engine::Ref<engine::GameObject>& mark, bool shown) {
    if (mark && mark->activeSelf() != shown) mark->setActive(shown);
}

}  // namespace

void HintButtonLook::Show(State state) {
    shown_ = state;
    showIf(lockMark, state == State::Locked);
    showIf(offerMark, state == State::Offer);
    showIf(openedMark, state == State::Opened);
    // The same dimming as the plate's (ButtonEnabled), so the whole button reads as off.
    if (caption) {
        engine::Color c = caption->color();
        c.a = state == State::Locked ? 0.3f : 1.0f;
        caption->setColor(c);
    }
}
