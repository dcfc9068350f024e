/*
 * Computes an element's rectangle from its parent's and keeps the transform's local position in
 * step with the anchored position. Sizes are not cached: each query walks up the parents until it
 * meets a root canvas or an object with neither a root canvas nor a RectTransform. Positions go
 * through resolve(), which compares the transform with what write() last recorded to tell a direct
 * move from a layout change.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/safe_area.h"

namespace engine {

namespace {
Vec2 xy(Vec3 v) { return {v.x, v.y}; }
}  // namespace

const Canvas* RectTransform::ownCanvas() const {
    const Canvas* c = gameObject().getComponent<Canvas>();
    return c && c->isRoot() ? c : nullptr;
}

Rect RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    if (!p) return {};
    Rect pr;
    if (const Canvas* c = p->getComponent<Canvas>(); c && c->isRoot()) {
        Vec2 s = c->size();
        // The canvas origin is its centre: a size of 1080 x 1920 gives {-540, -960, 1080, 1920}.
        pr = {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
    } else if (const RectTransform* r = p->getComponent<RectTransform>()) {
        pr = r->rect();
    } else {
        return {};
    }
    // The SafeArea is looked up on this element, not on the parent, so siblings still see the
    // whole parent rectangle.
    if (const SafeArea* safe = gameObject().getComponent<SafeArea>(); safe && safe->enabled()) pr = safe->clip(pr);
    return pr;
}

Vec2 RectTransform::size() const {
    if (const Canvas* c = ownCanvas()) return c->size();
    Rect pr = parentRect();
    // Anchors 0 to 1 across a width of 1080 with a sizeDelta of -40 give 1040. With equal anchors
    // the span is zero and sizeDelta is the size itself.
    Vec2 span = anchorMax_ - anchorMin_;
    return {span.x * pr.width + sizeDelta_.x, span.y * pr.height + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    Vec2 pv = ownCanvas() ? Vec2(0.5f, 0.5f) : pivot_;
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
    Rect pr = parentRect();
    Vec2 origin{pr.x, pr.y};
    Vec2 extent{pr.width, pr.height};
    Vec2 boxMin = origin + anchorMin_ * extent;
    Vec2 boxMax = origin + anchorMax_ * extent;
    // For a parent from -540 to 540, anchors 0 and 0.5 make a box from -540 to 0, and a pivot of
    // 0.5 puts the reference at -270.
    return boxMin + (boxMax - boxMin) * pivot_;
}

Vec2 RectTransform::parentCentre() const { return parentRect().center(); }

void RectTransform::write(Vec2 ref) const {
    Vec3 lp = transform().localPosition();
    Vec2 want = ref + anchored_;
    // The transform is touched only on a real difference, and z is kept. The two records below are
    // updated either way, since the next resolve() compares against them.
    if (want != xy(lp)) transform().setLocalPosition({want.x, want.y, lp.z});
    lastRef_ = ref;
    lastLocal_ = want;
}

void RectTransform::resolve() const {
    if (ownCanvas()) return;  // a root canvas is placed by its canvas
    Vec2 ref = anchorReference();
    Vec2 local = xy(transform().localPosition());
    if (!synced_) {
        synced_ = true;
        // A transform at x 30 under a parent centred on 0 gives 30; with both anchors at a left
        // edge of -540 the element then lands at -510.
        if (!anchoredSet_) anchored_ = local - parentCentre();  // where the transform stands (see the header)
        write(ref);
        return;
    }
    // Moved directly since the last resolve: the move counts against the layout it
    // was made in.
    if (local != lastLocal_) anchored_ = local - lastRef_;
    write(ref);
}

template <class F>
void RectTransform::relayout(F&& change) {
    if (!synced_ && !created()) {
        change();
        return;
    }
    // Must come before the change: the write below places the element from anchored_, and would
    // overwrite a direct move not yet taken into it.
    resolve();
    change();
    write(anchorReference());
    scene().markChanged();
}

void RectTransform::onCreate() { resolve(); }

Vec2 RectTransform::anchoredPosition() const {
    if (!synced_ && !created()) return anchoredSet_ ? anchored_ : xy(transform().localPosition()) - parentCentre();
    resolve();
    return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    relayout([&] {
        anchored_ = p;
        anchoredSet_ = true;
    });
}

void RectTransform::setAnchorMin(Vec2 v) {
    relayout([&] { anchorMin_ = v; });
}

void RectTransform::setAnchorMax(Vec2 v) {
    relayout([&] { anchorMax_ = v; });
}

void RectTransform::setPivot(Vec2 v) {
    relayout([&] { pivot_ = v; });
}

void RectTransform::setSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    // Does not go through relayout(), because the reference point depends on the anchors and pivot
    // but not on the element's own size.
    sizeDelta_ = v;
    if (created()) scene().markChanged();
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float s) {
    Rect pr = parentRect();
    // Solves size() for sizeDelta: a width of 200 with anchors 0 to 0.5 under a parent 1080 wide
    // needs 200 - 540 = -340.
    Vec2 d = sizeDelta_;
    if (axis == Axis::Horizontal)
        d.x = s - (anchorMax_.x - anchorMin_.x) * pr.width;
    else
        d.y = s - (anchorMax_.y - anchorMin_.y) * pr.height;
    setSizeDelta(d);
}

void RectTransform::setSize(Vec2 s) {
    setSizeWithCurrentAnchors(Axis::Horizontal, s.x);
    setSizeWithCurrentAnchors(Axis::Vertical, s.y);
}

}  // namespace engine
