// A horizontal slider (minimum at the left). Its value stays within
// [minValue, maxValue]; setValue notifies onValueChanged, with the new value as the
// dynamic argument, only when the value actually changes. It lays out its optional
// fill (anchorMax.x = normalised value) and handle (both x anchors at it), and the
// pointer sets the value while pressed on it and dragged, measured across the fill's
// (or else the handle's) parent rectangle, or its own.
//
// Range and value may arrive in any order while a scene is read: until the
// component is created they are only stored, and clamped when it is. setValue on a
// slider not yet created (on an inactive panel) clamps to the range it has and
// notifies at once, so that what it controls follows.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/pointer.h"
#include "engine/scene/action_list.h"

namespace engine {

class RectTransform;

class Slider : public Component, public PointerHandler {
public:
    ActionList onValueChanged;
    // Optional parts it lays out; plain members so scene links resolve into them.
    // Laid out on creation and on every change of value or range.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;

    // Places fill and handle for the current value (after changing the parts).
    void layoutParts();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;

protected:
    void onCreate() override;

private:
    float clamped(float v) const;
    void apply(float v, bool notify);
    void setFromPointer(const PointerEvent& e);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
};

}  // namespace engine
