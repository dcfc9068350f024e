/*
 * Cuts the strip kept for a banner out of the area an element is laid out in. bannerStrip() gives
 * the strip in screen pixels, visibleArea() takes it off the canvas in canvas units, and clip()
 * intersects the parent's rectangle with the result and converts back to the parent's space.
 * Nothing is stored, so each call follows the current screen and parent transforms.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>

#include "engine/ads/ads.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

Rect bannerStrip(Engine& engine, ScreenSize screen, SafeArea::Banner edge) {
    if (edge == SafeArea::Banner::None) return {};
    const float w = static_cast<float>(screen.width);
    const float sh = static_cast<float>(screen.height);
    const float h = std::clamp(static_cast<float>(engine.ads().anchoredAdaptiveBannerSize(AdSize::kFullWidth).height),
                               0.0f, sh);
    return {0.0f, edge == SafeArea::Banner::Bottom ? sh - h : 0.0f, w, h};
}

Rect SafeArea::visibleArea(const Canvas& canvas, ScreenSize screen) const {
    const Vec2 size = canvas.size(screen);
    Rect area{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    const Rect px = canvas.pixelRect(screen);
    const float scale = canvas.scaleFactor(screen);
    const Rect strip = bannerStrip(engine(), screen, banner);
    // With no strip there is nothing to take off, and a zero scale could not be divided by below.
    if (strip.height <= 0.0f || px.height <= 0.0f || scale <= 0.0f) return area;
    // Pixels run downwards, canvas units upwards.
    if (banner == Banner::Bottom) {
        // Only the overlap with the canvas counts. A canvas 1920 pixels high at scale 2, with the
        // strip starting at 1820, has 100 pixels covered, so the bottom edge rises by 50 units.
        const float covered = std::clamp(px.y + px.height - strip.y, 0.0f, px.height);
        area.y += covered / scale;
        area.height -= covered / scale;
    } else {
        // At the top only the height shrinks, because y is the lower edge.
        const float covered = std::clamp(strip.y + strip.height - px.y, 0.0f, px.height);
        area.height -= covered / scale;
    }
    return area;
}

Rect SafeArea::clip(Rect parentRect) const {
    GameObject* parent = gameObject().parent();
    Canvas* root = parent ? rootCanvasOf(*parent) : nullptr;
    if (!root) return parentRect;
    const Rect visible = visibleArea(*root, engine().platform().screenSize());
    // The parent's rectangle in canvas space: moved and scaled, never rotated.
    const Mat4 m = localToCanvas(*parent, *root);
    const float sx = m[0][0], sy = m[1][1];
    // A zero scale cannot be inverted and a negative one would swap the edges, so the rectangle is
    // returned unclipped.
    if (sx <= 0.0f || sy <= 0.0f) return parentRect;
    const float tx = m[3][0], ty = m[3][1];
    const float x0 = std::max(tx + sx * parentRect.x, visible.x);
    const float y0 = std::max(ty + sy * parentRect.y, visible.y);
    const float x1 = std::min(tx + sx * (parentRect.x + parentRect.width), visible.x + visible.width);
    const float y1 = std::min(ty + sy * (parentRect.y + parentRect.height), visible.y + visible.height);
    if (x1 <= x0 || y1 <= y0) return parentRect;  // nothing of the parent is visible: keep it whole
    // Undoes the scale and offset: with sx 2 and tx 10, a canvas x of -90 becomes -50.
    return {(x0 - tx) / sx, (y0 - ty) / sy, (x1 - x0) / sx, (y1 - y0) / sy};
}

}  // namespace engine
