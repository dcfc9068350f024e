// Camera fitting over the table of screens, in single precision.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/camera.h"
#include "layout/camera_aspect.h"

using namespace engine;

// Each case builds its own platform and engine, so no size or viewport carries over from the
// screen before it. Sizes are compared with EXPECT_EQ, so an expected value has to be the exact
// float the calculation gives, down to 6.8250003f against 6.825f.
TEST(CameraAspectTest, FitsTheTableOfScreens) {
    struct Case {
        int w, h;
        const char* branch;
        Rect viewport;
        float size;
    };
    // In the last two cases the picture is a centred strip three quarters as wide as the screen is
    // high: 2048x1536 gives 1536 * 0.75 = 1152 pixels, 1152 / 2048 = 0.5625 of the width, and (1 -
    // 0.5625) / 2 = 0.21875 on each side. On 1080x2400 the height is cut to 0.9, or 2160 pixels,
    // with 0.05 left above and below.
    const Case cases[] = {
        {1080, 1920, "????", {0, 0, 1, 1}, 9.1f},
        {1000, 1800, "????", {0, 0, 1, 1}, 9.21375f},
        {1536, 2048, "????", {0, 0, 1, 1}, 6.8250003f},
        {720, 1440, "????", {0, 0, 1, 1}, 10.2375f},
        {1080, 2400, "????", {0, 0.05f, 1, 0.9f}, 10.24f},
        {1080, 1080, "??", {0.125f, 0, 0.75f, 1}, 6.825f},
        {2048, 1536, "??", {0.21875f, 0, 0.5625f, 1}, 6.825f},
    };
    for (const Case& c : cases) {
        HeadlessPlatform platform({c.w, c.h});
        Engine engine(platform);
        // The branch is read back from the log, so the log is forced on before Action runs.
        engine.log().setForceOn(true);
        LogCapture logs(engine.log());
        Scene& scene = engine.newScene("s");
        auto* ui = scene.createObject("UI")->addComponent<Camera>();
        auto* world = scene.createObject("2D")->addComponent<Camera>();
        auto* fade = scene.createObject("Fade")->addComponent<Camera>();
        fade->setViewport({0.1f, 0.2f, 0.3f, 0.4f});
        auto* fit = scene.createObject("Aspect")->addComponent<CameraAspect>();
        fit->camera_UI = ui;
        fit->camera_2D = world;
        fit->camera_Fade = fade;
        // A factor other than 1 shows that it reaches the UI camera alone: 9.1 becomes 18.2 there
        // while the other two stay at 9.1.
        fit->uiMax = 2.0f;
        fit->Action();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(world->orthographicSize(), c.size);
        EXPECT_EQ(fade->orthographicSize(), c.size);
        EXPECT_EQ(ui->orthographicSize(), c.size * 2.0f);
        EXPECT_FLOAT_EQ(world->viewport().x, c.viewport.x);
        EXPECT_FLOAT_EQ(world->viewport().y, c.viewport.y);
        EXPECT_FLOAT_EQ(world->viewport().width, c.viewport.width);
        EXPECT_FLOAT_EQ(world->viewport().height, c.viewport.height);
        EXPECT_EQ(ui->viewport(), world->viewport());
        EXPECT_EQ(fade->viewport(), (Rect{0.1f, 0.2f, 0.3f, 0.4f})) << "the fade keeps its viewport";
        EXPECT_EQ(logs.texts().back(), std::string("Camera Aspect : ") + c.branch);
        EXPECT_EQ(fit->keep_width, static_cast<float>(c.w));
    }
}

// A screen that changes size (a phone turned round) fits the running scene's cameras
// again, once they are created.
TEST(CameraAspectTest, RefitsWhenTheScreenChangesSize) {
    HeadlessPlatform platform({1080, 1920});
    Engine engine(platform);
    Scene& scene = engine.newScene("s");
    auto* world = scene.createObject("2D")->addComponent<Camera>();
    auto* fit = scene.createObject("Aspect")->addComponent<CameraAspect>();
    fit->camera_UI = scene.createObject("UI")->addComponent<Camera>();
    fit->camera_2D = world;
    fit->camera_Fade = scene.createObject("Fade")->addComponent<Camera>();
    engine.step(16000);
    refitCamerasOnResize(engine);
    // No step follows the size change, so the viewport must already be refitted when setScreenSize
    // returns.
    platform.setScreenSize({1080, 1080});
    EXPECT_FLOAT_EQ(world->viewport().x, 0.125f);
    EXPECT_FLOAT_EQ(world->viewport().width, 0.75f);
    platform.setScreenSize({1080, 1920});
    EXPECT_EQ(world->viewport(), (Rect{0, 0, 1, 1}));
}
