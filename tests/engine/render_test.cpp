// Drawing: camera conversions with full, letterboxed and pillarboxed viewports, the
// draw list's order across cameras, sprites and canvases, and where sprites and UI
// rectangles land in pixels under transforms and canvas scaling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// Builds small scenes on a headless platform and compares camera results and draw lists with
// numbers worked out by hand. The fixture tests set up components in one scene and call
// buildDrawList without stepping the engine, since the list is read straight from the scene. The
// table-driven tests make a new platform and engine for each case, so no state carries over. The
// last test instead takes a fresh build as the reference for a builder that keeps its list.
void expectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// The texture rectangle starts at (8, 16), not at the origin, so a check of textureRect also
// notices a lost offset. It stays inside the 256 pixel texture up to 248 by 240.
SpritePtr makeSprite(float w, float h, Vec2 pivot = {0.5f, 0.5f}) {
    auto tex = std::make_shared<Texture>();
    tex->width = 256;
    tex->height = 256;
    return std::make_shared<Sprite>("s", tex, Rect{8, 16, w, h}, pivot, 100.0f);
}

// The members must stay in this order: the engine is built from the platform and the scene from
// the engine. Destruction runs in reverse, so the platform outlives the engine. The pointers the
// helpers return belong to the scene.
struct RenderTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{platform};
    Scene* scene = &engine.newScene("render");

    // The default size is half the view's height in world units, so a screen 1920 pixels high
    // gives 1920 / 19.2 = 100 pixels per unit.
    Camera* camera(const std::string& name, float depth, float size = 9.6f) {
        auto* c = scene->createObject(name)->addComponent<Camera>();
        c->setDepth(depth);
        c->setOrthographicSize(size);
        return c;
    }
    SpriteRenderer* sprite(const std::string& name, int order, int layer = 0) {
        GameObject* o = scene->createObject(name);
        o->setLayer(layer);
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->setSprite(makeSprite(100, 100));
        sr->setSortingOrder(order);
        return sr;
    }
    // A null camera makes the canvas an overlay, listed after the items of the cameras. With a
    // camera it is drawn in that camera's turn, and not at all while the camera is disabled.
    Canvas* canvas(const std::string& name, Camera* cam, int order = 0) {
        GameObject* o = scene->createObject(name);
        o->addComponent<RectTransform>();
        auto* c = o->addComponent<Canvas>();
        c->camera = cam;
        c->setSortingOrder(order);
        return c;
    }
    RectTransform* image(const std::string& name, GameObject& parent, Vec2 size = {100, 100}) {
        GameObject* o = scene->createObject(name, &parent);
        auto* rt = o->addComponent<RectTransform>();
        rt->setSizeDelta(size);
        o->addComponent<Image>();
        return rt;
    }
    // Reduces the list to names so that a whole sequence is compared at once. An object seen by
    // two cameras appears twice.
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const DrawItem& item : buildDrawList(*scene, platform.screenSize()).items) {
            std::string name = item.source->gameObject().name();
            out.push_back(item.kind == DrawKind::Clear ? "clear " + name : name);
        }
        return out;
    }
};

}  // namespace

TEST(CameraConversion, FullLetterboxAndPillarboxViewports) {
    struct Case {
        const char* name;
        ScreenSize screen;
        Rect viewport;
        float size;
        Vec2 eye;
        Rect pixels;
        Vec3 world;
        Vec2 pixel;
        Vec2 outside;  // a pixel in the bars (or off screen)
    };
    // Pixel y runs down from the top left, world y runs up. Full: 1920 / (2 * 9.6) = 100 pixels
    // per unit, so world (1, 2) lands at (540 + 100, 960 - 200) = (640, 760). Letterbox: the
    // viewport starts at 0.05 * 2400 = 120, and world y 10.24 equals the size, so it lands on that
    // top edge. Pillarbox: the eye is at (1, -1), which puts the top edge at -1 + 6.825 = 5.825
    // and world x 1 in the middle column.
    const Case cases[] = {
        {"full", {1080, 1920}, {0, 0, 1, 1}, 9.6f, {0, 0}, {0, 0, 1080, 1920}, {1, 2, 0}, {640, 760}, {-1, 5}},
        {"letterbox", {1080, 2400}, {0, 0.05f, 1, 0.9f}, 10.24f, {0, 0}, {0, 120, 1080, 2160}, {0, 10.24f, 0},
         {540, 120}, {540, 60}},
        {"pillarbox", {1080, 1080}, {0.125f, 0, 0.75f, 1}, 6.825f, {1, -1}, {135, 0, 810, 1080}, {1, 5.825f, 0},
         {540, 0}, {60, 540}},
    };
    for (const Case& c : cases) {
        HeadlessPlatform platform(c.screen);
        Engine engine{platform};
        Scene& scene = engine.newScene("c");
        auto* cam = scene.createObject("Cam")->addComponent<Camera>();
        cam->transform().setLocalPosition({c.eye.x, c.eye.y, -10});
        cam->setViewport(c.viewport);
        cam->setOrthographicSize(c.size);
        Rect px = cam->viewportPixels(c.screen);
        EXPECT_NEAR(px.x, c.pixels.x, 1e-3f) << c.name;
        EXPECT_NEAR(px.y, c.pixels.y, 1e-3f) << c.name;
        EXPECT_NEAR(px.width, c.pixels.width, 1e-3f) << c.name;
        EXPECT_NEAR(px.height, c.pixels.height, 1e-3f) << c.name;
        // The camera's own x and y must land in the middle of its viewport whatever the depth: z
        // is 3 here, while the camera stands at -10.
        expectNear(cam->worldToScreen({c.eye.x, c.eye.y, 3}, c.screen), px.center(), c.name);
        expectNear(cam->worldToScreen(c.world, c.screen), c.pixel, c.name);
        Vec3 back = cam->screenToWorld(c.pixel, c.screen);
        expectNear({back.x, back.y}, {c.world.x, c.world.y}, c.name);
        EXPECT_TRUE(cam->containsScreenPoint(px.center(), c.screen)) << c.name;
        // The letterbox and pillarbox points are on the screen but in a bar: y 60 lies above the
        // viewport's top at 120, x 60 left of its edge at 135.
        EXPECT_FALSE(cam->containsScreenPoint(c.outside, c.screen)) << c.name;
    }
}

// Cameras come by rising depth. Each gives its clear, then the sprites it sees by sorting order,
// then its own canvases by sorting order; overlays follow at the end. Equal orders, as with S2 and
// S3, keep the order of creation.
TEST_F(RenderTest, DrawListOrdersCamerasSpritesAndCanvases) {
    Camera* top = camera("CamTop", 1);
    top->setCullingMask(Camera::kAllLayers & ~(1u << 5));
    Camera* world = camera("CamWorld", 0);
    sprite("S1", 2);
    sprite("S2", 0);
    sprite("S3", 0);
    sprite("S4", 1, 5);
    // This sprite and the next have the highest sorting order, so either would show up after S1 if
    // it still produced an item.
    sprite("Off", 9)->setEnabled(false);
    sprite("NoPicture", 9)->setSprite(nullptr);
    Canvas* overlay = canvas("Overlay", nullptr);
    image("OverlayImage", overlay->gameObject());
    Canvas* c1 = canvas("C1", world);
    image("I1", c1->gameObject());
    image("I1b", c1->gameObject())->gameObject().setActive(false);
    // Order -1 puts I2 before I1, yet both follow S1 with order 2: canvases are sorted among
    // themselves, not mixed with the sprites.
    Canvas* c2 = canvas("C2", world, -1);
    image("I2", c2->gameObject());
    Camera* off = camera("CamOff", 5);
    off->setEnabled(false);
    // The image must disappear with its disabled camera and not fall back to being drawn as an
    // overlay.
    image("Unseen", canvas("C3", off)->gameObject());

    EXPECT_EQ(order(), (std::vector<std::string>{"clear CamWorld", "S2", "S3", "S4", "S1", "I2", "I1", "clear CamTop",
                                                 "S2", "S3", "S1", "OverlayImage"}));
    // Without a clear the camera adds no item of its own, and depth -1 moves its sprites ahead of
    // CamWorld's clear. The overlay keeps its place at the end.
    top->setClears(false);
    top->setDepth(-1);
    EXPECT_EQ(order(), (std::vector<std::string>{"S2", "S3", "S1", "clear CamWorld", "S2", "S3", "S4", "S1", "I2",
                                                 "I1", "OverlayImage"}));
}

TEST_F(RenderTest, SpriteQuadFollowsPivotScaleAndRotation) {
    camera("Cam", 0);  // 100 pixels per unit, world origin at (540, 960)
    GameObject* o = scene->createObject("Door");
    o->transform().setLocalPosition({1, 0, 0});
    o->transform().setLocalScale({2, 2, 1});
    o->transform().setLocalRotation(rotationZ(90));
    auto* sr = o->addComponent<SpriteRenderer>();
    sr->setSprite(makeSprite(200, 100, {0, 0}));  // 2 x 1 units, pivot bottom-left
    sr->setColor({1, 0.5f, 0.25f, 1});
    DrawList list = buildDrawList(*scene, platform.screenSize());
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& item = list.items[1];
    EXPECT_EQ(item.kind, DrawKind::Sprite);
    // Local corners (0,1) (2,1) (2,0) (0,0), scaled by 2, turned a quarter left,
    // moved by (1, 0).
    const Vec2 expected[] = {{440, 960}, {440, 560}, {640, 560}, {640, 960}};
    // Corner 0 step by step: (0, 1) scaled is (0, 2), turned (-2, 0), moved (-1, 0), which is
    // pixel (540 - 100, 960) = (440, 960). The last corner is the pivot, so it stays at the
    // object's position. The order counts too: the same shape begun at another corner fails.
    for (int k = 0; k < 4; ++k) expectNear(item.quad[k], expected[k], "corner " + std::to_string(k));
    EXPECT_EQ(item.textureRect, (Rect{8, 16, 200, 100}));
    EXPECT_EQ(item.color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(item.clip, (Rect{0, 0, 1080, 1920}));
    // This is the camera's 100 pixels per unit; the object's own scale of 2 does not enter it.
    EXPECT_FLOAT_EQ(item.pixelScale, 100.0f);
}

TEST(CanvasPlacement, ScalesToTheCoveredRectangle) {
    struct Case {
        const char* name;
        ScreenSize screen;
        bool withCamera;
        Rect viewport;
        float match;
        Vec2 anchor;  // also the pivot
        Vec2 topLeft, bottomRight;
        float scale;
    };
    // The scales fit a layout of 1080 by 1920, compared by width at match 0 and by height at match
    // 1. The letterbox viewport is 1080 by 2160: by width the scale is 1, by height 2160 / 1920 =
    // 1.125, so 100 units become 112.5 pixels, from 540 - 56.25 to 540 + 56.25. The pillarbox
    // viewport is 810 wide: 810 / 1080 = 0.75, so the picture spans 75 pixels, from 135 to 210.
    const Case cases[] = {
        {"overlay", {1080, 1920}, false, {}, 0, {0.5f, 0.5f}, {490, 910}, {590, 1010}, 1},
        {"letterbox by width", {1080, 2400}, true, {0, 0.05f, 1, 0.9f}, 0, {0.5f, 1}, {490, 120}, {590, 220}, 1},
        {"letterbox by height", {1080, 2400}, true, {0, 0.05f, 1, 0.9f}, 1, {0.5f, 1}, {483.75f, 120}, {596.25f, 232.5f},
         1.125f},
        {"pillarbox by width", {1080, 1080}, true, {0.125f, 0, 0.75f, 1}, 0, {0, 0}, {135, 1005}, {210, 1080}, 0.75f},
    };
    for (const Case& c : cases) {
        HeadlessPlatform platform(c.screen);
        Engine engine{platform};
        Scene& scene = engine.newScene("c");
        GameObject* root = scene.createObject("Canvas");
        root->addComponent<RectTransform>();
        auto* canvas = root->addComponent<Canvas>();
        canvas->setMatchWidthOrHeight(c.match);
        if (c.withCamera) {
            auto* cam = scene.createObject("Cam")->addComponent<Camera>();
            cam->setViewport(c.viewport);
            canvas->camera = cam;
        }
        GameObject* o = scene.createObject("Picture", root);
        auto* rt = o->addComponent<RectTransform>();
        // With both anchors equal, the size delta is the full size. A pivot at the same point sets
        // the picture flush with that edge or corner: (0.5, 1) hangs it from the top middle.
        rt->setAnchorMin(c.anchor);
        rt->setAnchorMax(c.anchor);
        rt->setPivot(c.anchor);
        rt->setSizeDelta({100, 100});
        o->addComponent<Image>();
        DrawList list = buildDrawList(scene, c.screen);
        ASSERT_FALSE(list.items.empty()) << c.name;
        // With a camera the list begins with its clear item, without one the image stands alone;
        // it is the last item either way.
        const DrawItem& item = list.items.back();
        EXPECT_EQ(item.kind, DrawKind::Image) << c.name;
        expectNear(item.quad[0], c.topLeft, c.name);
        expectNear(item.quad[2], c.bottomRight, c.name);
        EXPECT_FLOAT_EQ(item.pixelScale, c.scale) << c.name;
        EXPECT_EQ(item.sprite, nullptr) << "no sprite: a plain colour rectangle";
    }
}

TEST_F(RenderTest, TextAndButtonStateReachTheList) {
    Canvas* c = canvas("Canvas", nullptr);
    RectTransform* rt = image("Ok", c->gameObject());
    auto* button = rt->gameObject().addComponent<Button>();
    GameObject* label = scene->createObject("Label", &rt->gameObject());
    label->addComponent<RectTransform>();
    auto* text = label->addComponent<Text>();
    text->setText("OK");
    rt->gameObject().getComponent<Image>()->setColor({1, 0, 0, 1});
    button->setInteractable(false);

    DrawList list = buildDrawList(*scene, platform.screenSize());
    // An overlay adds no clear item, so the button's image comes first and its child label is
    // drawn over it.
    ASSERT_EQ(list.items.size(), 2u);
    Color d = button->disabledColor();
    // The colours are multiplied channel by channel: red (1, 0, 0, 1) times the disabled colour
    // leaves (d.r, 0, 0, d.a).
    EXPECT_EQ(list.items[0].color, (Color{d.r, 0, 0, d.a})) << "tinted at draw time";
    EXPECT_EQ(rt->gameObject().getComponent<Image>()->color(), (Color{1, 0, 0, 1})) << "own colour untouched";
    EXPECT_EQ(list.items[1].kind, DrawKind::Text);
    EXPECT_EQ(list.items[1].source, text);
    button->setInteractable(true);
    EXPECT_EQ(buildDrawList(*scene, platform.screenSize()).items[0].color, (Color{1, 0, 0, 1}));
}

// A builder gives its last list again while nothing drawn has changed, and follows
// just the moved transforms when only transforms moved; after any change it must
// show the scene as a fresh build does, never what it kept.
TEST(DrawListBuilderKept, FollowsEveryChangeOfWhatIsDrawn) {
    // The changes capture nothing, so they fit a plain function pointer and look their objects up
    // by name. The screen comes by reference because one case changes it and not the scene.
    struct Change {
        const char* what;
        void (*apply)(Scene&, ScreenSize&);
    };
    const Change changes[] = {
        {"a transform moves", [](Scene& s, ScreenSize&) { s.find("A")->transform().setLocalPosition({1, 1, 0}); }},
        {"a parent moves and turns", [](Scene& s, ScreenSize&) {
             // P draws nothing itself. The change shows through Child, which sits 0.5 to the side,
             // so the turn shifts it as well as the move.
             s.find("P")->transform().setLocalPosition({-1, 2, 0});
             s.find("P")->transform().setLocalRotation(rotationZ(30));
         }},
        {"a label moves", [](Scene& s, ScreenSize&) { s.find("Canvas/Label")->transform().setLocalPosition({30, 40, 0}); }},
        {"the camera's parent moves", [](Scene& s, ScreenSize&) { s.find("Rig")->transform().setLocalPosition({0, -0.5f, 0}); }},
        {"the camera moves", [](Scene& s, ScreenSize&) { s.find("Rig/Cam")->transform().setLocalPosition({0.5f, 0, -10}); }},
        {"a move and a colour change", [](Scene& s, ScreenSize&) {
             s.find("A")->transform().setLocalPosition({1, 1, 0});
             s.find("B")->getComponent<SpriteRenderer>()->setColor({1, 0, 0, 1});
         }},
        {"more moves than the scene logs", [](Scene& s, ScreenSize&) {
             Transform& t = s.find("P")->transform();
             // The <= gives one pass more than the log's size. The builder must still arrive at
             // the last position, which shows on Child.
             for (std::size_t i = 0; i <= Scene::kMovedLogSize; ++i) {
                 t.setLocalPosition({0.001f * static_cast<float>(i), 0, 0});
                 (void)t.localToWorld();  // read, so that the next move logs it again
             }
         }},
        {"an object goes inactive", [](Scene& s, ScreenSize&) { s.find("B")->setActive(false); }},
        {"an object moves to a layer the camera does not see",
         [](Scene& s, ScreenSize&) { s.find("B")->setLayer(5); }},
        {"the camera is disabled", [](Scene& s, ScreenSize&) { s.find("Rig/Cam")->getComponent<Camera>()->setEnabled(false); }},
        {"a colour changes",
         [](Scene& s, ScreenSize&) { s.find("A")->getComponent<SpriteRenderer>()->setColor({0, 1, 0, 1}); }},
        {"a text changes", [](Scene& s, ScreenSize&) { s.find("Canvas/Label")->getComponent<Text>()->setText("NG"); }},
        {"an object is added", [](Scene& s, ScreenSize&) {
             s.createObject("C")->addComponent<SpriteRenderer>()->setSprite(makeSprite(50, 50));
         }},
        {"the screen changes size", [](Scene&, ScreenSize& screen) { screen = {1080, 2400}; }},
    };
    for (const Change& c : changes) {
        HeadlessPlatform platform;
        Engine engine{platform};
        Scene& s = engine.newScene("kept");
        auto* cam = s.createObject("Cam", s.createObject("Rig"))->addComponent<Camera>();
        // Bit 0 alone lets the camera see layer 0, so moving B to layer 5 takes it out of the
        // list.
        cam->setCullingMask(1u);
        for (const char* name : {"A", "B"}) s.createObject(name)->addComponent<SpriteRenderer>()->setSprite(makeSprite(100, 100));
        GameObject* parent = s.createObject("P");
        s.createObject("Child", parent)->addComponent<SpriteRenderer>()->setSprite(makeSprite(100, 100));
        s.find("P/Child")->transform().setLocalPosition({0.5f, 0, 0});
        GameObject* canvasObject = s.createObject("Canvas");
        canvasObject->addComponent<RectTransform>();
        canvasObject->addComponent<Canvas>();
        GameObject* label = s.createObject("Label", canvasObject);
        label->addComponent<RectTransform>()->setSizeDelta({200, 50});
        label->addComponent<Text>()->setText("OK");
        engine.step(16667);

        ScreenSize screen = platform.screenSize();
        DrawListBuilder builder;
        // The first build fills the builder and the second finds nothing changed. The change comes
        // only after that, so the third build has a kept list to bring up to date.
        const std::size_t before = builder.build(s, screen).items.size();
        EXPECT_EQ(builder.build(s, screen).items.size(), before) << c.what << ": the kept list";
        c.apply(s, screen);
        const DrawList& kept = builder.build(s, screen);
        const DrawList fresh = buildDrawList(s, screen);
        // A difference in count ends the test here, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(kept.items.size(), fresh.items.size()) << c.what;
        for (std::size_t i = 0; i < fresh.items.size(); ++i) {
            const DrawItem &k = kept.items[i], &f = fresh.items[i];
            EXPECT_EQ(k.source, f.source) << c.what << ", item " << i;
            EXPECT_EQ(k.color, f.color) << c.what << ", item " << i;
            for (int corner = 0; corner < 4; ++corner)
                expectNear(k.quad[corner], f.quad[corner], std::string(c.what) + ", item " + std::to_string(i));
        }
    }
}
