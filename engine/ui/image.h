// A UI image: draws its sprite stretched over its element's rectangle, or a plain
// colour rectangle when it has no sprite. It takes taps while raycastTarget is set
// and it is enabled and active, also when fully transparent (that is how a
// full-screen blocking panel works).
#pragma once

#include "engine/render/graphic.h"

namespace engine {

class Image : public Graphic {
public:
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

private:
    bool raycastTarget_ = true;
};

}  // namespace engine
