// The SDL front end drawing offscreen: sprites with tint and alpha in sorting order,
// camera viewports leaving black bars, a screen overlay (the fade) over the bars, text
// labels with Japanese glyphs rendered once and kept, a still screen not redrawn
// until a due routine changes it or the window is exposed, a window resize announced
// to listeners, and the budget of uploaded pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/image.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/frontend/frontend_fixture.h"

using namespace engine;

namespace {

const Color kBlue{0, 0, 1, 1};

// A 200 x 400 screen; the camera sees 4 world units of height: 100 pixels a unit,
// world (0, 0) at pixel (100, 200).
struct SdlDrawingTest : ::testing::Test {
    std::unique_ptr<SdlRunner> runner = offscreenRunner("content", {200, 400});
    Scene* scene = &runner->engine().newScene("draw");
    Camera* camera = nullptr;

    void SetUp() override {
        camera = scene->createObject("Camera")->addComponent<Camera>();
        camera->setOrthographicSize(2.0f);
        camera->setClearColor(kBlue);
    }
    SpriteRenderer* sprite(const char* name, Color c, Vec3 at, int order) {
        GameObject* o = scene->createObject(name);
        o->transform().setLocalPosition(at);
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->setSprite(plainSprite(c, 100, 100));
        sr->setSortingOrder(order);
        return sr;
    }
    // A full-screen overlay image (how the fade covers everything).
    Image* overlay(Color c) {
        GameObject* root = scene->createObject("Overlay");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>()->setReferenceResolution({200, 400});
        GameObject* panel = scene->createObject("Panel", root);
        auto* rt = panel->addComponent<RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        rt->setSizeDelta({0, 0});
        auto* image = panel->addComponent<Image>();
        image->setColor(c);
        return image;
    }
    Text* label(const char* text, Vec2 size, int fontSize) {
        GameObject* root = scene->createObject("UI");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>()->setReferenceResolution({200, 400});
        GameObject* o = scene->createObject("Label", root);
        o->addComponent<RectTransform>()->setSizeDelta(size);
        auto* t = o->addComponent<Text>();
        t->setText(text);
        t->setFontSize(fontSize);
        t->setAlignment(TextAlignment::MiddleCenter);
        return t;
    }
};

TEST_F(SdlDrawingTest, SpritesTintedAndBlendedInSortingOrder) {
    // Red at half alpha at the centre; opaque green half a unit right, drawn on top
    // by sorting order although it comes first in the tree.
    sprite("Green", {0, 1, 0, 1}, {0.5f, 0, 0}, 1);
    SpriteRenderer* red = sprite("Red", {1, 0, 0, 1}, {0, 0, 0}, 0);
    red->setColor({1, 1, 1, 0.5f});
    runner->frames(1);
    Screen s(*runner);
    EXPECT_TRUE(near(s.at(10, 10), {0, 0, 255}));       // clear colour
    EXPECT_TRUE(near(s.at(70, 200), {128, 0, 127}));     // red at half alpha over blue
    EXPECT_TRUE(near(s.at(120, 200), {0, 255, 0}));      // green on top of red
    EXPECT_TRUE(near(s.at(170, 200), {0, 255, 0}));
    EXPECT_TRUE(near(s.at(70, 140), {0, 0, 255})) << str(s.at(70, 140));  // above the sprites
}

// A pixel of the window itself as last presented (not drawn again, as a capture is).
Rgba windowPixel(SdlRunner& runner, int x, int y) {
    std::uint8_t p[4] = {};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(runner.platform().renderer(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(SdlDrawingTest, ViewportLeavesBlackBarsThatTheOverlayCovers) {
    runner->frames(1);
    // The camera fills the window, so the window is not cleared first; once its
    // viewport leaves bars, they are cleared to black again.
    EXPECT_TRUE(near(windowPixel(*runner, 100, 20), {0, 0, 255}));
    camera->setViewport({0.0f, 0.25f, 1.0f, 0.5f});  // a band across the middle
    runner->frames(1);
    EXPECT_TRUE(near(windowPixel(*runner, 100, 20), {0, 0, 0})) << str(windowPixel(*runner, 100, 20));
    {
        Screen s(*runner);
        EXPECT_TRUE(near(s.at(100, 20), {0, 0, 0})) << str(s.at(100, 20));
        EXPECT_TRUE(near(s.at(100, 380), {0, 0, 0}));
        EXPECT_TRUE(near(s.at(100, 200), {0, 0, 255}));
        EXPECT_TRUE(near(s.at(100, 101), {0, 0, 255}));
    }
    Image* fade = overlay({1, 1, 1, 0.5f});
    runner->frames(1);
    {
        Screen s(*runner);
        EXPECT_TRUE(near(s.at(100, 20), {128, 128, 128})) << "the overlay covers the bars: " << str(s.at(100, 20));
        EXPECT_TRUE(near(s.at(100, 200), {128, 128, 255})) << str(s.at(100, 200));
    }
    fade->setColor({0, 0, 0, 1});
    runner->frames(1);
    EXPECT_TRUE(near(Screen(*runner).at(100, 200), {0, 0, 0}));
}

TEST_F(SdlDrawingTest, StillScreenIsNotRedrawnUntilADueRoutineChangesIt) {
    SpriteRenderer* sr = sprite("Sprite", {1, 1, 1, 1}, {0, 0, 0}, 0);
    runner->frames(1);
    std::uint64_t drawn = runner->framesDrawn();
    runner->advance(400);
    EXPECT_EQ(runner->framesDrawn(), drawn) << "nothing changed, nothing drawn";

    runner->engine().scheduler().callAfter(millis(100), [sr] { sr->setColor({1, 0, 0, 1}); });
    runner->advance(90);
    EXPECT_EQ(runner->framesDrawn(), drawn);
    runner->advance(20);
    EXPECT_EQ(runner->framesDrawn(), drawn + 1) << "the change is drawn in the frame the routine ran";
    EXPECT_TRUE(near(Screen(*runner).at(100, 200), {255, 0, 0}));
    runner->advance(500);
    EXPECT_EQ(runner->framesDrawn(), drawn + 1);

    // Frames are drawn into the window itself: one that was exposed (uncovered, say)
    // has lost them and is drawn again, once.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    runner->platform().handleEvent(exposed, runner->engine().input());
    runner->advance(100);
    EXPECT_EQ(runner->framesDrawn(), drawn + 2);
    EXPECT_TRUE(near(Screen(*runner).at(100, 200), {255, 0, 0}));
}

TEST_F(SdlDrawingTest, ResizeIsAnnouncedAndRedrawn) {
    runner->frames(1);
    std::uint64_t drawn = runner->framesDrawn();
    ScreenSize seen{};
    int calls = 0;
    runner->platform().addScreenSizeListener([&](ScreenSize s) {
        seen = s;
        ++calls;
    });
    runner->platform().resize({300, 500});
    runner->frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.width, 300);
    EXPECT_EQ(seen.height, 500);
    EXPECT_EQ(runner->platform().screenSize().height, 500);
    EXPECT_EQ(runner->framesDrawn(), drawn + 1);
    EXPECT_TRUE(near(Screen(*runner).at(290, 490), {0, 0, 255}));
}

TEST_F(SdlDrawingTest, JapaneseLabelsHaveGlyphsAndAreRenderedOnce) {
    ASSERT_TRUE(runner->drawer().text().ok()) << "the IPA Gothic font is missing";
    Text* t = label("脱出", {200, 100}, 60);
    runner->frames(1);
    auto litPixels = [&](Screen& s, std::vector<bool>* mask) {
        int lit = 0;
        for (int y = 150; y < 250; ++y)
            for (int x = 0; x < 200; ++x) {
                bool on = s.at(x, y).r > 128;
                lit += on;
                if (mask) mask->push_back(on);
            }
        return lit;
    };
    std::vector<bool> first, second;
    Screen a(*runner);
    int litA = litPixels(a, &first);
    EXPECT_GT(litA, 200) << "the label drew nothing";
    EXPECT_EQ(runner->drawer().text().renders(), 1u);

    t->setColor({1, 1, 1, 0.99f});  // a colour change redraws without new glyphs
    runner->frames(3);
    EXPECT_EQ(runner->drawer().text().renders(), 1u);

    // Missing glyphs would all be the same box: two different words must differ.
    t->setText("ゲム");
    runner->frames(1);
    EXPECT_EQ(runner->drawer().text().renders(), 2u);
    Screen b(*runner);
    litPixels(b, &second);
    EXPECT_NE(first, second);
}

}  // namespace

// Pictures read from files are decoded when first drawn, and given up (least recently
// drawn first, those to be kept resident last) when the uploaded pictures pass the
// budget; drawn again, they are decoded again and look as before. A picture made in
// memory is never given up.
TEST_F(SdlDrawingTest, PicturesOverTheBudgetAreGivenUpAndDecodedAgainWhenDrawn) {
    const std::filesystem::path folder = ::testing::TempDir() + "/escape-budget";
    std::filesystem::create_directories(folder);
    auto picture = [&](const char* name, Color c) {
        std::vector<std::uint8_t> rgba(100 * 100 * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = static_cast<std::uint8_t>(c.r * 255), rgba[i + 1] = static_cast<std::uint8_t>(c.g * 255);
            rgba[i + 2] = static_cast<std::uint8_t>(c.b * 255), rgba[i + 3] = 255;
        }
        std::string error;
        EXPECT_TRUE(writePng(folder / name, 100, 100, rgba, error)) << error;
        std::shared_ptr<Texture> t = openPng(folder / name, error);
        EXPECT_NE(t, nullptr) << error;
        EXPECT_FALSE(t->hasPixels()) << "opened, not decoded";
        return std::make_shared<Sprite>(name, t, Rect{0, 0, 100, 100});
    };
    SpritePtr red = picture("red.png", {1, 0, 0, 1}), green = picture("green.png", {0, 1, 0, 1});
    const std::size_t one = 100 * 100 * 4;
    runner->drawer().setTextureBudget(one + one / 2);  // room for one picture and a half

    sprite("Memory", {1, 1, 1, 1}, {-0.5f, 1.5f, 0}, 0);  // 100 x 100, not from a file
    SpriteRenderer* shown = sprite("Shown", {1, 1, 1, 1}, {0, 0, 0}, 1);
    shown->setSprite(red);
    runner->frames(1);
    EXPECT_TRUE(near(Screen(*runner).at(100, 200), {255, 0, 0}));
    EXPECT_FALSE(red->texture()->hasPixels()) << "the renderer holds them";

    shown->setSprite(green);
    runner->frames(1);
    EXPECT_TRUE(near(Screen(*runner).at(100, 200), {0, 255, 0}));
    EXPECT_EQ(runner->drawer().residentBytes(), 2 * one) << "red given up; the picture in memory kept";
    EXPECT_TRUE(near(Screen(*runner).at(50, 50), {255, 255, 255})) << "the picture in memory still drawn";

    shown->setSprite(red);
    runner->frames(1);
    EXPECT_TRUE(near(Screen(*runner).at(100, 200), {255, 0, 0})) << "decoded again";
    EXPECT_EQ(runner->drawer().residentBytes(), 2 * one);
    EXPECT_LE(runner->drawer().peakResidentBytes(), 2 * one);

    // A picture to be kept resident goes last, though drawn least lately.
    SpritePtr blue = picture("blue.png", {0, 0, 1, 1});
    red->texture()->keepResident = true;
    runner->drawer().setTextureBudget(3 * one + one / 2);  // the one in memory and three
    shown->setSprite(green);
    runner->frames(1);
    shown->setSprite(blue);
    runner->frames(1);
    EXPECT_TRUE(runner->drawer().holds(*red->texture())) << "kept, though drawn before green";
    EXPECT_FALSE(runner->drawer().holds(*green->texture()));
    EXPECT_TRUE(runner->drawer().holds(*blue->texture()));
}

// Pictures that arrive behind a loading bar go to the renderer at once, a band of rows
// at a time: the engine never holds them decoded, and the frame that shows one has
// nothing left to upload.
TEST_F(SdlDrawingTest, PreparedPicturesAreUploadedWithoutBeingDecodedWhole) {
    const std::filesystem::path file = ::testing::TempDir() + "/escape-prepared.png";
    // Taller than a band of rows, with rows that differ: a band out of place shows.
    const int w = 64, h = 1500;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = y < h / 2 ? 255 : 0, p[1] = y < h / 2 ? 0 : 255, p[2] = 0, p[3] = 255;
        }
    std::string error;
    ASSERT_TRUE(writePng(file, w, h, rgba, error)) << error;
    std::shared_ptr<Texture> texture = openPng(file, error);
    ASSERT_NE(texture, nullptr) << error;

    PixelBuffer::resetPeak();
    const std::size_t decodedBefore = PixelBuffer::liveBytes();
    ASSERT_TRUE(runner->platform().preparePicture(texture, error)) << error;
    EXPECT_TRUE(runner->drawer().holds(*texture));
    EXPECT_EQ(PixelBuffer::peakBytes(), decodedBefore) << "decoded whole on the way";
    EXPECT_TRUE(texture->pixelsDropped());

    // Shown: the lower half green, the upper red, and no second upload.
    const std::size_t resident = runner->drawer().residentBytes();
    SpriteRenderer* shown = sprite("Shown", {1, 1, 1, 1}, {0, 0, 0}, 1);
    shown->setSprite(std::make_shared<Sprite>("prepared", texture, Rect{0, 0, float(w), float(h)}, Vec2{0.5f, 0.5f},
                                              float(h) / 4.0f));
    runner->frames(1);
    EXPECT_EQ(runner->drawer().residentBytes(), resident);
    Screen screen(*runner);
    EXPECT_TRUE(near(screen.at(100, 100), {255, 0, 0}));
    EXPECT_TRUE(near(screen.at(100, 300), {0, 255, 0}));
}
