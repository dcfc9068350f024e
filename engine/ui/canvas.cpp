/*
 * Works out how a canvas maps onto the screen: the pixels it covers, the pixels per canvas unit,
 * and the matrix between the two. Size and matrix derive from the same rectangle and scale factor,
 * so they agree for a given screen size. Setters mark the scene changed only when the value
 * differs.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"

namespace engine {

void Canvas::setReferenceResolution(Vec2 r) {
    if (r == referenceResolution_) return;
    referenceResolution_ = r;
    scene().markChanged();
}

void Canvas::setMatchWidthOrHeight(float m) {
    if (m == match_) return;
    match_ = m;
    scene().markChanged();
}

void Canvas::setSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    scene().markChanged();
}

// Without a camera, being active and enabled is enough.
bool Canvas::visible() const {
    if (!isActiveAndEnabled()) return false;
    Camera* cam = camera.get();
    return !cam || (cam->rendering() && cam->sees(gameObject()));
}

bool Canvas::isRoot() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

Rect Canvas::pixelRect(ScreenSize screen) const {
    if (Camera* cam = camera.get()) return cam->viewportPixels(screen);
    return {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Canvas::scaleFactor(ScreenSize screen) const {
    Rect px = pixelRect(screen);
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || px.width <= 0.0f || px.height <= 0.0f)
        return 1.0f;
    float m = std::fmin(std::fmax(match_, 0.0f), 1.0f);
    float logW = std::log2(px.width / referenceResolution_.x);
    float logH = std::log2(px.height / referenceResolution_.y);
    return std::exp2((1.0f - m) * logW + m * logH);
}

Vec2 Canvas::size(ScreenSize screen) const {
    Rect px = pixelRect(screen);
    float s = scaleFactor(screen);
    return {px.width / s, px.height / s};
}

Vec2 Canvas::size() const { return size(engine().platform().screenSize()); }

Mat4 Canvas::canvasToScreen(ScreenSize screen) const {
    Vec2 c = pixelRect(screen).center();
    float s = scaleFactor(screen);
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(c.x, c.y, 0.0f));
    // Scaling applies before the translation, so the canvas origin lands on the rectangle's
    // centre; the negative y flips the vertical axis.
    return glm::scale(m, Vec3(s, -s, 1.0f));
}

}  // namespace engine
