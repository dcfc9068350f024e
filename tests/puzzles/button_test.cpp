// The pressable buttons, pressed through the engine's real pointer input: sinking and
// returning, the order of the bound actions against the return to rest, the switched
// off button, dimming, the world button's sprites around atlas substitution, the
// room arrow's tint and hiding, and the held look of both buttons on either kind of
// picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/colliders.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "puzzles/arrow_button.h"
#include "puzzles/button_controller.h"
#include "tests/support/game_world.h"

using namespace engine;

namespace {

// Shared by the probe and the test bodies, in call order. SetUp empties it, because it outlives
// the fixture of a single test.
std::vector<std::string> trace;

// Stands for the operations a scene binds to a button; records where the watched
// picture stood when it was called.
class Probe : public Component {
public:
    // Optional: while null, the entries end in "y=?" and tell only that the call happened and in
    // which order.
    Transform* watched = nullptr;
    void Up() { trace.push_back("up y=" + y()); }
    void Click() { trace.push_back("click y=" + y()); }

private:
    // The cast drops the fraction, so 34.0 is written as "34" and the expected strings stay short.
    // The watched test uses whole numbers only.
    std::string y() const { return watched ? std::to_string(static_cast<int>(watched->localPosition().y)) : "?"; }
};

// Each call makes a new object. A sprite made here therefore differs by pointer from an atlas
// sprite of the same name, which is how the tests tell the two apart.
SpritePtr named(const std::string& name) { return std::make_shared<Sprite>(name, nullptr, Rect{}); }

struct ButtonTest : ::testing::Test {
    // world has to stay the first member: the ones below are initialised from it, and C++
    // initialises members in the order of their declaration.
    GameWorld world{{.atlas = {"Lever", "Arrow"},
                     .atlasSpriteSize = 64.0f,
                     .worldCamera = true,
                     .prepare = [](Engine& engine) {
                         // Up and Click are registered under the names that the tests later pass
                         // to add(), since actions are bound by method name.
                         engine.types().add<Probe>("Probe").method("Up", &Probe::Up).method("Click", &Probe::Click);
                     }}};
    HeadlessRunner& runner = *world.runner;
    LogCapture* logs = world.logs.get();
    Scene* scene = world.scene;
    GameManager* gm = world.gm;  // found by tag and asked for atlas sprites here
    // Late-activated content, like the game's: fields are set before creation.
    GameObject* panel = nullptr;        // UI
    GameObject* game = world.content;  // world
    Probe* probe = nullptr;

    void SetUp() override {
        trace.clear();
        probe = scene->createObject("Probe")->addComponent<Probe>();
        panel = scene->createObject("Panel", world.ui);
        // Switched off before any button is put in it, so a test can fill in the fields first;
        // setActive(true) then creates the buttons with those values in place.
        panel->setActive(false);
    }

    // A UI picture at a local position, 300 x 120, in the panel.
    Image* uiPicture(const std::string& name, Vec3 at) {
        GameObject* o = scene->createObject(name, panel);
        o->transform().setLocalPosition(at);
        o->addComponent<RectTransform>()->setSizeDelta({300, 120});
        return o->addComponent<Image>();
    }
    // On failure the reason is reported and the corner (0, 0) returned, so the test carries on
    // with a point instead of reading an empty optional.
    Vec2 pointOf(Component& c) {
        std::string why;
        auto p = runner.screenPointOf(c.gameObject(), &why);
        EXPECT_TRUE(p) << why;
        return p.value_or(Vec2{0, 0});
    }
    // The pointer event is queued on the input and takes effect in the frame run here; checks may
    // follow directly after the call. up works the same way.
    void down(Vec2 p) {
        runner.engine().input().pointerDown(p);
        runner.frames(1);
    }
    void up(Vec2 p) {
        runner.engine().input().pointerUp(p);
        runner.frames(1);
    }
    // Log lines a button wrote ("Down", "Up", "Click" followed by its name).
    std::vector<std::string> buttonLines() const {
        std::vector<std::string> out;
        // Filters by prefix, because other parts of the world write to the same log.
        for (const std::string& t : logs->texts())
            if (t.starts_with("Down") || t.starts_with("Up") || t.starts_with("Click")) out.push_back(t);
        return out;
    }
};

// Not white, so that a picture back at rest shows whose tint it took: this one belongs to the
// picture, white to the push button component.
const Color kTint{0.5f, 0.6f, 0.7f, 1.0f};

}  // namespace

TEST_F(ButtonTest, PressSinksAndReleaseRunsUpBeforeRestAndBeforeClick) {
    Image* image = uiPicture("Key", {10, 40, 0});
    image->setColor(kTint);
    auto* button = image->gameObject().addComponent<ButtonController>();
    button->image = image;
    // The rest place is y = 40, so the held picture stands at 40 - 6 = 34. The probe writes these
    // two numbers.
    button->pressOffsetY = 6.0f;
    button->up.add(*probe, "Up");
    button->click.add(*probe, "Click");
    probe->watched = &image->transform();
    panel->setActive(true);
    // Taken once at rest and used for press and release alike, so the pointer itself does not move
    // while the picture sinks.
    const Vec2 p = pointOf(*image);

    down(p);
    EXPECT_EQ(image->transform().localPosition(), (Vec3{10, 34, 0}));
    EXPECT_EQ(image->color(), button->pressColor);
    EXPECT_TRUE(trace.empty());

    up(p);
    EXPECT_EQ(image->transform().localPosition(), (Vec3{10, 40, 0}));
    EXPECT_EQ(image->color(), (Color{1, 1, 1, 1})) << "the rest tint is the component's, not the picture's";
    // up still sees the sunk picture at 34, and click sees it back at 40: the return to rest
    // happens between the two actions.
    EXPECT_EQ(trace, (std::vector<std::string>{"up y=34", "click y=40"}));
    EXPECT_EQ(buttonLines(), (std::vector<std::string>{"DownKey", "UpKey", "ClickKey"}));
}

TEST_F(ButtonTest, SwitchedOffButtonIgnoresThePointerAndIsDimmed) {
    Image* image = uiPicture("Hint", {0, 0, 0});
    image->setColor(kTint);
    auto* button = image->gameObject().addComponent<ButtonController>();
    button->image = image;
    button->pressedSprite = named("Hint_On");
    button->pressOffsetY = 6.0f;
    button->up.add(*probe, "Up");
    button->click.add(*probe, "Click");
    panel->setActive(true);
    const Vec2 p = pointOf(*image);

    // Only alpha drops, to 0.3; red, green and blue remain those of the picture and not the
    // component's white.
    button->ButtonEnabled(false);
    EXPECT_EQ(image->color(), (Color{0.5f, 0.6f, 0.7f, 0.3f}));
    down(p);
    EXPECT_EQ(image->transform().localPosition(), (Vec3{0, 0, 0}));
    // The picture started without a sprite, so pressedSprite would show here if the press had got
    // through.
    EXPECT_EQ(image->sprite(), nullptr);
    up(p);
    // A release that ran the usual return to rest would have painted the picture white with full
    // alpha.
    EXPECT_EQ(image->color(), (Color{0.5f, 0.6f, 0.7f, 0.3f}));
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(buttonLines().empty());

    button->ButtonEnabled(true);
    // Switching on brings back the tint from before the dimming, kTint, and not defaultColor. The
    // next two checks show that dimming did not write into the component's own colours.
    EXPECT_EQ(image->color(), kTint);
    EXPECT_EQ(button->defaultColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(button->pressColor, (Color{0.8f, 0.8f, 0.8f, 1}));
    runner.tapAt(p);
    // One entry from up and one from click, so the same point that was dead before now runs both
    // actions.
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(ButtonTest, ButtonTheSceneSwitchesOffIsDimmedFromItsCreation) {
    Image* image = uiPicture("Hint", {0, 0, 0});
    image->setColor(kTint);
    auto* button = image->gameObject().addComponent<ButtonController>();
    button->image = image;
    // The field is written directly and ButtonEnabled is not called, so the dimming checked below
    // has to come from the button's creation in setActive.
    button->buttonEnabled = false;  // as a scene sets it
    button->click.add(*probe, "Click");
    panel->setActive(true);

    EXPECT_EQ(image->color(), (Color{0.5f, 0.6f, 0.7f, 0.3f}));
    runner.tapAt(pointOf(*image));
    EXPECT_TRUE(trace.empty());
    button->ButtonEnabled(true);
    EXPECT_EQ(image->color(), kTint);
}

TEST_F(ButtonTest, WorldButtonShowsTheAtlasSpriteThenItsSceneSpriteAfterAPress) {
    GameObject* lever = scene->createObject("Lever", game);
    auto* view = lever->addComponent<SpriteRenderer>();
    // Has the same name as an atlas sprite but is another object. The pointer comparisons below
    // rely on that to separate the substituted sprite from the scene's.
    const SpritePtr placeholder = named("Lever");
    view->setSprite(placeholder);
    // A world sprite has no rectangle of its own for the pointer to hit; the collider gives the
    // button its touch area.
    lever->addComponent<BoxCollider2D>()->size = {2, 2};
    auto* button = lever->addComponent<ButtonController>();
    button->spriteRenderer = view;
    button->pressedSprite = named("Lever_On");
    button->click.add(*probe, "Click");
    game->setActive(true);

    EXPECT_EQ(view->sprite(), gm->SpriteAtlasLoad("Lever")) << "substituted at creation";
    // defaultSprite was taken before the atlas sprite went into the view, so from creation until
    // the first release the view shows something else than defaultSprite.
    EXPECT_EQ(button->defaultSprite, placeholder);
    const Vec2 p = pointOf(*view);
    down(p);
    EXPECT_EQ(view->sprite(), button->pressedSprite);
    EXPECT_EQ(view->color(), button->pressColor);
    up(p);
    EXPECT_EQ(view->sprite(), placeholder) << "release shows defaultSprite, the sprite from before substitution";
    EXPECT_EQ(view->color(), button->defaultColor);
    // Nothing is bound to up here, so the single entry is the click.
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(ButtonTest, ArrowTakesItsRestTintFromItsImage) {
    Image* image = uiPicture("Arrow_L", {0, 0, 0});
    image->setColor(kTint);
    image->setSprite(named("Arrow"));
    auto* arrow = image->gameObject().addComponent<ArrowButton>();
    arrow->image = image;
    arrow->defaultColor = {1, 0, 0, 1};  // set on the component only: replaced at creation
    arrow->pressedSprite = named("Arrow_On");
    panel->setActive(true);

    // The red set on the component is gone: the arrow reads its rest tint from the image, unlike
    // ButtonController, which keeps its own.
    EXPECT_EQ(arrow->DefaultColor(), kTint);
    EXPECT_EQ(arrow->defaultSprite, image->sprite());
    const Vec2 p = pointOf(*image);
    down(p);
    EXPECT_EQ(image->sprite(), arrow->pressedSprite);
    EXPECT_EQ(image->color(), arrow->pressColor);
    up(p);
    EXPECT_EQ(image->color(), kTint);
    EXPECT_EQ(image->sprite()->name(), "Arrow");
}

TEST_F(ButtonTest, HiddenArrowIsNeitherDrawnNorPressed) {
    Image* image = uiPicture("Arrow_R", {0, -400, 0});
    auto* arrow = image->gameObject().addComponent<ArrowButton>();
    arrow->image = image;
    arrow->pressOffsetY = 6.0f;
    arrow->click.add(*probe, "Click");
    panel->setActive(true);
    // Found while the arrow is shown and reused while it is hidden, so both presses aim at the
    // same spot.
    const Vec2 p = pointOf(*image);
    // Builds a fresh draw list on each call and looks for this image as a source, so it tests what
    // would be drawn and not a flag on the arrow.
    auto drawn = [&] {
        for (const DrawItem& item : buildDrawList(*scene, runner.platform().screenSize()).items)
            if (item.source == image) return true;
        return false;
    };
    // Without this the false after hiding would prove little, as an image that never gets drawn
    // would pass too.
    ASSERT_TRUE(drawn());

    arrow->buttonONOFF(false);
    EXPECT_FALSE(drawn());
    down(p);
    // A press that got through would have sunk the picture to -406.
    EXPECT_EQ(image->transform().localPosition(), (Vec3{0, -400, 0}));
    up(p);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(buttonLines().empty());

    arrow->buttonONOFF(true);
    EXPECT_TRUE(drawn());
    runner.tapAt(p);
    // No picture is watched, hence the question mark. The single entry also shows that the presses
    // made while hidden were not kept and run later.
    EXPECT_EQ(trace, (std::vector<std::string>{"click y=?"}));
    EXPECT_EQ(buttonLines(), (std::vector<std::string>{"DownArrow_R", "UpArrow_R", "ClickArrow_R"}));
}

// Both buttons on a UI image and the push button on a world sprite view (whose label
// image, dimmed by ButtonEnabled, takes no part in the press): held, the picture sinks
// by the offset, shows the pressed sprite and the press tint; released, it is back at
// its place, its rest sprite and its rest tint (the arrow's from its image, the push
// button's its own).
TEST_F(ButtonTest, HeldPictureSinksSwapsAndTintsThenRests) {
    // Differs from the default press tint of 0.8 grey, so the check proves that the component's
    // field is used.
    const Color pressTint{0.2f, 0.3f, 0.4f, 1.0f};
    const SpritePtr pressedSprite = named("Pressed");
    // Both parents are switched on first, so switching on a row's own holder is what creates its
    // button.
    panel->setActive(true);
    game->setActive(true);
    enum class Kind { ArrowOnImage, PushOnImage, PushOnSpriteView };
    struct Row {
        const char* name;
        Kind kind;
        // In the units of the local position. From y = 2 the UI rows sink to -4 and the world row
        // to 1.5; these values are exact in binary floating point, so plain equality is enough.
        float offset;
        Color restTint;
        std::string restSprite;
    };
    const Row rows[] = {
        {"arrow on an image", Kind::ArrowOnImage, 6.0f, kTint, "Arrow"},
        {"push button on an image", Kind::PushOnImage, 6.0f, Color{1, 1, 1, 1}, "Arrow"},
        {"push button on a sprite view", Kind::PushOnSpriteView, 0.5f, Color{1, 1, 1, 1}, "Lever"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool inWorld = row.kind == Kind::PushOnSpriteView;
        GameObject* holder = scene->createObject(row.name, inWorld ? game : panel);
        // Off while the button is put together; its fields must be complete before the holder is
        // switched on.
        holder->setActive(false);
        GameObject* o = scene->createObject("Button", holder);
        // Common base of Image and SpriteRenderer, which lets the three rows share one set of
        // checks.
        Graphic* picture = nullptr;
        Image* label = nullptr;
        o->transform().setLocalPosition({1, 2, 0});
        if (inWorld) {
            auto* view = o->addComponent<SpriteRenderer>();
            view->setSprite(named("Lever"));  // replaced by the atlas's at creation
            o->addComponent<BoxCollider2D>()->size = {2, 2};
            // Lies in the panel, outside the holder, and has no sprite. If the press treated it as
            // the picture, its tint or sprite would change.
            label = scene->createObject("Label", panel)->addComponent<Image>();
            label->setColor(kTint);
            auto* button = o->addComponent<ButtonController>();
            button->spriteRenderer = view;
            button->image = label;
            button->pressedSprite = pressedSprite;
            button->pressOffsetY = row.offset;
            button->pressColor = pressTint;
            picture = view;
        } else {
            o->addComponent<RectTransform>()->setSizeDelta({300, 120});
            auto* image = o->addComponent<Image>();
            // The same tint goes on both kinds of UI button, yet the push button's row expects
            // white at rest: only the arrow takes it over.
            image->setColor(kTint);
            image->setSprite(named("Arrow"));
            if (row.kind == Kind::ArrowOnImage) {
                auto* arrow = o->addComponent<ArrowButton>();
                arrow->image = image;
                arrow->pressedSprite = pressedSprite;
                arrow->pressOffsetY = row.offset;
                arrow->pressColor = pressTint;
            } else {
                auto* button = o->addComponent<ButtonController>();
                button->image = image;
                button->pressedSprite = pressedSprite;
                button->pressOffsetY = row.offset;
                button->pressColor = pressTint;
            }
            picture = image;
        }
        holder->setActive(true);
        const Vec2 p = pointOf(*picture);

        down(p);
        EXPECT_EQ(o->transform().localPosition(), (Vec3{1, 2 - row.offset, 0}));
        EXPECT_EQ(picture->sprite(), pressedSprite);
        EXPECT_EQ(picture->color(), pressTint);
        up(p);
        EXPECT_EQ(o->transform().localPosition(), (Vec3{1, 2, 0}));
        // Stops here on a null sprite, which the next line would dereference.
        ASSERT_TRUE(picture->sprite());
        EXPECT_EQ(picture->sprite()->name(), row.restSprite);
        EXPECT_EQ(picture->color(), row.restTint);
        if (label) {
            EXPECT_EQ(label->color(), kTint);
            EXPECT_EQ(label->sprite(), nullptr);
        }
        // The UI buttons share one place and size, so a button left on could take the next row's
        // press.
        holder->setActive(false);
    }
}
