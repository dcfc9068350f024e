// The root of a user interface. With a camera the canvas covers that camera's
// viewport and draws right after the camera's world sprites; without one it covers
// the whole screen and draws after every camera (a screen overlay). Its size in
// canvas units follows the reference resolution: the scale factor is the
// geometric blend, by matchWidthOrHeight (0 width .. 1 height), of the width and
// height ratios between the covered pixels and the reference.
//
// Canvas space: origin at the centre of the covered rectangle, y up, in canvas
// units; the canvas object's own transform is not used. A canvas below another
// canvas is a plain rectangle of the outer one.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/platform/platform.h"

namespace engine {

class Camera;

class Canvas : public Component {
public:
    // Empty: a screen overlay. (A plain member so scene links resolve into it.)
    Ref<Camera> camera;

    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 r);
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    // Whether it is drawn and hit at all: enabled and active, and its camera (if it
    // has one) rendering and seeing the canvas's layer.
    bool visible() const;
    // True when no ancestor carries a canvas.
    bool isRoot() const;

    // The covered rectangle in screen pixels (origin top-left).
    Rect pixelRect(ScreenSize screen) const;
    float scaleFactor(ScreenSize screen) const;
    Vec2 size(ScreenSize screen) const;
    // The same for the platform's current screen.
    Vec2 size() const;
    // Canvas space to screen pixels.
    Mat4 canvasToScreen(ScreenSize screen) const;

private:
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    int sortingOrder_ = 0;
};

}  // namespace engine
