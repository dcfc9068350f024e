/*
 * Converts between a UI element's local space and screen pixels through the outermost canvas above
 * it. Both conversions first resolve the layout along the parent chain, since the matrices are
 * read from the transforms afterwards, then join the canvas-to-screen matrix with the local ones.
 * Corners go forward through the result, a pixel goes back through its inverse.
 */
#include "engine/ui/ui_geometry.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Canvas* rootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // The walk goes on after a hit, so a canvas nested in another gives way to the one further
    // out.
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

Mat4 localToCanvas(const GameObject& object, const Canvas& root) {
    Mat4 m(1.0f);
    const GameObject* stop = &root.gameObject();
    // Each parent's matrix multiplies from the left, so a point passes through the child's first.
    // The root's own matrix stays out, because the result is in its canvas space.
    for (const GameObject* o = &object; o && o != stop; o = o->parent()) m = o->transform().localMatrix() * m;
    return m;
}

namespace {
// Resolves the element and every UI ancestor, outermost first, so that the chain
// of local positions reflects the current layout.
void resolveChain(const GameObject& object) {
    if (GameObject* p = object.parent()) resolveChain(*p);
    if (const RectTransform* r = object.getComponent<RectTransform>()) r->resolve();
}
}  // namespace

bool uiScreenCorners(RectTransform& rect, ScreenSize screen, std::array<Vec2, 4>& out) {
    Canvas* root = rootCanvasOf(rect.gameObject());
    if (!root) return false;
    resolveChain(rect.gameObject());
    Mat4 m = root->canvasToScreen(screen) * localToCanvas(rect.gameObject(), *root);
    Rect r = rect.rect();
    auto at = [&](float x, float y) {
        Vec4 p = m * Vec4(x, y, 0.0f, 1.0f);
        return Vec2(p.x, p.y);
    };
    out = {at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y), at(r.x, r.y)};
    return true;
}

bool uiScreenToLocal(RectTransform& rect, ScreenSize screen, Vec2 pixel, Vec2& local) {
    Canvas* root = rootCanvasOf(rect.gameObject());
    if (!root) return false;
    resolveChain(rect.gameObject());
    Mat4 m = root->canvasToScreen(screen) * localToCanvas(rect.gameObject(), *root);
    // Only the plane z = 0 matters.
    return inverseAffine2D(m, pixel, local);
}

bool quadContains(const std::array<Vec2, 4>& q, Vec2 p) {
    bool anyPos = false, anyNeg = false;
    float area = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        Vec2 a = q[i];
        Vec2 b = q[(i + 1) % 4];
        // The sign tells which side of the edge the point is on. For the square (0,0), (2,0),
        // (2,2), (0,2), the point (1,1) gives 2 on all four edges; (3,1) gives 2 on the first and
        // -2 on the second, so it is outside.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0.0f) anyPos = true;
        if (cross < 0.0f) anyNeg = true;
        area += a.x * b.y - b.x * a.y;
    }
    // Without this test, a quad shrunk to one point would give four zero products and contain
    // every position.
    if (area == 0.0f) return false;  // a collapsed element covers nothing
    return !(anyPos && anyNeg);
}

}  // namespace engine
