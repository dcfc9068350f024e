#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

float Slider::clamped(float v) const {
    float lo = std::min(min_, max_);
    float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::apply(float v, bool notify) {
    if (!created()) {
        // While the scene is read the value arrives without notification and may
        // come before its range: it is only stored, and clamped on creation. A set
        // that notifies comes from the program once the scene is read (a slider on
        // a panel not yet opened): its handlers must hear it now, as they would on
        // a created slider.
        if (notify) {
            v = clamped(v);
            if (v == value_) return;
            value_ = v;
            onValueChanged.invoke(CallArg(v));
            return;
        }
        value_ = v;
        return;
    }
    v = clamped(v);
    if (v == value_) return;
    value_ = v;
    layoutParts();
    scene().markChanged();
    if (notify) onValueChanged.invoke(CallArg(v));
}

void Slider::setValue(float v) { apply(v, true); }
void Slider::setValueWithoutNotify(float v) { apply(v, false); }

void Slider::setMinValue(float v) {
    if (v == min_) return;
    min_ = v;
    if (!created()) return;  // the range of a slider being read; clamped on creation
    apply(value_, true);
    if (created()) layoutParts();  // the value may stay while its place moves
}

void Slider::setMaxValue(float v) {
    if (v == max_) return;
    max_ = v;
    if (!created()) return;
    apply(value_, true);
    if (created()) layoutParts();
}

void Slider::setWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    if (!created()) return;
    apply(value_, true);
}

void Slider::onCreate() {
    value_ = clamped(value_);
    layoutParts();
}

void Slider::layoutParts() {
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->setAnchorMin({0.0f, fill->anchorMin().y});
        fill->setAnchorMax({t, fill->anchorMax().y});
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->setAnchorMin({t, handle->anchorMin().y});
        handle->setAnchorMax({t, handle->anchorMax().y});
    }
}

void Slider::setFromPointer(const PointerEvent& e) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.get(); fill && fill->gameObject().parent())
        area = fill->gameObject().parent()->getComponent<RectTransform>();
    if (!area)
        if (RectTransform* handle = handleRect.get(); handle && handle->gameObject().parent())
            area = handle->gameObject().parent()->getComponent<RectTransform>();
    if (!area) area = gameObject().getComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!uiScreenToLocal(*area, engine().platform().screenSize(), e.screenPosition, local)) return;
    Rect r = area->rect();
    if (r.width <= 0.0f) return;
    float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    setValue(min_ + (max_ - min_) * t);
}

void Slider::onPointerDown(const PointerEvent& e) { setFromPointer(e); }
void Slider::onPointerDrag(const PointerEvent& e) { setFromPointer(e); }

}  // namespace engine
