// The pointing hand over the position hint: placed and turned as the hint set says,
// shown by activating its own scene object. Depends on the UI rectangle.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "hints/hint_data.h"

class Hand : public engine::Component {
public:
    engine::Ref<engine::RectTransform> hand;  // scene

    void Request(const HandPos& handPos);
    void HandOFF();
};
