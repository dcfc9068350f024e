// The row layout: the first frame's spacing, centring and sizing of an image row and
// of a sprite row, and a later count change that appends copies and whose next layout
// centres on the last element of the longer list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_runner.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "layout/auto_position.h"

using namespace engine;

namespace {

struct AutoPositionTest : ::testing::Test {
    HeadlessRunner runner{EngineConfig{}, ScreenSize{1080, 1920}};
    Scene* scene = nullptr;
    GameObject* row = nullptr;
    AutoPosition* layout = nullptr;

    void SetUp() override {
        auto owned = std::make_unique<Scene>(runner.engine(), "row");
        scene = owned.get();
        GameObject* ui = scene->createObject("UI");
        ui->addComponent<Canvas>();
        row = scene->createObject("Row", ui);
        row->setActive(false);
        runner.engine().setScene(std::move(owned));
    }

    // Three images of width 100 at scattered places, in a row whose own size is 80 x 40.
    void imageRow() {
        row->addComponent<RectTransform>()->setSizeDelta({80, 40});
        layout = row->addComponent<AutoPosition>();
        const Vec2 places[] = {{50, 30}, {-10, 5}, {300, -20}};
        for (int i = 0; i < 3; ++i) {
            GameObject* o = scene->createObject("Img" + std::to_string(i), row);
            auto* rect = o->addComponent<RectTransform>();
            rect->setSizeDelta({100, 50});
            rect->setAnchoredPosition(places[i]);
            layout->images.emplace_back(o->addComponent<Image>());
        }
        layout->count = 3;
        layout->space = 20;
        row->setActive(true);
        runner.frames(1);
    }

    RectTransform& rect(std::size_t i) const { return *layout->images[i]->gameObject().getComponent<RectTransform>(); }
    std::vector<Vec2> positions() const {
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < layout->images.size(); ++i) out.push_back(rect(i).anchoredPosition());
        return out;
    }
};

}  // namespace

TEST_F(AutoPositionTest, FirstFrameSpacesCentresAndSizesTheImages) {
    imageRow();
    EXPECT_EQ(positions(), (std::vector<Vec2>{{-120, 0}, {0, 0}, {120, 0}}));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rect(i).sizeDelta(), (Vec2{80, 40})) << i;

    // A steady row is left alone.
    rect(1).setAnchoredPosition({5, 5});
    runner.frames(2);
    EXPECT_EQ(rect(1).anchoredPosition(), (Vec2{5, 5}));
}

TEST_F(AutoPositionTest, CountChangeAppendsCopiesAndTheNextLayoutCentresOnTheLastOfTheList) {
    imageRow();
    layout->count = 4;
    runner.frames(1);
    ASSERT_EQ(layout->images.size(), 6u) << "count - 1 copies appended, the earlier elements kept";
    for (std::size_t k = 1; k <= 3; ++k) {
        GameObject& copy = layout->images[2 + k]->gameObject();
        EXPECT_EQ(copy.name(), "Img0_" + std::to_string(k));
        EXPECT_EQ(copy.parent(), row);
        EXPECT_EQ(rect(2 + k).anchoredPosition(), (Vec2{-120, 0})) << "on top of element 0";
    }
    EXPECT_EQ(layout->def_pos, (Vec2{-120, 0}));
    EXPECT_EQ(rect(1).anchoredPosition(), (Vec2{0, 0})) << "a rebuild moves nothing";

    // Elements 0..3 are spaced by width 80 + 10 and shifted by half the x of element 5,
    // which is not laid out and still stands at -120.
    layout->space = 10;
    runner.frames(1);
    const std::vector<Vec2> got = positions();
    EXPECT_EQ(std::vector<Vec2>(got.begin(), got.begin() + 4), (std::vector<Vec2>{{-60, 0}, {150, 0}, {240, 0}, {330, 0}}));
    EXPECT_EQ(got[5], (Vec2{-120, 0}));
}

TEST_F(AutoPositionTest, SpriteRowUsesWorldPositionsAndScales) {
    layout = row->addComponent<AutoPosition>();
    row->transform().setLocalScale({0.5f, 0.5f, 1.0f});
    for (int i = 0; i < 3; ++i) {
        GameObject* o = scene->createObject("Sprite" + std::to_string(i), row);
        o->transform().setLocalScale({2.0f, 2.0f, 1.0f});
        o->transform().setPosition({static_cast<float>(i), 4.0f, 3.0f});
        layout->spriteRenderers.emplace_back(o->addComponent<SpriteRenderer>());
    }
    layout->count = 3;
    layout->space = 1;
    row->setActive(true);
    runner.frames(1);
    for (int i = 0; i < 3; ++i) {
        Transform& t = layout->spriteRenderers[static_cast<std::size_t>(i)]->transform();
        EXPECT_EQ(t.position(), (Vec3{static_cast<float>(3 * i - 3), 0.0f, 0.0f})) << i;
        EXPECT_EQ(t.localScale(), (Vec3{0.5f, 0.5f, 1.0f})) << i;
    }
}
