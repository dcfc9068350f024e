// Visibility as the player has it, from the record of the last frame: the reasons
// an object is not seen (not drawn, inactive, layer not shown, outside the viewport,
// transparent, covered by an opaque picture, empty), what counts as opaque (alpha
// and the sprite's own pixels), objects seen through the pictures below them, and
// the headless runner recording only frames that would be drawn, into kept storage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/headless_runner.h"
#include "engine/render/camera.h"
#include "engine/render/draw_record.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// A 100 x 100 picture (1 x 1 world unit), fully opaque unless `hole` leaves one pixel
// see-through.
SpritePtr picture(bool hole = false) {
    auto tex = std::make_shared<Texture>();
    tex->width = 100;
    tex->height = 100;
    // Four bytes a pixel, all 255, makes the picture white and opaque.
    tex->rgba.assign(100 * 100 * 4, 255);
    // Clears the alpha byte of the pixel at (50, 50), byte 20203, in the middle of the picture and
    // so over whatever a centred cover hides.
    if (hole) tex->rgba[(50 * 100 + 50) * 4 + 3] = 0;
    return std::make_shared<Sprite>("pic", tex, Rect{0, 0, 100, 100});
}

// One world camera (layer 0, 10 units high over a 1080 x 1920 screen: 192 px a unit)
// and one UI camera above it (layer 5) with a canvas; the world origin is the screen
// centre.
struct World {
    HeadlessRunner runner{EngineConfig{}, ScreenSize{1080, 1920}};
    Scene& scene = runner.engine().newScene("seen");
    Camera* camera = nullptr;
    Camera* uiCamera = nullptr;
    GameObject* canvas = nullptr;

    // The two cameras share no layer, and the UI camera has the greater depth, so its pictures
    // come after those of the world.
    World() {
        camera = scene.createObject("Camera")->addComponent<Camera>();
        // The size is half the visible height, so 5 gives 10 units over 1920 pixels. The width is
        // 1080 / 192 = 5.625 units, which puts the side edges at 2.8125 from the centre.
        camera->setOrthographicSize(5);
        // The mask has one bit per layer: 1 is layer 0, and 1 << 5 (32) is layer 5.
        camera->setCullingMask(1);
        GameObject* ui = scene.createObject("UICamera");
        uiCamera = ui->addComponent<Camera>();
        uiCamera->setCullingMask(1 << 5);
        uiCamera->setDepth(1);
        // A camera that clears covers what earlier cameras drew, so with the clear left on, the
        // lamps of the world would count as hidden.
        uiCamera->setClears(false);
        canvas = scene.createObject("Canvas");
        // The images below are given no layer of their own; it is the canvas's layer that has to
        // match the camera's mask.
        canvas->setLayer(5);
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>()->camera = uiCamera;
    }
    // The position is relative to the parent, if there is one. Sprites with a higher order are
    // drawn later and can therefore cover those with a lower one.
    SpriteRenderer* sprite(const std::string& name, Vec2 at = {0, 0}, int order = 0, GameObject* parent = nullptr) {
        GameObject* o = scene.createObject(name, parent);
        o->transform().setLocalPosition({at.x, at.y, 0});
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->setSprite(picture());
        sr->setSortingOrder(order);
        return sr;
    }
    // Without a sprite the image is a plain rectangle of its colour, opaque as long as the
    // colour's alpha is 1.
    Image* image(const std::string& name, Vec2 size = {200, 200}, Vec2 at = {0, 0}) {
        GameObject* o = scene.createObject(name, canvas);
        auto* rt = o->addComponent<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(at);
        return o->addComponent<Image>();
    }
    // Steps a frame before asking, because the answer comes from the last frame recorded and not
    // from the scene as it stands.
    Visibility seen(const std::string& path) {
        runner.frames(1);
        return runner.visibility(path);
    }
};

}  // namespace

// Each case builds a small scene, steps one frame and compares both the kind of answer and the
// start of its explanation. The texts name the object responsible, so renaming an object in a case
// means changing its reason too.
TEST(Visibility, SaysWhyAnObjectIsNotSeen) {
    struct Case {
        const char* name;
        std::function<void(World&)> build;
        const char* path;
        Sight sight;
        std::string reason;  // the start of it
    };
    // Being partly outside is a matter of degree. At x 3.0 the lamp has 0.3125 of its width inside
    // and counts as outside; at 2.6 it spans 2.1 to 3.1, has 0.7125 inside and counts as visible.
    // The panel at y -1200 spans -1300 to -1100, wholly below the canvas's edge at -960.
    const Case cases[] = {
        {"a sprite in view", [](World& w) { w.sprite("Lamp"); }, "Lamp", Sight::Visible, ""},
        {"inactive", [](World& w) { w.sprite("Lamp")->gameObject().setActive(false); }, "Lamp", Sight::NotDrawn,
         "not drawn: it is inactive"},
        {"under an inactive object",
         [](World& w) {
             // The lamp itself stays active; the reason has to name the ancestor that is switched
             // off.
             GameObject* room = w.scene.createObject("Room");
             w.sprite("Lamp", {0, 0}, 0, room);
             room->setActive(false);
         },
         "Room/Lamp", Sight::NotDrawn, "not drawn: Room is inactive"},
        {"renderer disabled", [](World& w) { w.sprite("Lamp")->setEnabled(false); }, "Lamp", Sight::NotDrawn,
         "not drawn: its SpriteRenderer is disabled"},
        {"no sprite", [](World& w) { w.sprite("Lamp")->setSprite(nullptr); }, "Lamp", Sight::NotDrawn,
         "not drawn: its SpriteRenderer has no sprite"},
        {"a layer no camera shows", [](World& w) { w.sprite("Lamp")->gameObject().setLayer(3); }, "Lamp",
         Sight::LayerNotShown, "its layer 3 is not shown by any camera"},
        {"a canvas on a layer its camera does not show",
         [](World& w) {
             w.image("Panel");
             // Layer 6 is bit 64, which the camera's mask of 32 lacks. The panel is untouched, so
             // the reason speaks of its canvas.
             w.canvas->setLayer(6);
         },
         "Canvas/Panel", Sight::LayerNotShown,
         "layer not shown: its canvas Canvas is on layer 6, which its camera UICamera does not show (culling mask 32)"},
        {"mostly outside the viewport",
         [](World& w) { w.sprite("Lamp", {3.0f, 0}); },  // the edge at 2.8125 units: 0.3125 of its unit inside
         "Lamp", Sight::OutsideViewport, "outside the viewport of the camera Camera: 31% of it inside"},
        {"partly outside, mostly in", [](World& w) { w.sprite("Lamp", {2.6f, 0}); }, "Lamp", Sight::Visible, ""},
        {"off the window", [](World& w) { w.image("Panel", {200, 200}, {0, -1200}); }, "Canvas/Panel",
         Sight::OutsideViewport, "outside the viewport of the camera UICamera: 0% of it inside"},
        {"transparent", [](World& w) { w.sprite("Lamp")->setColor({1, 1, 1, 0}); }, "Lamp", Sight::Transparent,
         "transparent"},
        {"an alpha too small to draw", [](World& w) { w.sprite("Lamp")->setColor({1, 1, 1, 0.001f}); }, "Lamp",
         Sight::Transparent, "transparent"},
        {"covered by an opaque sprite drawn after it",
         [](World& w) {
             // Scaled to 2 x 2 units and drawn second, the cover reaches past the lamp on all
             // sides.
             w.sprite("Lamp");
             w.sprite("Cover", {0, 0}, 1)->transform().setLocalScale({2, 2, 1});
         },
         "Lamp", Sight::Covered, "covered by Cover"},
        {"a cover drawn before it does not hide it",
         [](World& w) {
             // The same two sprites with the orders swapped: the lamp is now drawn on top.
             w.sprite("Lamp", {0, 0}, 1);
             w.sprite("Cover")->transform().setLocalScale({2, 2, 1});
         },
         "Lamp", Sight::Visible, ""},
        {"a cover with a see-through pixel",
         [](World& w) {
             w.sprite("Lamp");
             SpriteRenderer* cover = w.sprite("Cover", {0, 0}, 1);
             // A single clear pixel is enough for the cover to stop hiding the lamp.
             cover->setSprite(picture(true));
             cover->transform().setLocalScale({2, 2, 1});
         },
         "Lamp", Sight::Visible, ""},
        {"a half transparent cover",
         [](World& w) {
             w.sprite("Lamp");
             SpriteRenderer* cover = w.sprite("Cover", {0, 0}, 1);
             // The pixels are opaque but the colour is not, so the two have to be taken together.
             cover->setColor({0, 0, 0, 0.5f});
             cover->transform().setLocalScale({2, 2, 1});
         },
         "Lamp", Sight::Visible, ""},
        {"a cover over part of it",
         [](World& w) {
             w.sprite("Lamp");
             // The cover spans 0 to 1 in x and the lamp -0.5 to 0.5, so the left half of the lamp
             // stays in view.
             w.sprite("Cover", {0.5f, 0}, 1);
         },
         "Lamp", Sight::Visible, ""},
        {"a rotated cover around it",
         [](World& w) {
             w.sprite("Lamp");
             SpriteRenderer* cover = w.sprite("Cover", {0, 0}, 1);
             // Turned by 45 degrees, the cover still contains the lamp: the lamp's corners are
             // 0.707 from the centre, and the cover's sides are 0.75 away.
             cover->transform().setLocalScale({1.5f, 1.5f, 1});
             cover->transform().setRotation(rotationZ(45));
         },
         "Lamp", Sight::Covered, "covered by Cover"},
        {"covered by a UI panel (a colour rectangle) of a later camera",
         [](World& w) {
             w.sprite("Lamp");
             // Fills the whole canvas. It hides the lamp although the two belong to different
             // cameras, because the order of cameras comes before the order of sprites.
             w.image("Fade", {1080, 1920})->setColor({0, 0, 0, 1});
         },
         "Lamp", Sight::Covered, "covered by Canvas/Fade"},
        {"covered by a later camera's clear",
         [](World& w) {
             w.image("Panel");
             // Shows no layer at all, so it draws no object. Its clear, which is on by default,
             // comes after the UI camera and hides the panel by itself.
             auto* top = w.scene.createObject("TopCamera")->addComponent<Camera>();
             top->setDepth(2);
             top->setCullingMask(0);
         },
         "Canvas/Panel", Sight::Covered, "covered by TopCamera"},
        {"a text is never a cover",
         [](World& w) {
             w.image("Panel");
             GameObject* o = w.scene.createObject("Label", w.canvas);
             // The label is as large as the screen and drawn after the panel, so its size and
             // order alone would make it a cover.
             o->addComponent<RectTransform>()->setSizeDelta({1080, 1920});
             o->addComponent<Text>()->setText("あいうえお");
         },
         "Canvas/Panel", Sight::Visible, ""},
        {"an empty text", [](World& w) {
             GameObject* o = w.scene.createObject("Label", w.canvas);
             o->addComponent<RectTransform>();
             // No text is set, so the component keeps its empty default.
             o->addComponent<Text>();
         },
         "Canvas/Label", Sight::Empty, "drawn empty: its text is empty"},
        {"a collapsed rectangle", [](World& w) { w.image("Fill", {0, 40}); }, "Canvas/Fill", Sight::Empty,
         "drawn empty: it has no area on screen"},
        {"a sprite without pixels",
         [](World& w) { w.sprite("Lamp")->setSprite(std::make_shared<Sprite>("named", nullptr, Rect{0, 0, 100, 100})); },
         "Lamp", Sight::Empty, "drawn empty: its sprite has no pixels"},
        {"a room seen through its pictures",
         [](World& w) {
             // The room has no picture of its own and is judged by the objects below it. One
             // visible picture is enough, even beside a transparent one.
             GameObject* room = w.scene.createObject("Room");
             w.sprite("Hidden", {0, 0}, 0, room)->setColor({1, 1, 1, 0});
             w.sprite("Shown", {1, 0}, 0, room);
         },
         "Room", Sight::Visible, ""},
        {"a room whose pictures are all hidden",
         [](World& w) {
             // With nothing visible below, the room reports the object that came closest to being
             // seen: the transparent one was drawn, the inactive one was not.
             GameObject* room = w.scene.createObject("Room");
             w.sprite("Off", {0, 0}, 0, room)->gameObject().setActive(false);
             w.sprite("Clear", {1, 0}, 0, room)->setColor({1, 1, 1, 0});
         },
         "Room", Sight::Transparent, "nothing below it is visible; the nearest is Room/Clear: transparent"},
        {"nothing to show at all", [](World& w) { w.scene.createObject("Empty"); }, "Empty", Sight::NotDrawn,
         "not drawn: it has no picture"},
        {"no such object", [](World&) {}, "Nowhere", Sight::NotDrawn, "no object at Nowhere"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that objects and layers from one cannot affect the next.
        World w;
        c.build(w);
        Visibility v = w.seen(c.path);
        // Compared as names, so that a failure prints words instead of numbers.
        EXPECT_EQ(sightName(v.sight), std::string(sightName(c.sight))) << c.name << ": " << v.reason;
        // rfind from position 0 tests whether the text starts with the given reason. An empty
        // reason matches any text, so the visible cases put no demand on it.
        EXPECT_EQ(v.reason.rfind(c.reason, 0), 0u) << c.name << ": " << v.reason;
        EXPECT_EQ(v.visible(), c.sight == Sight::Visible) << c.name;
    }
}

// The answers describe what was last drawn. A change in the scene does not alter them until
// another frame has been stepped.
TEST(Visibility, IsThatOfTheLastFrame) {
    World w;
    SpriteRenderer* lamp = w.sprite("Lamp");
    // Asked directly and not through seen(), which would step a frame first.
    EXPECT_EQ(w.runner.visibility("Lamp").sight, Sight::NoFrame) << "nothing stepped yet";
    EXPECT_TRUE(w.seen("Lamp").visible());
    lamp->setColor({1, 1, 1, 0});
    EXPECT_TRUE(w.runner.visibility("Lamp").visible()) << "the change is drawn by the next frame";
    w.runner.frames(1);
    EXPECT_EQ(w.runner.visibility("Lamp").sight, Sight::Transparent);

    // Another scene: the record is of the old one until a frame of the new one.
    Scene& next = w.runner.engine().newScene("next");
    // It has the same name as the lamp of the first scene, which was drawn. The record is asked
    // about the object itself and must not take it for the other.
    GameObject* o = next.createObject("Lamp");
    o->addComponent<SpriteRenderer>()->setSprite(picture());
    EXPECT_EQ(w.runner.lastFrame().visibility(*o).reason, "no frame of the scene next has been drawn");
}

// Two promises are checked: a frame with nothing changed leaves the record alone, and a changed
// one is written into the storage already there.
TEST(Visibility, StillFramesAreNotRecordedAgainAndChangedOnesReuseTheStorage) {
    World w;
    SpriteRenderer* lamp = w.sprite("Lamp");
    w.image("Panel");
    w.runner.frames(3);
    // A reference, so the later checks read the same record after it has been updated.
    const DrawRecord& record = w.runner.lastFrame();
    const std::uint64_t recorded = record.framesRecorded();
    // The address is kept for comparison: it would change if the list were allocated anew.
    const DrawnPicture* storage = record.pictures().data();
    const std::size_t count = record.pictures().size();
    // One clear, not two, because the UI camera does not clear. The order is that of drawing,
    // which puts the lamp at index 1.
    ASSERT_EQ(count, 3u) << "the clear, the lamp and the panel";

    w.runner.frames(10);
    EXPECT_EQ(record.framesRecorded(), recorded) << "a still screen is not recorded again";

    lamp->transform().setLocalPosition({1, 0, 0});
    w.runner.frames(1);
    EXPECT_EQ(record.framesRecorded(), recorded + 1);
    EXPECT_EQ(record.pictures().data(), storage) << "the same storage, nothing allocated";
    EXPECT_EQ(record.pictures().size(), count);
    // One unit is 192 pixels, so the lamp's centre moves from 540 to 732, and its left edge is
    // half its width of 192 before that, at 636.
    EXPECT_FLOAT_EQ(record.pictures()[1].bounds.x, 540 + 192 - 96);

    // Nothing in the scene changes here; the new size alone must cause the recording.
    w.runner.platform().setScreenSize({1080, 2400});
    w.runner.frames(1);
    EXPECT_EQ(record.framesRecorded(), recorded + 2) << "a new screen size is drawn again";
    EXPECT_EQ(record.screen().height, 2400);
}
