// Keeps a UI element to the part of the screen the player can see and touch. An
// element carrying a SafeArea lays out its anchors against its parent's rectangle
// clipped to the canvas's visible area: the canvas's covered rectangle (its camera's
// viewport, already clamped to the screen) less the strip that an anchored
// full-width banner takes at the bottom or the top of the screen. A row anchored to
// the bottom of such an element then stands just above the banner at every screen
// shape, while backgrounds beside it may still cover the whole canvas.
//
// The banner strip is the advertising network's anchored adaptive size at the full
// screen width, so the space is kept whether or not a banner is loaded yet and the
// layout does not jump when one arrives. The parent chain up to the canvas may move
// and scale, not rotate.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/platform/platform.h"

namespace engine {

class Canvas;
class Engine;

class SafeArea : public Component {
public:
    enum class Banner { None, Bottom, Top };

    // Where the game shows its banner.
    Banner banner = Banner::Bottom;

    // The part of `canvas` that is visible and clear of the banner, in canvas space.
    Rect visibleArea(const Canvas& canvas, ScreenSize screen) const;
    // `parentRect` (in the parent's local space) clipped to the visible area.
    Rect clip(Rect parentRect) const;
};

// The screen strip, in pixels (origin top-left), that an anchored full-width banner
// takes at `edge` on this screen; empty for Banner::None.
Rect bannerStrip(Engine& engine, ScreenSize screen, SafeArea::Banner edge);

}  // namespace engine
