// UI elements: anchor math of RectTransform and its link with the transform's local
// position, robustness to the order in which a scene sets fields, relayout when the
// parent rectangle changes, sliders that notify only on change, buttons, text
// revisions, and the registered names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/headless_runner.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/action_list.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_geometry.h"

using namespace engine;

namespace {

// Drops z, so that local positions can be compared with the Vec2 values the cases give.
Vec2 xy(Vec3 v) { return {v.x, v.y}; }

// A screen-overlay canvas at scale 1 on 1080 x 1920, with a 400 x 200 panel in
// its centre to lay children out against.
struct UiTest : ::testing::Test {
    // Declared before the engine because members are constructed in this order and the engine is
    // built from the platform. On teardown the order is reversed, so the platform outlives it.
    HeadlessPlatform platform;
    Engine engine{platform};
    Scene* scene = &engine.newScene("ui");
    GameObject* root = nullptr;
    RectTransform* panel = nullptr;

    // The canvas gets no camera, which makes it a screen overlay. The panel sets nothing but its
    // size. The expected values below rely on the default anchors and pivot being at the centre,
    // so that the panel reaches 200 to either side and 100 up and down.
    void SetUp() override {
        root = scene->createObject("Canvas");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>();
        GameObject* p = scene->createObject("Panel", root);
        panel = p->addComponent<RectTransform>();
        panel->setSizeDelta({400, 200});
    }
    // With no parent given the element goes under the panel. It comes back with default anchors,
    // pivot and size, so a test has to set whatever its expected numbers depend on.
    RectTransform* child(const std::string& name, GameObject* parent = nullptr) {
        return scene->createObject(name, parent ? parent : &panel->gameObject())->addComponent<RectTransform>();
    }
};

}  // namespace

// Each case is checked against the same two sums. The size is the span between the anchors plus
// sizeDelta. The local position is the point of that span picked out by the pivot, plus the
// anchored position. In the bottom-left case that gives (-200, -100) + (10, 20) = (-190, -80). In
// the stretched case the span of 400 x 200 plus (-20, -40) gives 380 x 160.
TEST_F(UiTest, AnchorMath) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        // What the element should end up with: its pivot's position measured from the panel's
        // centre, and its full size once the anchors' span is counted in.
        Vec2 local, size;
    };
    // The panel's rectangle runs from (-200, -100) to (200, 100).
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30}, {10, 20}, {10, 20}, {50, 30}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 30}, {10, 20}, {-190, -80}, {50, 30}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {50, 30}, {-5, -5}, {195, 95}, {50, 30}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {0, 0}, {380, 160}},
        {"stretched, pivot left", {0, 0}, {1, 1}, {0, 0.5f}, {-20, -40}, {3, 0}, {-197, 0}, {380, 160}},
        {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 10}, {0, -90}, {400, 40}},
    };
    // In the bottom band the anchors span the full width but no height, so sizeDelta works as a
    // margin in x (400 + 0) and as the plain height in y (0 + 40). The pivot sits at the band's
    // lower edge, at -100 + 10 = -90.
    for (const Case& c : cases) {
        // A new element for each case, so that no anchor or size is left over from the case
        // before.
        RectTransform* rt = child(c.name);
        rt->setAnchorMin(c.anchorMin);
        rt->setAnchorMax(c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchored);
        EXPECT_EQ(xy(rt->transform().localPosition()), c.local) << c.name;
        EXPECT_EQ(rt->size(), c.size) << c.name;
        // The rectangle is relative to the element's own pivot, not to the parent. The centred 50
        // x 30 element gives (-25, -15, 50, 30), while a pivot of (0, 0) puts the corner at the
        // origin.
        EXPECT_EQ(rt->rect(), (Rect{-c.pivot.x * c.size.x, -c.pivot.y * c.size.y, c.size.x, c.size.y})) << c.name;
        // Reading back has to return what was set, although the local position was derived from
        // it.
        EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.name;
    }
    // The opposite direction: setSize takes the final size and has to work out sizeDelta. The
    // anchors span half of 400 and all of 200, so the delta is (150, 50) - (200, 200).
    RectTransform* sized = child("sized");
    sized->setAnchorMin({0, 0});
    sized->setAnchorMax({0.5f, 1});
    sized->setSize({150, 50});
    EXPECT_EQ(sized->sizeDelta(), Vec2(-50, -150)) << "size kept with the anchors' span of (200, 200)";
    EXPECT_EQ(sized->size(), Vec2(150, 50));
}

// The link also runs from the transform to the element: a move made through the local position
// must show up in anchoredPosition and on screen, and moving back must restore the first value
// without drift.
TEST_F(UiTest, MovingTheTransformMovesTheElementOnScreen) {
    RectTransform* rt = child("Button");
    rt->setAnchorMin({1, 1});
    rt->setAnchorMax({1, 1});
    rt->setAnchoredPosition({-50, -40});
    rt->gameObject().addComponent<Image>();
    // The top-right corner of the panel is at (200, 100), and the offset of (-50, -40) puts the
    // element at (150, 60). It is kept so that the exact position can be restored at the end.
    Vec3 rest = rt->transform().localPosition();
    ASSERT_EQ(xy(rest), Vec2(150, 60));
    // Neither the canvas nor the panel has a picture of its own, so the image is the first item.
    // Corner 0 is the upper left one, in pixels counted downwards from the top of the screen.
    float topBefore = buildDrawList(*scene, platform.screenSize()).items[0].quad[0].y;

    // What a pressable button does: sink by 6 through the transform.
    rt->transform().setLocalPosition(rest - Vec3(0, 6, 0));
    // The anchors have not moved, so the whole shift of 6 goes into the anchored position: -40 - 6
    // = -46.
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-50, -46));
    // Sinking lowers y in the scene but raises it on screen, where y grows downwards. At canvas
    // scale 1 a unit is one pixel, hence + 6.
    EXPECT_FLOAT_EQ(buildDrawList(*scene, platform.screenSize()).items[0].quad[0].y, topBefore + 6);
    rt->transform().setLocalPosition(rest);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(-50, -40));
}

// The local position depends on the anchors, the pivot and the parent's size together. A setter
// that settled it from the values present at that moment would give a result that changes with the
// order, so the same end state is reached here by several routes.
TEST_F(UiTest, FieldsInAnyOrderBeforeCreationLandTheSame) {
    // As a scene read leaves it: an inactive branch, fields set before creation,
    // and the parent's size set after the child's.
    using Step = std::function<void(RectTransform&)>;
    // The anchored position comes first, in the middle and last among the orders, so it is set
    // with the old anchors and pivot still in place as well as with the new ones.
    const Step anchored = [](RectTransform& r) { r.setAnchoredPosition({10, -20}); };
    const Step anchors = [](RectTransform& r) {
        r.setAnchorMin({0.5f, 1});
        r.setAnchorMax({0.5f, 1});
    };
    const Step pivot = [](RectTransform& r) { r.setPivot({0.5f, 1}); };
    const std::vector<std::vector<Step>> orders = {{anchored, anchors, pivot}, {pivot, anchors, anchored},
                                                   {anchors, anchored, pivot}};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        GameObject* holder = scene->createObject("Holder" + std::to_string(i), root);
        // Switched off before anything is put below it, so that the box and the item are not
        // created until the holder is switched on again.
        holder->setActive(false);
        auto* box = scene->createObject("Box", holder)->addComponent<RectTransform>();
        RectTransform* rt = child("Item", &box->gameObject());
        for (const Step& s : orders[i]) s(*rt);
        // The parent gets its size after the child has all its fields, so a position worked out
        // from the box's earlier size would be wrong.
        box->setSizeDelta({300, 500});
        holder->setActive(true);
        // The box is 500 high, so its top edge is at 250, and 250 - 20 = 230. In x the anchor is
        // in the middle, which leaves the offset of 10.
        EXPECT_EQ(xy(rt->transform().localPosition()), Vec2(10, 230)) << "order " << i;
        EXPECT_EQ(rt->anchoredPosition(), Vec2(10, -20)) << "order " << i;
    }

    // The same through the registered fields, in two orders.
    const ComponentType* type = engine.types().find("RectTransform");
    // An ASSERT, because the loop below reads through this pointer.
    ASSERT_NE(type, nullptr);
    // The least a field needs in order to be read. The values used here are plain numbers, so the
    // context never has to supply another object or a definition.
    struct NoLinks : LoadContext {
        Engine& e;
        explicit NoLinks(Engine& en) : e(en) {}
        Engine& engine() override { return e; }
        // Drops the request without calling the function back, so a field that refers to another
        // object would stay unset under this context.
        void resolveObject(const Json&, std::function<void(GameObject&, int)>) override {}
        const Json* definition(std::string_view, std::string_view) override { return nullptr; }
    } ctx(engine);
    // sizeDelta is among the fields although it plays no part in the expected position: with point
    // anchors, the pivot's place does not depend on the element's size.
    const std::vector<std::pair<std::string, Json>> fields = {
        {"anchoredPosition", Json::array({10, -20})}, {"anchorMin", Json::array({0.5, 1})},
        {"anchorMax", Json::array({0.5, 1})},         {"pivot", Json::array({0.5, 1})},
        {"sizeDelta", Json::array({20, 20})}};
    // Unlike the loop above, the parent has its size from the start. What varies is the order of
    // the child's own fields, read from JSON as a scene gives them.
    for (bool reversed : {false, true}) {
        GameObject* holder = scene->createObject("Loaded", root);
        holder->addComponent<RectTransform>();  // 100 x 100
        holder->setActive(false);
        auto* rt = scene->createObject("Item", holder)->addComponent<RectTransform>();
        // A copy, so that reversing it leaves the declared order intact.
        std::vector<std::pair<std::string, Json>> ordered = fields;
        if (reversed) std::reverse(ordered.begin(), ordered.end());
        // The field is looked up by its registered name and writes into the component directly.
        // The lookup is used unchecked here; the registration test at the end of the file covers
        // these five names.
        for (auto& [name, value] : ordered) type->findField(name)->read(*rt, value, ctx);
        holder->setActive(true);
        // Under a 100 x 100 holder: top edge at y 50.
        EXPECT_EQ(xy(rt->transform().localPosition()), Vec2(10, 30)) << (reversed ? "reversed" : "in order");
    }
}

// A canvas with a camera takes its size from that camera's viewport. When the viewport changes
// after layout, the elements below must move with the canvas's edges while their anchored
// positions stay as they were.
TEST(UiLayout, FollowsTheCanvasWhenTheScreenIsFittedLater) {
    HeadlessRunner runner(EngineConfig{}, ScreenSize{1080, 2400});
    Scene& scene = runner.engine().newScene("fit");
    auto* cam = scene.createObject("UICamera")->addComponent<Camera>();
    GameObject* root = scene.createObject("Canvas");
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->camera = cam;
    GameObject* banner = scene.createObject("Banner", root);
    auto* rt = banner->addComponent<RectTransform>();
    rt->setAnchorMin({0.5f, 1});
    rt->setAnchorMax({0.5f, 1});
    rt->setPivot({0.5f, 1});
    rt->setAnchoredPosition({0, -10});
    rt->setSizeDelta({200, 100});
    // Half of 2400 is 1200, the canvas's top edge, and the banner hangs 10 below it by a pivot on
    // its own upper edge.
    EXPECT_EQ(xy(rt->transform().localPosition()), Vec2(0, 1190)) << "canvas 1080 x 2400";
    // The point is the banner's centre: 10 pixels of margin plus half its height of 100.
    EXPECT_EQ(runner.screenPointOf(*banner), std::optional<Vec2>(Vec2(540, 60)));

    // The viewport is in fractions of the screen: 0.05 of 2400 leaves a bar of 120 pixels above
    // and below, and a canvas 2160 high. The centre moves to 120 + 10 + 50 = 180, and the local
    // position to 1080 - 10 = 1070. The test steps no frame in between, so the new layout has to
    // show as soon as it is asked for.
    cam->setViewport({0, 0.05f, 1, 0.9f});  // what the camera fitting does on this screen
    EXPECT_EQ(runner.screenPointOf(*banner), std::optional<Vec2>(Vec2(540, 180))) << "still 10 below the top";
    EXPECT_EQ(rt->anchoredPosition(), Vec2(0, -10));
    EXPECT_EQ(xy(rt->transform().localPosition()), Vec2(0, 1070)) << "canvas 1080 x 2160";
}

// A row anchored to the bottom of a SafeArea element stands on the banner (or on the
// canvas's lower edge where the banner lies outside the canvas), and a button
// anchored to the top edge keeps to the top, whatever the screen's shape. The
// viewports are the ones the camera fitting gives these screens; the banner is the
// simulated network's anchored adaptive size.
TEST(UiLayout, SafeAreaKeepsRowsOnScreenAndClearOfTheBanner) {
    struct Case {
        const char* shape;
        ScreenSize screen;
        // In fractions of the screen, from which the camera's canvas gets its shape.
        Rect viewport;
        SafeArea::Banner banner;
        float rowBottom;  // pixels from the top of the screen
        float topButtonTop;
    };
    // The row stands on whichever is higher, the banner's upper edge or the canvas's lower edge.
    // On 540 x 1170 the band ends at 1125 and the banner begins at 1170 - 81 = 1089, so the row
    // ends at 1089. On 540 x 1260 the band ends at 1170, above the banner's 1179, so the banner
    // takes nothing from the canvas.
    const Case cases[] = {
        {"9:16, banner 81 px", {540, 960}, {0, 0, 1, 1}, SafeArea::Banner::Bottom, 960 - 81, 0},
        {"3:4, banner 108 px", {720, 960}, {0, 0, 1, 1}, SafeArea::Banner::Bottom, 960 - 108, 0},
        {"9:19.5, 1:2 band, banner over its lower 36 px", {540, 1170}, {0, 45.0f / 1170, 1, 1080.0f / 1170},
         SafeArea::Banner::Bottom, 1170 - 81, 45},
        {"9:21, the banner in the bar below the band", {540, 1260}, {0, 90.0f / 1260, 1, 1080.0f / 1260},
         SafeArea::Banner::Bottom, 1170, 90},
        {"16:9, 3:4 column, full-width banner", {960, 540}, {277.5f / 960, 0, 405.0f / 960, 1},
         SafeArea::Banner::Bottom, 540 - 81, 0},
        {"banner at the top", {540, 960}, {0, 0, 1, 1}, SafeArea::Banner::Top, 960, 81},
        {"no banner", {540, 960}, {0, 0, 1, 1}, SafeArea::Banner::None, 960, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        HeadlessRunner runner(EngineConfig{}, c.screen);
        Scene& scene = runner.engine().newScene("safe");
        auto* cam = scene.createObject("UICamera")->addComponent<Camera>();
        cam->setViewport(c.viewport);
        GameObject* root = scene.createObject("Canvas");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>()->camera = cam;
        GameObject* area = scene.createObject("Area", root);
        auto* art = area->addComponent<RectTransform>();
        // Stretched over the whole canvas with no margins, so any gap measured later comes from
        // SafeArea and not from the element's own fields.
        art->setAnchorMin({0, 0});
        art->setAnchorMax({1, 1});
        art->setSizeDelta({0, 0});
        art->setAnchoredPosition({0, 0});
        area->addComponent<SafeArea>()->banner = c.banner;
        // Both anchors are set to the same point, which keeps the size at 120 x 120. The calls
        // below pass a pivot equal to the anchor, so the element touches the area's edge and its
        // own edge shows where the area ends.
        auto place = [&](const char* name, Vec2 anchor, Vec2 pivot) {
            auto* r = scene.createObject(name, area)->addComponent<RectTransform>();
            r->setAnchorMin(anchor);
            r->setAnchorMax(anchor);
            r->setPivot(pivot);
            r->setAnchoredPosition({0, 0});
            r->setSizeDelta({120, 120});
            return r;
        };
        RectTransform* row = place("Row", {0.5f, 0}, {0.5f, 0});
        RectTransform* top = place("Top", {0.5f, 1}, {0.5f, 1});
        // One frame is stepped with the whole scene in place before anything is measured.
        runner.frames(1);
        std::array<Vec2, 4> q{};
        ASSERT_TRUE(uiScreenCorners(*row, c.screen, q));
        // Corner 3 is at the lower edge and corner 0 at the upper one. Half a pixel of tolerance
        // takes up the rounding of viewport fractions such as 45 / 1170.
        EXPECT_NEAR(q[3].y, c.rowBottom, 0.5f);
        ASSERT_TRUE(uiScreenCorners(*top, c.screen, q));
        EXPECT_NEAR(q[0].y, c.topButtonTop, 0.5f);
    }
}

namespace {
// Keeps the values it is called with, in order, so that a test can tell a missing notification
// from a repeated one.
class ValueProbe : public Component {
public:
    std::vector<float> got;
    void Set(float v) { got.push_back(v); }
};
}  // namespace

// The slider is checked at three stages: fields set before creation, changes while it is live, and
// changes on one that is never created.
TEST_F(UiTest, SliderNotifiesOnlyOnChangeAndLaysOutItsParts) {
    // The slider calls its handler through the type registry, so the probe's type and method have
    // to be registered before the lookup further down.
    engine.types().add<ValueProbe>("ValueProbe").method("Set", &ValueProbe::Set);
    auto* probe = scene->createObject("Probe")->addComponent<ValueProbe>();
    RectTransform* area = child("FillArea");
    area->setAnchorMin({0, 0});
    area->setAnchorMax({1, 1});
    RectTransform* fill = child("Fill", &area->gameObject());
    RectTransform* handle = child("Handle", &area->gameObject());

    // Range and value as a scene read may deliver them: value first.
    GameObject* holder = scene->createObject("Settings", root);
    // Keeps the slider uncreated while its fields arrive. The value of -20 is set before the range
    // of -80 to 0 and must still be there once the range is known.
    holder->setActive(false);
    auto* slider = scene->createObject("Volume", holder)->addComponent<Slider>();
    slider->setValueWithoutNotify(-20);
    slider->setMinValue(-80);
    slider->setMaxValue(0);
    slider->fillRect = fill;
    slider->handleRect = handle;
    // The binding has no argument of its own; what the probe collects is the value the slider
    // passes on.
    slider->onValueChanged.add(BoundCall{probe, engine.types().find("ValueProbe")->findMethod("Set"), {}, true});
    holder->setActive(true);
    EXPECT_FLOAT_EQ(slider->value(), -20);
    // The value's place in the range: (-20 + 80) / 80 = 0.75. The fill's right anchor and the
    // handle both go there.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.75f);
    // Neither the fields set beforehand nor the creation itself counts as a change.
    EXPECT_TRUE(probe->got.empty());

    // The comparison is made after clamping. -200 becomes -80 and is reported as -80; -100 also
    // becomes -80, which is the value already held, so nothing is sent.
    slider->setValue(-20);    // unchanged
    slider->setValue(-40);    // changed
    slider->setValue(-40);    // unchanged
    slider->setValue(-200);   // clamped to -80
    slider->setValue(-100);   // clamps to -80 again: unchanged
    slider->setValueWithoutNotify(0);
    EXPECT_EQ(probe->got, (std::vector<float>{-40, -80}));
    // The silent setter leaves the handlers alone but still updates the value and the fill: 0 is
    // the top of the range, so the fill spans the whole area.
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.0f);

    // A slider on a panel never opened: what the program sets must reach its
    // handlers all the same, clamped to its range.
    probe->got.clear();
    // The parent stays inactive to the end, so this slider never goes through creation. Clamping
    // and the check for a change must therefore work without it.
    GameObject* closed = scene->createObject("ClosedPanel", root);
    closed->setActive(false);
    auto* hidden = scene->createObject("Hidden", closed)->addComponent<Slider>();
    hidden->setMinValue(-80);
    hidden->setMaxValue(0);
    hidden->onValueChanged.add(BoundCall{probe, engine.types().find("ValueProbe")->findMethod("Set"), {}, true});
    hidden->setValue(-30);
    hidden->setValue(-30);
    hidden->setValue(-200);
    hidden->setValueWithoutNotify(-10);
    EXPECT_EQ(probe->got, (std::vector<float>{-30, -80}));
    // Confirms that the notifications above came from a slider that had not been created.
    EXPECT_FALSE(hidden->created());
}

namespace {
// The element's rectangle on screen (unrotated): left, top, width, height in pixels.
Rect onScreen(RectTransform& r, ScreenSize screen) {
    std::array<Vec2, 4> q;
    // EXPECT, because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(uiScreenCorners(r, screen, q));
    return {q[0].x, q[0].y, q[2].x - q[0].x, q[2].y - q[0].y};
}
}  // namespace

// Nine pairs of a starting and a later value. Where both are the same, setValue changes nothing,
// and the layout made at creation has to be right by itself.
TEST(UiSlider, FillAndKnobFollowTheValueOnScreenWhateverTheValueAtCreation) {
    // As the scene files write a slider: the fill stretched up from the bar's left edge
    // and the knob anchored at it, neither with an anchoredPosition. The slider lays
    // them out when it is created, before they are.
    const float values[] = {0.0f, 0.5f, 1.0f};
    for (float first : values)
        for (float then : values) {
            SCOPED_TRACE("created at " + std::to_string(first) + ", set to " + std::to_string(then));
            // A runner of its own for each pair, since the layout at creation is part of what is
            // tested and happens once per slider.
            HeadlessRunner runner(EngineConfig{}, ScreenSize{1080, 1920});
            SceneBuilder b(runner.engine(), "slider");
            GameObject& ui = b.object("UI");
            b.add<RectTransform>(ui);
            b.add<Canvas>(ui);  // a screen overlay at scale 1
            GameObject& bar = b.object("UI/Bar");
            b.set(b.add<RectTransform>(bar), {{"sizeDelta", {560, 40}}, {"anchoredPosition", {-40, 170}}});
            b.add<Image>(bar);
            Slider& slider = b.add<Slider>(bar);
            GameObject& fillObject = b.object("UI/Bar/Fill");
            RectTransform& fill = b.add<RectTransform>(fillObject);
            // Both anchors are at x 0 and there is no extra size, so the fill starts with no
            // width. The slider widens it by moving the right anchor.
            b.set(fill, {{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"sizeDelta", {0, 0}}});
            b.add<Image>(fillObject);
            GameObject& knobObject = b.object("UI/Bar/Knob");
            RectTransform& knob = b.add<RectTransform>(knobObject);
            b.set(knob, {{"anchorMin", {0, 0.5}}, {"anchorMax", {0, 0.5}}, {"sizeDelta", {60, 60}}});
            b.add<Image>(knobObject);
            // The factors 0, 0.5 and 1 become -40, -20 and 0 on a range that does not start at
            // zero, so a layout using the raw value instead of its share of the range would fail.
            // The two parts are named by their paths.
            b.set(slider, {{"minValue", -40}, {"maxValue", 0}, {"value", -40 + 40 * first},
                           {"fillRect", "UI/Bar/Fill"}, {"handleRect", "UI/Bar/Knob"}});
            b.start();
            runner.frames(1);
            slider.setValue(-40 + 40 * then);
            runner.frames(1);

            const ScreenSize screen = runner.platform().screenSize();
            const Rect barPx = onScreen(*bar.getComponent<RectTransform>(), screen);
            // The screen's middle at 540, less the offset of 40 and half the bar's width of 560,
            // puts the left edge at 220. The checks below measure from it, so a wrong bar ends the
            // test here.
            ASSERT_FLOAT_EQ(barPx.x, 540 - 40 - 280);
            const Rect fillPx = onScreen(fill, screen);
            EXPECT_NEAR(fillPx.x, barPx.x, 0.01f) << "the fill starts at the bar's left edge";
            // At 0.5 the fill is 280 wide, and the knob's centre stands at 220 + 280 = 500.
            EXPECT_NEAR(fillPx.width, 560 * then, 0.01f);
            EXPECT_NEAR(fillPx.y, barPx.y, 0.01f);
            EXPECT_NEAR(fillPx.height, barPx.height, 0.01f);
            const Rect knobPx = onScreen(knob, screen);
            EXPECT_NEAR(knobPx.center().x, barPx.x + 560 * then, 0.01f) << "the knob at the end of the fill";
            EXPECT_NEAR(knobPx.center().y, barPx.center().y, 0.01f);
            EXPECT_NEAR(knobPx.width, 60, 0.01f);
        }
}

TEST_F(UiTest, ButtonClicksOnlyWhileInteractable) {
    struct Counter : Component {
        int clicks = 0;
        void Hit() { ++clicks; }
    };
    // Taps need a runner, so this test builds its own engine and scene and leaves the fixture's
    // aside.
    HeadlessRunner runner;
    Scene& s = runner.engine().newScene("b");
    // Registered first, because onClick.add finds the method by its name.
    runner.engine().types().add<Counter>("UiTestCounter").method("Hit", &Counter::Hit);
    GameObject* c = s.createObject("Canvas");
    c->addComponent<RectTransform>();
    c->addComponent<Canvas>();
    GameObject* o = s.createObject("Ok", c);
    o->addComponent<RectTransform>();
    auto* img = o->addComponent<Image>();
    auto* button = o->addComponent<Button>();
    auto* counter = o->addComponent<Counter>();
    ASSERT_TRUE(button->onClick.add(*counter, "Hit"));
    ASSERT_TRUE(runner.tap("Canvas/Ok"));
    EXPECT_EQ(counter->clicks, 1);
    // No target was assigned, so the button has taken the image on its own object.
    EXPECT_EQ(button->targetGraphic.get(), img) << "defaults to its own graphic";
    button->setInteractable(false);
    // The tint follows at once; no frame is stepped between the switch and the check.
    EXPECT_EQ(img->stateTint(), button->disabledColor());
    // The tap still reports success on a disabled button, so it is the unchanged count that shows
    // the click was held back.
    ASSERT_TRUE(runner.tap("Canvas/Ok"));
    EXPECT_EQ(counter->clicks, 1);
    button->setInteractable(true);
    // Enabling removes the tint altogether, back to a default colour.
    EXPECT_EQ(img->stateTint(), Color{});
    ASSERT_TRUE(runner.tap("Canvas/Ok"));
    EXPECT_EQ(counter->clicks, 2);
}

// The revision must rise with what alters the drawn text and stay put otherwise: setting the same
// string again or switching the raycast target leaves it alone.
TEST_F(UiTest, TextRevisionChangesWithContentSizeAndColourOnly) {
    auto* text = child("Label")->gameObject().addComponent<Text>();
    auto r0 = text->revision();
    text->setText("こんにちは");
    auto r1 = text->revision();
    text->setText("こんにちは");
    EXPECT_EQ(text->revision(), r1);
    text->setFontSize(40);
    auto r2 = text->revision();
    text->setColor({1, 1, 1, 0.5f});
    auto r3 = text->revision();
    text->setRaycastTarget(true);
    EXPECT_EQ(text->revision(), r3);
    // Strictly rising, so each of the three changes counted and no earlier revision came back.
    EXPECT_LT(r0, r1);
    EXPECT_LT(r1, r2);
    EXPECT_LT(r2, r3);
}

// Scenes refer to types, fields and methods by these strings, so renaming one would break the
// scenes that use it. The engine here is fresh and the test registers nothing, so the names have
// to come with the engine itself.
TEST(UiRegistration, TypesAndFieldsUnderTheirSceneNames) {
    HeadlessPlatform platform;
    Engine engine{platform};
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"SpriteRenderer", {"sprite", "color", "sortingOrder"}},
        {"Camera", {"orthographicSize", "viewport", "depth", "cullingMask", "clearColor", "clear"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"Canvas", {"camera", "referenceResolution", "matchWidthOrHeight", "sortingOrder"}},
        {"Image", {"sprite", "color", "raycastTarget"}},
        {"Text", {"text", "fontSize", "color", "alignment", "raycastTarget"}},
        {"Slider", {"minValue", "maxValue", "value", "onValueChanged", "fillRect", "handleRect"}},
        {"Button", {"interactable", "onClick", "targetGraphic"}},
        {"BoxCollider2D", {"offset", "size"}},
        {"PolygonCollider2D", {"points", "offset"}},
        {"PointerActions", {"down", "up", "click"}},
        {"SafeArea", {"banner"}},
    };
    for (auto& [typeName, fields] : expected) {
        const ComponentType* t = engine.types().find(typeName);
        ASSERT_NE(t, nullptr) << typeName;
        // A type that is found but has no create function could not be built from its name.
        ASSERT_TRUE(t->create) << typeName;
        // EXPECT for the fields, so that one run lists all the missing names; the type checks
        // above stop the test because the loop reads through the pointer.
        for (auto& f : fields) EXPECT_NE(t->findField(f), nullptr) << typeName << "." << f;
    }
    // Derivation has to be registered too, separately from the C++ base class.
    EXPECT_TRUE(engine.types().find("Image")->derivesFrom(*engine.types().find("Graphic")));
    EXPECT_TRUE(engine.types().find("PolygonCollider2D")->derivesFrom(*engine.types().find("Collider2D")));
    // The method is needed by name for a handler to be bound to a slider.
    EXPECT_NE(engine.types().find("Slider")->findMethod("setValue"), nullptr);
}
