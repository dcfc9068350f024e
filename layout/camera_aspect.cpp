/*
 * Turns the screen's pixel size into viewports and orthographic sizes for three cameras. Action
 * compares a width-corrected size with a threshold, then limits the picture's height on tall
 * screens or its width on wide ones. The resize listener runs Action again on the current scene's
 * live, created components.
 */
#include "layout/camera_aspect.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"

void CameraAspect::Action() {
    const engine::ScreenSize screen = engine().platform().screenSize();
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    keep_width = W;
    keep_height = H;
    // The threshold is 9.1 x 0.75 written in decimals; the single-precision product
    // rounds just above it, so an exact 3:4 screen takes the tall branch.
    constexpr float kThreshold = 6.825f;
    constexpr float kTallest = 10.24f;

    // With the default base fields this is 1 at 9:16 and grows with height, keeping the visible
    // width constant: 1080 x 2400 gives 1.25.
    const float f = (H / baseHeight) * (baseWidth / W);
    if (baseSize * f > kThreshold) {
        const float m = std::min(H / heightBase_Height, W / heightBase_Width);
        // With the default 1:2 limit, 1000 x 2500 gives m = 1000 and h = 0.8, leaving bars of 0.1.
        const float h = heightBase_Height * m / H;
        const engine::Rect viewport{0.0f, (1.0f - h) * 0.5f, 1.0f, h};
        camera_UI->setViewport(viewport);
        camera_2D->setViewport(viewport);
        float s = f * baseSize;
        if (s >= kTallest) s = kTallest;
        camera_Fade->setOrthographicSize(s);
        camera_2D->setOrthographicSize(s);
        // Reads the size just given to camera_2D, so that call must come first.
        camera_UI->setOrthographicSize(camera_2D->orthographicSize() * uiMax);
        log().info("Camera Aspect : ????");
    } else {
        camera_Fade->setOrthographicSize(kThreshold);
        camera_2D->setOrthographicSize(kThreshold);
        camera_UI->setOrthographicSize(camera_2D->orthographicSize() * uiMax);
        const float m = std::min(H / width_Height, W / width_Width);
        // A 1600 x 1200 screen gives m = 300 and w = 0.5625 by default.
        const float w = width_Width * m / W;
        const engine::Rect viewport{(1.0f - w) * 0.5f, 0.0f, w, 1.0f};
        camera_UI->setViewport(viewport);
        camera_2D->setViewport(viewport);
        log().info("Camera Aspect : ??");
    }
}

void refitCamerasOnResize(engine::Engine& engine) {
    engine.platform().addScreenSizeListener([&engine](engine::ScreenSize) {
        // Fetched on each resize, so a scene change needs no new listener.
        engine::Scene* scene = engine.scene();
        if (!scene) return;
        for (engine::Component* c : scene->componentsInTreeOrder())
            if (auto* aspect = dynamic_cast<CameraAspect*>(c); aspect && aspect->alive() && aspect->created())
                aspect->Action();
    });
}
