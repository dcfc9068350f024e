// Pointer dispatch and keys: what takes a tap (UI before world, top-most first, the
// blocking panel, disabled and inactive things, culling masks and viewports), which
// handler receives down, up and click, touch-area shapes under rotation and scale,
// key-downs per frame, and the headless runner's taps and exact-millisecond advance.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/colliders.h"
#include "engine/input/input.h"
#include "engine/input/pointer_actions.h"
#include "engine/platform/headless_runner.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

using namespace engine;

namespace {

// All recorders of a test append to the one vector they are given, so the order of events across
// different objects can be compared as a single list.
class Recorder : public Component, public PointerHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void onPointerDown(const PointerEvent&) override { log_.push_back("down " + gameObject().name()); }
    void onPointerUp(const PointerEvent&) override { log_.push_back("up " + gameObject().name()); }
    void onPointerClick(const PointerEvent&) override { log_.push_back("click " + gameObject().name()); }

private:
    std::vector<std::string>& log_;
};

// Overrides only the down event, so one tap makes it throw once and one logged error is expected.
class Thrower : public Component, public PointerHandler {
public:
    void onPointerDown(const PointerEvent&) override { throw std::runtime_error("handler broke"); }
};

// Screen 1080 x 1920. World camera: 100 px per unit, world (0, 0) at pixel
// (540, 960). UI camera above it with a canvas at scale 1, canvas (0, 0) at the
// same pixel.
struct InputTest : ::testing::Test {
    HeadlessRunner runner;
    Scene* scene = nullptr;
    Camera* worldCamera = nullptr;
    Camera* uiCamera = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        scene = &runner.engine().newScene("test");
        worldCamera = scene->createObject("WorldCamera")->addComponent<Camera>();
        // The orthographic size is half the visible height in units: 2 * 9.6 = 19.2 units over
        // 1920 pixels gives the 100 pixels per unit that worldPx relies on.
        worldCamera->setOrthographicSize(9.6f);
        uiCamera = scene->createObject("UICamera")->addComponent<Camera>();
        uiCamera->setOrthographicSize(9.6f);
        uiCamera->setDepth(1.0f);
        uiCamera->setClears(false);
        GameObject* c = scene->createObject("Canvas");
        canvas = c->addComponent<Canvas>();
        canvas->camera = uiCamera;
        c->addComponent<RectTransform>();
    }

    // Without a parent the box goes straight onto the canvas. The Image is what a tap can hit;
    // with handler false the box still takes the hit but has nothing of its own to receive the
    // events.
    GameObject* uiBox(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr,
                      bool handler = true) {
        GameObject* o = scene->createObject(name, parent ? parent : &canvas->gameObject());
        auto* rt = o->addComponent<RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        o->addComponent<Image>();
        if (handler) o->addComponent<Recorder>(events);
        return o;
    }
    GameObject* worldBox(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = scene->createObject(name, parent);
        o->transform().setLocalPosition({pos.x, pos.y, 0.0f});
        o->addComponent<BoxCollider2D>()->size = size;
        o->addComponent<Recorder>(events);
        return o;
    }
    // Gives the object under the pixel, which need not be the one whose handler would run, and
    // sends no events.
    GameObject* hitAt(Vec2 px) { return runner.engine().input().hitTest(*scene, px).object; }
    // World y grows upwards and pixel y downwards, hence the minus: world (1.8, 1.8) is pixel
    // (720, 780).
    static Vec2 worldPx(float x, float y) { return {540.0f + 100.0f * x, 960.0f - 100.0f * y}; }
};

}  // namespace

TEST_F(InputTest, UiTakesTheTapBeforeTheWorldAndTopMostElementWins) {
    worldBox("Door", {0, 0}, {4, 4});
    GameObject* back = uiBox("Back", {0, 0}, {200, 200});
    // Back covers pixels 440 to 640 across and Front 490 to 690. So x = 540 lies in both and 460
    // in Back alone, while pixel (720, 780) misses both but is within the Door, which reaches 2
    // units each way.
    GameObject* front = uiBox("Front", {50, 0}, {200, 200});
    EXPECT_EQ(hitAt({540, 960}), front) << "later in tree draws on top";
    EXPECT_EQ(hitAt({460, 960}), back);
    EXPECT_EQ(hitAt(worldPx(1.8f, 1.8f)), scene->find("Door")) << "outside the UI the world collider is hit";

    // A canvas with a higher sorting order draws above, whatever the tree order.
    GameObject* c2 = scene->createObject("Canvas2");
    c2->addComponent<RectTransform>();
    auto* low = c2->addComponent<Canvas>();
    low->camera = uiCamera;
    // Canvas2 comes later in the tree, so tree order alone would put Under on top; the order of -1
    // places it below. At pixel 360 only Under is left, since it spans 340 to 740 and Back starts
    // at 440.
    low->setSortingOrder(-1);
    GameObject* under = uiBox("Under", {0, 0}, {400, 400}, c2);
    EXPECT_EQ(hitAt({540, 960}), front);
    EXPECT_EQ(hitAt({540 - 180, 960}), under);
}

TEST_F(InputTest, FullScreenBlockTakesEveryTapUntilDisabled) {
    uiBox("Button", {0, 0}, {200, 200});
    worldBox("Door", {0, 5}, {2, 2});
    // A size of zero together with anchors at opposite corners stretches the block over the whole
    // canvas. The three points tested are on the Button, on the Door and close to a screen corner,
    // where nothing else lies.
    GameObject* block = uiBox("Block", {0, 0}, {0, 0}, nullptr, /*handler=*/false);
    auto* rt = block->getComponent<RectTransform>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    block->getComponent<Image>()->setColor({0, 0, 0, 0});  // invisible still blocks

    for (Vec2 p : {Vec2(540, 960), worldPx(0, 5), Vec2(5, 5)}) {
        runner.tapAt(p);
        EXPECT_EQ(hitAt(p), block);
    }
    EXPECT_TRUE(events.empty()) << "nothing behind the block receives a tap";

    block->getComponent<Image>()->setEnabled(false);
    runner.tapAt({540, 960});
    runner.tapAt(worldPx(0, 5));
    EXPECT_EQ(events, (std::vector<std::string>{"down Button", "up Button", "click Button", "down Door", "up Door",
                                                "click Door"}));
}

TEST_F(InputTest, DisabledInactiveAndNonTargetThingsAreNotHit) {
    GameObject* under = uiBox("Under", {0, 0}, {300, 300});
    struct Case {
        const char* what;
        std::function<void(GameObject&)> change;
    };
    std::vector<Case> cases = {
        {"image disabled", [](GameObject& o) { o.getComponent<Image>()->setEnabled(false); }},
        {"not a raycast target", [](GameObject& o) { o.getComponent<Image>()->setRaycastTarget(false); }},
        {"object inactive", [](GameObject& o) { o.setActive(false); }},
    };
    for (auto& c : cases) {
        GameObject* top = uiBox(std::string("Top ") + c.what, {0, 0}, {100, 100});
        // Checked before the change, so that a hit on Under afterwards can only be due to the
        // change itself. Each case gets a new Top, and a frame runs after the old one is
        // destroyed.
        ASSERT_EQ(hitAt({540, 960}), top);
        c.change(*top);
        EXPECT_EQ(hitAt({540, 960}), under) << c.what;
        scene->destroy(top);
        runner.frames(1);
    }

    GameObject* door = worldBox("Door", {0, 5}, {2, 2});
    ASSERT_EQ(hitAt(worldPx(0, 5)), door);
    door->getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(hitAt(worldPx(0, 5)), nullptr);
    // The collider is turned on again before the object is deactivated, so the last check depends
    // on the inactive object alone.
    door->getComponent<BoxCollider2D>()->setEnabled(true);
    door->setActive(false);
    EXPECT_EQ(hitAt(worldPx(0, 5)), nullptr);
}

TEST_F(InputTest, WorldHitsRespectCullingMaskViewportAndDrawingOrder) {
    canvas->setEnabled(false);
    GameObject* low = worldBox("Low", {0, 0}, {2, 2});
    GameObject* high = worldBox("High", {0.5f, 0}, {2, 2});
    // Low spans -1 to 1 and High -0.5 to 1.5, so x = 0.2 is inside both. The colliders carry no
    // order of their own here: the sorting order of the SpriteRenderer on the same object decides.
    low->addComponent<SpriteRenderer>()->setSortingOrder(5);
    EXPECT_EQ(hitAt(worldPx(0.2f, 0)), low) << "higher sortingOrder is on top despite tree order";
    low->getComponent<SpriteRenderer>()->setSortingOrder(0);
    EXPECT_EQ(hitAt(worldPx(0.2f, 0)), high) << "equal order: later in tree is on top";

    // The UI camera (depth 1) sees only layer 3, through a pillarbox viewport, and
    // looks elsewhere; the world camera does not see layer 3.
    uiCamera->setCullingMask(1u << 3);
    // With the camera at x = 100, the centre of its viewport shows world x = 100. The pillarbox
    // covers pixels 135 to 945, whose centre is still 540, so Far at (100, 5) appears at pixel
    // (540, 460).
    uiCamera->transform().setLocalPosition({100, 0, 0});
    worldCamera->setCullingMask(Camera::kAllLayers & ~(1u << 3));
    uiCamera->setViewport({0.125f, 0, 0.75f, 1});
    GameObject* far = worldBox("Far", {100, 5}, {1, 1});
    far->setLayer(3);
    high->setLayer(3);
    EXPECT_EQ(hitAt({540, 460}), far) << "the top camera sees layer 3 at its own position";
    EXPECT_EQ(hitAt(worldPx(0.2f, 0)), low) << "high is on layer 3, which the world camera does not see";
    far->setLayer(0);
    EXPECT_EQ(hitAt({540, 460}), nullptr) << "far is off the top camera's mask now";
    far->setLayer(3);
    uiCamera->setViewport({0.6f, 0, 0.4f, 1});  // pixels 648..1080, centre 864
    EXPECT_EQ(hitAt({540, 460}), nullptr) << "outside the top camera's viewport";
    EXPECT_EQ(hitAt({864, 460}), far);

    // Both cameras see the point and something there: the higher depth wins.
    uiCamera->setViewport({0, 0, 1, 1});
    uiCamera->setCullingMask(Camera::kAllLayers);
    worldCamera->setCullingMask(Camera::kAllLayers);
    // Pixel (540, 960) now means (100, 0) for the UI camera, where Far is, and (0, 0) for the
    // world camera, where High lies over Low. Changing only the depth below switches the result
    // from one to the other.
    far->transform().setLocalPosition({100, 0, 0});
    EXPECT_EQ(hitAt({540, 960}), far);
    uiCamera->setDepth(-1);
    EXPECT_EQ(hitAt({540, 960}), high);
}

TEST_F(InputTest, ClickNeedsDownAndUpOnTheSameHandler) {
    uiBox("A", {-200, 0}, {100, 100});
    uiBox("B", {200, 0}, {100, 100});
    Input& input = runner.engine().input();
    // A is centred on pixel 340 and B on 740. Down and up are both queued before one frame, which
    // has to handle them in order.
    input.pointerDown({340, 960});
    input.pointerUp({740, 960});
    runner.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"down A", "up A"})) << "up goes to the pressed one; no click";
    events.clear();
    input.pointerDown({340, 960});
    runner.frames(1);
    // The pointer moves 20 pixels right and 10 down but stays inside A, which reaches 50 pixels
    // each way, so small movement does not cost the click.
    input.pointerMove({360, 970});
    input.pointerUp({360, 970});
    runner.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"down A", "up A", "click A"}));
}

TEST_F(InputTest, HandlerIsFoundOnTheNearestAncestor) {
    GameObject* button = uiBox("Button", {0, 0}, {300, 300});
    GameObject* icon = uiBox("Icon", {0, 0}, {100, 100}, button, /*handler=*/false);
    // Badge is placed relative to Icon and is centred on pixel 640, outside Icon's 490 to 590 but
    // inside Button's 390 to 690. A tap at 540 therefore hits Icon, which has no handler, and one
    // at 640 hits Badge, which has its own.
    uiBox("Badge", {100, 0}, {50, 50}, icon);
    runner.tapAt({540, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"down Button", "up Button", "click Button"}));
    events.clear();
    runner.tapAt({640, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"down Badge", "up Badge", "click Badge"}));
    events.clear();
    // A disabled handler does not count: the search goes on upwards.
    scene->find("Canvas/Button/Icon/Badge")->getComponent<Recorder>()->setEnabled(false);
    runner.tapAt({640, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"down Button", "up Button", "click Button"}));
}

TEST_F(InputTest, HandlerExceptionsAreLoggedAndOthersStillRun) {
    GameObject* o = uiBox("Broken", {0, 0}, {100, 100}, nullptr, false);
    // Added before the Recorder on the same object, so that the exception comes up with a handler
    // still waiting. The Recorder must get the down event all the same, and the up and click after
    // it.
    o->addComponent<Thrower>();
    o->addComponent<Recorder>(events);
    LogCapture capture(runner.engine().log());
    runner.tapAt({540, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"down Broken", "up Broken", "click Broken"}));
    ASSERT_EQ(capture.texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(capture.texts(LogLevel::Error)[0].find("handler broke"), std::string::npos);
}

TEST_F(InputTest, OnlyPointerZeroCountsWithMultiTouchOff) {
    uiBox("A", {0, 0}, {100, 100});
    Input& input = runner.engine().input();
    runner.platform().setMultiTouchEnabled(false);
    input.pointerDown({540, 960}, 1);
    input.pointerUp({540, 960}, 1);
    runner.frames(1);
    EXPECT_TRUE(events.empty());
    runner.platform().setMultiTouchEnabled(true);
    // The same press is repeated with multi-touch on. A complete down, up and click shows that
    // pointer 1 works as such, and that the ignored press before it left nothing behind.
    input.pointerDown({540, 960}, 1);
    input.pointerUp({540, 960}, 1);
    runner.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"down A", "up A", "click A"}));
}

TEST_F(InputTest, PointerActionsRunTheirBoundCalls) {
    struct Target : Component {
        int calls = 0;
        void Action() { ++calls; }
    };
    // The method is registered by name first, because the click list below binds "Action" by that
    // name.
    runner.engine().types().add<Target>("InputTestTarget").method("Action", &Target::Action);
    GameObject* o = worldBox("Door", {0, 0}, {2, 2});
    auto* target = o->addComponent<Target>();
    auto* actions = o->addComponent<PointerActions>();
    ASSERT_TRUE(actions->click.add(*target, "Action"));
    ASSERT_TRUE(runner.tap("Door"));
    EXPECT_EQ(target->calls, 1);
}

TEST(ColliderShape, BoxAndPolygonUnderRotationAndScale) {
    HeadlessPlatform platform;
    Engine engine{platform};
    Scene& scene = engine.newScene("s");
    GameObject* parent = scene.createObject("P");
    parent->transform().setLocalScale({2, 2, 1});
    parent->transform().setLocalPosition({10, 0, 0});
    GameObject* o = scene.createObject("O", parent);
    o->transform().setLocalRotation(rotationZ(90));
    o->transform().setLocalScale({1, 0.5f, 1});
    // Box 4 x 2 with offset (1, 0): local x in [-1, 3], y in [-1, 1]. World: scale
    // (1, 0.5) then rotation by 90 degrees then the parent's 2x and +10 on x.
    auto* box = o->addComponent<BoxCollider2D>();
    box->size = {4, 2};
    box->offset = {1, 0};
    // An L shape (concave): its area centroid lies outside it.
    auto* poly = o->addComponent<PolygonCollider2D>();
    // The area is 4 + 3 = 7 and the centroid is (9.5 / 7, 9.5 / 7), about (1.36, 1.36). That is
    // just past the inner corner at (1, 1), so a centre taken as the plain centroid would miss the
    // shape.
    poly->points = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    poly->offset = {-10, 0};

    struct Case {
        Vec2 world;
        bool inBox;
    };
    // Local (x, y) lands at world (10 - 2 * 0.5 * y, 2 * x).
    for (auto c : std::vector<Case>{{{10, 0}, true},
                                    {{10, 5.9f}, true},    // x = 2.95
                                    {{10, 6.2f}, false},   // x = 3.1
                                    {{10, -1.9f}, true},   // x = -0.95
                                    {{10, -2.2f}, false},  // x = -1.1
                                    {{9.05f, 0}, true},    // y = 0.95
                                    {{8.9f, 0}, false},    // y = 1.1
                                    {{11.1f, 0}, false}}) {
        EXPECT_EQ(box->overlapPoint(c.world), c.inBox) << c.world.x << ", " << c.world.y;
    }
    // Takes a point in the coordinates of the list above, adds the collider's offset of -10 and
    // carries it to the world, so the checks can be read straight off the L.
    auto polyAt = [&](float lx, float ly) {
        Vec3 w = o->transform().transformPoint({lx - 10, ly, 0});
        return poly->overlapPoint({w.x, w.y});
    };
    EXPECT_TRUE(polyAt(0.5f, 3.5f));
    EXPECT_TRUE(polyAt(3.5f, 0.5f));
    EXPECT_FALSE(polyAt(2.5f, 2.5f)) << "the notch of the L";
    EXPECT_FALSE(polyAt(-0.5f, 0.5f));
    Vec2 c = poly->localCenter();
    EXPECT_TRUE(poly->containsLocal(c)) << "a tap aims inside even a concave shape";

    // A scale of 0 on x flattens the object to a line, and no inverse exists to bring a world
    // point back to local space. The point (10, 0) was inside the box before, so only the scale
    // makes the difference.
    o->transform().setLocalScale({0, 1, 1});
    EXPECT_FALSE(box->overlapPoint({10, 0})) << "a collapsed transform covers nothing";
}

namespace {
// Adds one entry per update, so the length of the list also shows how many frames ran.
class KeyWatcher : public Component {
public:
    std::vector<std::string> seen;

protected:
    void onUpdate() override {
        Input& in = engine().input();
        seen.push_back(std::string(in.keyDown(Key::O) ? "down" : "-") + (in.keyHeld(Key::O) ? "+held" : ""));
    }
};
}  // namespace

TEST(Keys, DownOnlyInTheFrameItWasDelivered) {
    HeadlessRunner runner;
    Scene& scene = runner.engine().newScene("k");
    auto* w = scene.createObject("W")->addComponent<KeyWatcher>();
    Input& in = runner.engine().input();
    in.keyPressed(Key::O);
    runner.frames(2);
    in.keyPressed(Key::O);  // auto-repeat while held: not a new press
    runner.frames(1);
    in.keyReleased(Key::O);
    runner.frames(1);
    // This call runs a frame of its own: the explicit frames make 2 + 1 + 1 + 1 = 5, yet six
    // entries are expected. Its entry is "down" without "+held", because the key is already up
    // again when the update looks, but the press is still reported.
    runner.pressKey(Key::O);  // press and release within one frame
    runner.frames(1);
    EXPECT_EQ(w->seen, (std::vector<std::string>{"down+held", "-+held", "-+held", "-", "down", "-"}));
    EXPECT_FALSE(in.keyDown(Key::I));
}

TEST_F(InputTest, RunnerTapsByPathAndExplainsFailures) {
    uiBox("Button", {100, -300}, {100, 100});
    GameObject* door = worldBox("Door", {-2, 3}, {1, 1});
    // Turning the Door about its own centre leaves that centre at world (-2, 3), pixel (340, 660),
    // which is where the tap should aim.
    door->transform().setLocalRotation(rotationZ(30));
    ASSERT_TRUE(runner.tap("Canvas/Button"));
    ASSERT_TRUE(runner.tap("Door"));
    EXPECT_EQ(events, (std::vector<std::string>{"down Button", "up Button", "click Button", "down Door", "up Door",
                                                "click Door"}));
    EXPECT_EQ(runner.screenPointOf(*door), std::optional<Vec2>(worldPx(-2, 3)));

    uiBox("Hidden", {0, 0}, {10, 10})->setActive(false);
    // Pixel x would be 540 + 2000 = 2540 on a screen 1080 wide. Beyond, at y = 50, is likewise far
    // outside the 9.6 units the world camera shows upwards from its centre.
    uiBox("Away", {2000, 0}, {10, 10});
    worldBox("Beyond", {0, 50}, {1, 1});
    LogCapture capture(runner.engine().log());
    // The paths run in the same order as the checks on the warnings below, one warning for each
    // failed tap.
    for (const char* path : {"Nowhere", "Canvas/Hidden", "Canvas/Away", "Beyond"})
        EXPECT_FALSE(runner.tap(path)) << path;
    auto warnings = capture.texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("no object at Nowhere"), std::string::npos);
    EXPECT_NE(warnings[1].find("inactive"), std::string::npos);
    EXPECT_NE(warnings[2].find("off screen"), std::string::npos);
    EXPECT_NE(warnings[3].find("no camera shows it"), std::string::npos);
}

namespace {
class Waiter : public Component {
public:
    // The clock does not go below zero here, so -1 can only mean that the wait has not ended.
    Micros resumedAt = -1;
    Task<> wait(int ms) {
        co_await waitMs(ms);
        resumedAt = engine().clock().now();
    }
};
}  // namespace

TEST(Runner, AdvanceLandsOnTheExactMillisecond) {
    HeadlessRunner runner;
    Scene& scene = runner.engine().newScene("t");
    auto* w = scene.createObject("W")->addComponent<Waiter>();
    runner.advance(7);  // start off a frame boundary
    Micros start = runner.engine().clock().now();
    w->startRoutine(w->wait(500));
    // The wait begins at 7 ms and is due at 507. This stops at 506, one millisecond short, and the
    // next advance of 1 must resume the routine at exactly 507, neither rounded to a frame
    // boundary nor a frame late.
    runner.advance(499);
    EXPECT_EQ(w->resumedAt, -1);
    runner.advance(1);
    EXPECT_EQ(w->resumedAt, start + millis(500));
    EXPECT_EQ(runner.engine().clock().now(), millis(507));
}

TEST_F(InputTest, SliderFollowsThePointerWhileDragged) {
    GameObject* o = uiBox("Volume", {0, 0}, {400, 40}, nullptr, false);
    auto* slider = o->addComponent<Slider>();
    Input& input = runner.engine().input();
    // The bar is 400 pixels wide around 540, so it starts at 340 and a press at 440 gives (440 -
    // 340) / 400 = 0.25.
    input.pointerDown({540 - 100, 960});  // a quarter from the left
    runner.frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // Pixel 840 would give 500 / 400 = 1.25, which is limited to 1. The y of 1000 is also below
    // the bar, which ends at 980, so a drag goes on after the pointer leaves the element.
    input.pointerMove({540 + 300, 1000});  // beyond the right end
    runner.frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    input.pointerUp({540 + 300, 1000});
    // Pixel 340 is the left end and would set the value to 0 if the drag were still going on, so a
    // value that stays at 1 shows the release ended it.
    input.pointerMove({340, 960});  // released: no longer dragged
    runner.frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}
