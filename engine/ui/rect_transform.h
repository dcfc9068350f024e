// The rectangle of a UI element, laid out against its parent's rectangle (or the
// canvas's) by anchors, a pivot and a size delta.
//
// The element's position is the object's transform local position: its x and y are
// the anchor reference point in the parent rectangle plus the anchored position, the
// reference point being lerp(anchor box min, anchor box max, pivot). So a component
// that moves the transform (a button sinking on press) moves the element, and the
// anchored position follows.
//
// The anchored position is kept as well as the local position, so that the element
// stays put relative to its anchors when the parent rectangle changes later (the
// screen is fitted after the scene is built, and scene fields arrive in any order).
// resolve() reconciles the two: a direct move of the transform since the last
// resolve wins and becomes the new anchored position; otherwise a change of the
// parent rectangle rewrites the local position from the anchored one. Every reader
// here and the draw list resolve first.
//
// An anchored position that is never given is taken, at the first resolve, from
// where the transform stands as measured from the parent rectangle's centre (the
// reference point of the default centre anchors), never against the anchors and
// pivot the element has by then: those may have been set by the scene, or moved
// already by a component laying out its parts on creation (a slider's fill and
// handle), and the element must land at them, not keep the place it was read at.
// So an element read with anchors and no anchoredPosition sits at its anchors, as
// with an anchoredPosition of (0, 0).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 v);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 v);

    // Before the component is created and before anything resolved it, setters only
    // store (the parent may not be laid out yet); the first resolve applies them.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // The rectangle's size: the anchor span of the parent's size plus sizeDelta.
    // On a root canvas, the canvas's size.
    Vec2 size() const;
    // Sets the size while keeping the anchors (adjusts sizeDelta).
    void setSizeWithCurrentAnchors(Axis axis, float size);
    void setSize(Vec2 size);
    // In the element's local space: min = -pivot x size.
    Rect rect() const;
    // The parent's rectangle in the parent's local space (an empty one at the origin
    // when the parent is not a UI element), clipped to the canvas's visible area when
    // the element carries an enabled SafeArea (safe_area.h).
    Rect parentRect() const;

    // Reconciles local and anchored position (see above). Const because readers
    // resolve; it may write the transform.
    void resolve() const;

protected:
    void onCreate() override;

private:
    Vec2 anchorReference() const;
    // Where an anchored position that was never given is measured from.
    Vec2 parentCentre() const;
    void write(Vec2 ref) const;
    // Setters change layout inputs through this: resolve, change, rewrite.
    template <class F>
    void relayout(F&& change);
    // The canvas this rectangle is the root of, if any.
    const Canvas* ownCanvas() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 anchored_{0.0f, 0.0f};
    mutable Vec2 lastRef_{0.0f, 0.0f};
    mutable Vec2 lastLocal_{0.0f, 0.0f};
    mutable bool synced_ = false;
    bool anchoredSet_ = false;  // an anchored position was given before the first resolve
};

}  // namespace engine
