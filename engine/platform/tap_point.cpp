/*
 * Finds the pixel for a tap by one of two routes: an object with a rectangle under a canvas goes
 * through the UI geometry, any other through a world point and the cameras. Both routes end in the
 * same check against the whole screen. Whether something else covers the point is not tested.
 */
#include "engine/platform/tap_point.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

std::optional<Vec2> tapPointOf(Scene& scene, ScreenSize screen, GameObject& object, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<Vec2> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!object.alive() || !object.activeInHierarchy()) return fail("inactive");
    Rect full{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Vec2 point;

    // Both are needed for the UI route; a rectangle without a canvas is treated as a world object.
    RectTransform* rect = object.getComponent<RectTransform>();
    Canvas* canvas = rootCanvasOf(object);
    if (rect && canvas) {
        if (!canvas->visible()) return fail("its canvas is not drawn");
        std::array<Vec2, 4> quad;
        if (!uiScreenCorners(*rect, screen, quad)) return fail("no screen rectangle");
        // The mean of the corners is the centre even when the rectangle is rotated.
        point = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
        if (!canvas->pixelRect(screen).contains(point)) return fail("off screen");
    } else {
        Vec3 world;
        Collider2D* collider = nullptr;
        // The first enabled touch area wins, and it goes before the sprite, whose centre may lie
        // elsewhere.
        for (Collider2D* c : object.getComponents<Collider2D>())
            if (c->isActiveAndEnabled()) {
                collider = c;
                break;
            }
        std::array<Vec3, 4> corners;
        if (collider) {
            world = collider->worldCenter();
        } else if (auto* sr = object.getComponent<SpriteRenderer>(); sr && sr->worldCorners(corners)) {
            world = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
        } else {
            return fail("nothing to tap (no UI rectangle, touch area or sprite)");
        }
        std::vector<Camera*> cameras;
        for (Component* c : scene.componentsInTreeOrder())
            if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->alive() && cam->rendering()) cameras.push_back(cam);
        // Highest depth first, so the first match below is the top-most camera. The stable sort
        // keeps cameras of equal depth in tree order, and the earlier one is taken.
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](Camera* a, Camera* b) { return a->depth() > b->depth(); });
        bool seen = false;
        for (Camera* cam : cameras) {
            if (!cam->sees(object)) continue;
            Vec2 p = cam->worldToScreen(world, screen);
            // A camera that sees the layer may still have the point outside its viewport; the next
            // one down is then tried.
            if (!cam->containsScreenPoint(p, screen)) continue;
            point = p;
            seen = true;
            break;
        }
        if (!seen) return fail("no camera shows it");
    }
    if (!full.contains(point)) return fail("off screen");
    return point;
}

}  // namespace engine
