// The dial puzzle, played through taps on its keys: what each kind of dial shows
// after creation and how it steps and wraps, the whole-sequence comparison, the
// clear sequence started before the press sound, and presses the scene's arrays
// cannot serve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/colliders.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_loader.h"
#include "game/game_manager.h"
#include "puzzles/button_controller.h"
#include "puzzles/button_gimmick.h"
#include "puzzles/dial_slot.h"
#include "tests/support/puzzle_room.h"

using namespace engine;
using Type = ButtonGimmick::Type;

namespace {

// Faces of the Alphabet dial. The length must match what faces() gives for that kind, as build()
// indexes this list up to it.
const std::vector<std::string> kLetters{"A", "B", "C", "D"};

// How many values a dial of each kind can show. The highest value is one less: 9 for Number, 2 for
// MoveAndScale and 3 for the rest.
std::size_t faces(Type t) {
    switch (t) {
        case Type::Number:
            return 10;
        case Type::MoveAndScale:
            return 3;
        default:
            return 4;
    }
}

// Marker v sits under a moved and turned parent, so world and local values differ.
Vec3 markerPosition(int v) { return {static_cast<float>(v), 2.0f * static_cast<float>(v), 0.0f}; }
// The two axes grow at different rates, so value 2 gives (3, 2, 1) and a mix-up of x and y would
// be noticed. Value 0 gives the plain scale of 1.
Vec3 markerScale(int v) { return {1.0f + static_cast<float>(v), 1.0f + 0.5f * static_cast<float>(v), 1.0f}; }
// Red alone varies, from 0 for value 0 to 0.3 for value 3, which keeps the colours distinct.
Color tint(int v) { return {0.1f * static_cast<float>(v), 0.2f, 0.3f, 1.0f}; }

// A puzzle of the kind with one key per dial ("Key0", "Key1", ...), built as the scene
// would give it: targets with name-only sprites ("Dial" for the first, "Face0" else).
ButtonGimmick* build(PuzzleRoom& room, Type type, std::vector<int> select, std::vector<int> answer) {
    // Everything is assembled before room.open(), since the puzzle reads these lists when it is
    // created. Callers may still alter the returned puzzle or add keys until then.
    GameObject* root = room.add("Dials");
    auto* g = root->addComponent<ButtonGimmick>();
    g->type = type;
    g->buttonSE = SE::Pi;
    g->select = std::move(select);
    g->answer = std::move(answer);
    // The offset and turn of this parent separate the two ways of reading a marker. Needles copy a
    // marker's world rotation, so marker 1 stands for 10 + 90 = 100 degrees, while sliders copy
    // its local position, (1, 2, 0), without the parent's (5, 5, 0).
    GameObject* markers = room.add("Markers", root, {5, 5, 0});
    markers->transform().setLocalRotation(rotationZ(10.0f));
    // Markers and colours are made for every kind at first; the lists a kind does not use are
    // emptied after the loop.
    for (std::size_t v = 0; v < faces(type); ++v) {
        const int value = static_cast<int>(v);
        if (type == Type::Alphabet)
            g->sprites.push_back(PuzzleRoom::named(kLetters[v]));
        else if (type == Type::Sprite)
            g->sprites.push_back(PuzzleRoom::named("Face" + std::to_string(v)));
        GameObject* m = room.add("Marker" + std::to_string(v), markers, markerPosition(value));
        m->transform().setLocalRotation(rotationZ(90.0f * static_cast<float>(v)));
        m->transform().setLocalScale(markerScale(value));
        g->positions.push_back(m);
        g->colors.push_back(tint(value));
    }
    // An unused list is left empty, so a dial that reads the wrong list finds nothing there. The
    // marker objects themselves remain in the scene.
    if (type != Type::Rotation && type != Type::Move && type != Type::MoveAndScale) g->positions.clear();
    if (type != Type::Color) g->colors.clear();
    // Goes by the length of select, not of answer. The two may differ, and the sequence test
    // relies on having a key for each selectable dial.
    for (std::size_t d = 0; d < g->select.size(); ++d) {
        // The different names let a test see whether the second dial has taken over the first
        // one's picture.
        SpriteRenderer* t = room.picture("Target" + std::to_string(d), d == 0 ? "Dial" : "Face0", root);
        g->targets.push_back(t);
        if (type == Type::Rotation) g->transforms.push_back(room.add("Needle" + std::to_string(d), root));
        // Each key passes its own dial index to Button, so tapping "Key1" turns dial 1.
        room.key("Key" + std::to_string(d), *g, "Button", static_cast<int>(d));
    }
    return g;
}

// A quaternion and its negative describe the same rotation, so the absolute value of the dot
// product is compared with 1.
bool near(Quat a, Quat b) { return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f; }
bool near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-5f; }

// Whether dial d shows value v the way its kind shows values.
::testing::AssertionResult shows(PuzzleRoom& room, const ButtonGimmick& g, std::size_t d, int v) {
    // Checks the visible state and the stored value together, so a dial that counts without
    // redrawing, or redraws without counting, fails.
    GameManager& gm = room.gm();
    const SpriteRenderer& t = *g.targets[d];
    const auto face = static_cast<std::size_t>(v);
    // Null when the kind has no markers or the value lies beyond them. The Rotation case uses it
    // unchecked, so a Rotation dial must only be asked about values that have a marker.
    const Transform* marker = face < g.positions.size() ? &g.positions[face]->transform() : nullptr;
    bool ok = false;
    switch (g.type) {
        case Type::Sprite:
            // The sprite is also tested for null, because two failed lookups would otherwise
            // compare as equal. Pictures come from the game atlas here, letters from the shared
            // atlas below.
            ok = t.sprite() == room.gameAtlas()->getSprite("Face" + std::to_string(v)) && t.sprite() && t.enabled();
            break;
        case Type::Alphabet:
            ok = t.sprite() == room.shareAtlas()->getSprite(kLetters[face]) && t.sprite() && t.enabled();
            break;
        case Type::Number:
            ok = t.sprite() == gm.sprite_Number[face];
            break;
        case Type::Rotation:
            // Both sides are world rotations, so the turn of the markers' parent counts.
            ok = near(g.transforms[d]->transform().rotation(), marker->rotation());
            break;
        case Type::Color:
            ok = t.color() == tint(v);
            break;
        case Type::Move:
            // The scale must stay 1 although the marker has one of its own, such as (2, 1.5, 1)
            // for value 1; copying it as well is what sets MoveAndScale apart.
            ok = near(t.transform().localPosition(), markerPosition(v)) && near(t.transform().localScale(), Vec3(1.0f));
            break;
        case Type::MoveAndScale:
            ok = near(t.transform().localPosition(), markerPosition(v)) && near(t.transform().localScale(), markerScale(v));
            break;
    }
    if (ok && g.select[d] == v) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "dial " << d << " does not show " << v << " (select " << g.select[d] << ")";
}

}  // namespace

TEST(ButtonGimmickTest, EachKindShowsItsStartingValueThenStepsAndWraps) {
    struct Case {
        Type type;
        int start;
        int maxValue;
        bool startShown;         // a start without a face shows nothing until pressed
        std::vector<int> shown;  // after each press
    };
    // A press adds one and returns to 0 after the highest value: a Sprite dial starting at 2 shows
    // 3, 0 and 1, and a Number dial starting at 8 shows 9, 0 and 1.
    const Case cases[] = {
        {Type::Sprite, 2, 3, true, {3, 0, 1}},
        {Type::Sprite, 0, 3, true, {1}},
        {Type::Sprite, 7, 3, false, {0}},  // a start above the range wraps to 0
        {Type::Alphabet, 3, 3, true, {0, 1}},
        {Type::Number, 8, 9, true, {9, 0, 1}},
        {Type::Rotation, 2, 3, true, {3, 0}},
        {Type::Color, 3, 3, true, {0, 1}},
        {Type::Move, 1, 3, true, {2, 3, 0}},
        {Type::MoveAndScale, 0, 2, true, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(static_cast<int>(c.type)) + " from " + std::to_string(c.start));
        PuzzleRoom room;
        // No dial can reach -1, so no press in this test solves the puzzle and blocks the next
        // one. The second dial starts at 0 and is there to show that it stays put.
        ButtonGimmick* g = build(room, c.type, {c.start, 0}, {-1, -1});
        room.open();
        EXPECT_EQ(g->maxValue, c.maxValue);
        // Every dial shows its value from the moment the view opens.
        if (c.startShown) {
            EXPECT_TRUE(shows(room, *g, 0, c.start));
        } else {
            // A value without a face hides the dial. The next press has to switch the picture back
            // on, since shows() also requires a Sprite dial to be enabled.
            EXPECT_FALSE(g->targets[0]->enabled());
            EXPECT_TRUE(room.logs().contains("has no face"));
        }
        EXPECT_TRUE(shows(room, *g, 1, 0));
        switch (c.type) {
            case Type::Rotation:
            case Type::Color:
            case Type::Move:
                // Every dial takes the first target's atlas picture.
                EXPECT_EQ(g->targets[0]->sprite(), room.gameAtlas()->getSprite("Dial"));
                // The second target was built with "Face0", so matching the first means its
                // picture was replaced.
                EXPECT_EQ(g->targets[1]->sprite(), g->targets[0]->sprite());
                break;
            case Type::MoveAndScale:
                EXPECT_EQ(g->targets[0]->sprite()->name(), "Dial");  // the scene's own picture
                break;
            default:
                break;
        }

        // Noted before the presses, to be compared once the first dial has been turned.
        const Transform& second = g->targets[1]->transform();
        const Vec3 secondAt = second.localPosition();
        for (std::size_t k = 0; k < c.shown.size(); ++k) {
            ASSERT_TRUE(room.tap("Key0"));
            EXPECT_TRUE(shows(room, *g, 0, c.shown[k])) << "press " << k + 1;
        }
        EXPECT_TRUE(shows(room, *g, 1, 0)) << "the other dial stays";
        EXPECT_EQ(second.localPosition(), secondAt);
        // One sound for each press, including those that wrap, and none from the opening itself.
        EXPECT_EQ(room.oneShots(SE::Pi), static_cast<int>(c.shown.size()));
        EXPECT_FALSE(room.blocked());
    }
}

TEST(ButtonGimmickTest, SolvingPressBlocksRecordsAndRemovesBeforeItsSoundThenKeyOvenFollows) {
    PuzzleRoom room;
    // From {0, 1} the answer {1, 2} is two presses away: Key0 gives {1, 1}, which is still wrong,
    // and Key1 completes it.
    ButtonGimmick* g = build(room, Type::Sprite, {0, 1}, {1, 2});
    // Solving takes Coin from the inventory; Pen is not listed and has to survive.
    g->outItem_Auto = {"Coin"};
    room.open();
    room.putInInventory("Pen");
    room.putInInventory("Coin");

    // The state of the room at the moment a sound starts.
    struct Heard {
        std::string clip;
        bool blocked, cleared;
        std::vector<std::string> slots;
    };
    std::vector<Heard> heard;
    // Runs while the press is still being handled. Looking after the tap would show the final
    // state but not whether the block, the record and the removal came before the sound.
    room.onOneShot = [&](const std::string& clip) {
        heard.push_back({clip, room.blocked(), room.cleared(), room.slotNames()});
    };
    const std::string pi = room.gm().audioManager->audioClips[static_cast<std::size_t>(SE::Pi)]->name();

    ASSERT_TRUE(room.tap("Key0"));  // {1, 1}
    // Asserted rather than expected, as the lines below index into the list.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].blocked);
    EXPECT_FALSE(heard[0].cleared);

    ASSERT_TRUE(room.tap("Key1"));  // {1, 2}
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].clip, pi) << "the solving press still sounds";
    EXPECT_TRUE(heard[1].blocked);
    EXPECT_TRUE(heard[1].cleared);
    // Coin has already left its slot when the sound starts, and Pen keeps the first one.
    EXPECT_EQ(heard[1].slots, (std::vector<std::string>{"Pen", "", ""}));

    // The tap counts as taken because the block receives it, yet the dial does not turn: a further
    // step would have made select {2, 2}.
    ASSERT_TRUE(room.tap("Key0")) << "the block takes the tap";
    EXPECT_EQ(g->select, (std::vector<int>{1, 2}));
    // The second sound is due between these two advances: still silent after 480, heard once after
    // 20 more.
    room.advance(480);
    EXPECT_EQ(room.oneShots(SE::Key_Oven), 0);
    room.advance(20);
    EXPECT_EQ(room.oneShots(SE::Key_Oven), 1);
    // Two presses and the Key_Oven sound make three.
    EXPECT_EQ(heard.size(), 3u) << "nothing else sounded";

    // By now the sequence has run out: the view is closed, the room with the opened safe is
    // showing, and the block is lifted so play can go on.
    room.advance(1000);
    EXPECT_FALSE(room.view().activeSelf());
    EXPECT_TRUE(room.gm().rooms_Image[0]->gameObject().activeSelf());
    EXPECT_TRUE(room.scene().find("game/Room_0/Background/Safe/Safe_Open")->activeSelf());
    EXPECT_TRUE(room.logs().contains("CLEAR"));
    EXPECT_FALSE(room.blocked());
}

TEST(ButtonGimmickTest, OnlyTheWholeSequenceMatches) {
    struct Case {
        const char* what;
        std::vector<int> select, answer;
        std::vector<int> presses;  // dial indices
        bool solved;
    };
    // In the first case the presses give {1, 2, 0}, which begins with the answer but is longer. In
    // the second, {1} is just the start of {1, 0}. In the third, {9, 9} passes through {0, 9} and
    // {0, 0} to {0, 1} and matches. The last has the right values in the wrong order.
    const Case cases[] = {
        {"longer select", {0, 1, 9}, {1, 2}, {0, 1, 2}, false},  // {1, 2, 0}
        {"shorter select", {0}, {1, 0}, {0}, false},
        {"same order", {9, 9}, {0, 1}, {0, 1, 1}, true},
        {"swapped", {9, 0}, {1, 0}, {0, 1}, false},  // {0, 1}
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleRoom room;
        ButtonGimmick* g = build(room, Type::Number, c.select, c.answer);
        room.open();
        // Something to lose: outItem_Auto is empty here, so solving must leave it alone.
        room.putInInventory("Coin");
        for (int d : c.presses) ASSERT_TRUE(room.tap("Key" + std::to_string(d)));
        EXPECT_EQ(room.cleared(), c.solved);
        EXPECT_EQ(room.blocked(), c.solved);
        if (c.solved) {
            // Long enough for the sound that follows a solved puzzle.
            room.advance(500);
            EXPECT_EQ(room.oneShots(SE::Key_Oven), 1);
            EXPECT_EQ(room.slotNames()[0], "Coin") << "nothing listed, nothing removed";
        }
        // Ties the outcome to plain equality of the two lists, in length as well as order.
        EXPECT_EQ(g->answer == g->select, c.solved);
    }
}

// A slider's slot: a tap steps it like a key; a drag keeps the knob at the stop
// nearest the finger, sounding each new stop and solving at the answer.
TEST(ButtonGimmickTest, SliderSlotStepsOnATapAndFollowsADragStopByStop) {
    PuzzleRoom room;
    // Only dial 0 has to move, from 0 to 3, so reaching its last stop solves the puzzle.
    ButtonGimmick* g = build(room, Type::Move, {0, 0}, {3, 0});
    // The stops are the markers' places in the knobs' space: (v, 2v) for v = 0..3.
    GameObject* slotObject = room.add("Slot", &g->gameObject(), {1.5f, 3.0f, 0.0f});
    // Centred on (1.5, 3), the area spans x from -0.5 to 3.5 and y from -1 to 7. The stops from
    // (0, 0) to (3, 6) lie inside it, while the point used for stop 4, (4, 8), lies outside.
    slotObject->addComponent<BoxCollider2D>()->size = {4.0f, 8.0f};
    auto* slot = slotObject->addComponent<DialSlot>();
    slot->gimmick = g;
    slot->dial = 0;
    room.open();
    HeadlessRunner& runner = room.runner();
    Input& input = runner.engine().input();
    const Camera& camera = *room.scene().find("Camera2D")->getComponent<Camera>();
    // Turns a stop number into a screen point by way of the puzzle's own space and the camera.
    // Fractions are allowed, so the finger can be placed between stops.
    const auto stop = [&](float v) {
        const Vec3 world = g->gameObject().transform().transformPoint({v, 2.0f * v, 0.0f});
        return camera.worldToScreen(world, runner.platform().screenSize());
    };

    // A tap advances by one wherever it lands; it does not send the knob to the stop nearest the
    // finger.
    ASSERT_TRUE(room.tap("Dials/Slot"));
    EXPECT_TRUE(shows(room, *g, 0, 1)) << "a tap steps the slider";
    EXPECT_EQ(room.oneShots(SE::Pi), 1);

    // Down at stop 1, a move too short to be a drag, then along to stop 2 and past 3.
    input.pointerDown(stop(1.0f));
    // A frame is run after every pointer event, so each is handled separately and the check that
    // follows sees its effect.
    runner.frames(1);
    // Half the drag threshold, so this still counts as a finger at rest and turns nothing.
    input.pointerMove(stop(1.0f) + Vec2(0.0f, -DialSlot::kDragPixels / 2));
    runner.frames(1);
    EXPECT_TRUE(shows(room, *g, 0, 1));
    // The stop nearest 2.1 is 2, and so it is for 2.2 below, which is why the second move makes no
    // sound.
    input.pointerMove(stop(2.1f));
    runner.frames(1);
    EXPECT_TRUE(shows(room, *g, 0, 2));
    EXPECT_EQ(room.oneShots(SE::Pi), 2) << "one sound per stop turned to";
    input.pointerMove(stop(2.2f));
    runner.frames(1);
    EXPECT_EQ(room.oneShots(SE::Pi), 2) << "no sound while the knob stays at its stop";
    EXPECT_FALSE(room.cleared());
    // The drag goes on outside the slot's area. The value is held at 3, which makes select {3, 0},
    // the answer, so a drag can solve the puzzle just as a press can.
    input.pointerMove(stop(4.0f));
    runner.frames(1);
    EXPECT_TRUE(shows(room, *g, 0, 3)) << "beyond the last stop the knob stays at it";
    EXPECT_TRUE(room.cleared());
    EXPECT_TRUE(room.blocked());
    // If the drag were still followed, this would pull the knob back to 0 and undo the solution.
    input.pointerMove(stop(0.0f));
    runner.frames(1);
    EXPECT_TRUE(shows(room, *g, 0, 3)) << "a solved lock does not turn on under the block";
    input.pointerUp(stop(0.0f));
    runner.frames(1);
    EXPECT_TRUE(shows(room, *g, 0, 3)) << "the release after a drag is no tap";
    // One for the tap, one for stop 2 and one for stop 3; the later move and the release add none.
    EXPECT_EQ(room.oneShots(SE::Pi), 3);
}

TEST(ButtonGimmickTest, SliderSlotOnADialThatIsNoSliderIgnoresDragsAndSaysSoOnce) {
    PuzzleRoom room;
    // A Sprite dial has no stops to follow, so a drag has nothing to work with.
    ButtonGimmick* g = build(room, Type::Sprite, {0, 0}, {3, 0});
    GameObject* slotObject = room.add("Slot", &g->gameObject(), {0.0f, 3.0f, 0.0f});
    slotObject->addComponent<BoxCollider2D>()->size = {4.0f, 4.0f};
    slotObject->addComponent<DialSlot>()->gimmick = g;
    room.open();
    HeadlessRunner& runner = room.runner();
    const Vec2 at = *runner.screenPointOf(*slotObject);
    runner.engine().input().pointerDown(at);
    runner.frames(1);
    // Several moves in one drag, each further away, so a message given per move would be counted
    // more than once.
    for (float dy : {30.0f, 60.0f, 90.0f}) {
        runner.engine().input().pointerMove(at + Vec2(0.0f, dy));
        runner.frames(1);
    }
    runner.engine().input().pointerUp(at + Vec2(0.0f, 90.0f));
    runner.frames(1);
    // Still at the start after the release too: the drag turned nothing, and its end was not taken
    // for a tap, which would have stepped the dial to 1.
    EXPECT_EQ(g->select, (std::vector<int>{0, 0}));
    EXPECT_EQ(room.logs().count("is not a slider"), 1);
}

TEST(ButtonGimmickTest, PressesTheArraysCannotServeAreIgnoredAndLogged) {
    struct Case {
        const char* what;
        Type type;
        int key;      // the index the key passes
        bool dropTarget;  // the scene gives no second target (or needle)
        bool noFaces;
    };
    // Two dials exist, so 2 and -1 are outside select. The next two cases have a valid index but
    // lack the object that dial would turn, and the last two have dials with no values to show.
    const Case cases[] = {
        {"dial past select", Type::Sprite, 2, false, false},
        {"negative dial", Type::Color, -1, false, false},
        {"dial without a target", Type::Move, 1, true, false},
        {"dial without a needle", Type::Rotation, 1, true, false},
        {"no faces", Type::Sprite, 0, false, true},
        {"no markers", Type::MoveAndScale, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleRoom room;
        ButtonGimmick* g = build(room, c.type, {0, 0}, {-1, -1});
        // Removes the second dial's object and leaves select at two entries, so index 1 passes a
        // check against select but has nothing to draw on. Rotation dials turn needles, which are
        // in a separate list.
        if (c.dropTarget) {
            if (c.type == Type::Rotation)
                g->transforms.pop_back();
            else
                g->targets.pop_back();
        }
        if (c.noFaces) {
            // Emptying both lists serves both cases: Sprite takes its faces from the first,
            // MoveAndScale from the second.
            g->sprites.clear();
            g->positions.clear();
        }
        // A separate key, because build() makes keys only for indices that exist. It must be added
        // before the room opens.
        room.key("Bad", *g, "Button", c.key);
        room.open();
        // Opening may already have warned about the incomplete lists; clearing here means the
        // single warning expected below belongs to the press.
        room.logs().clear();
        ASSERT_TRUE(room.tap("Bad"));
        // The press must be turned down before anything changes: no new value, no sound and one
        // warning.
        EXPECT_EQ(g->select, (std::vector<int>{0, 0}));
        EXPECT_EQ(room.oneShots(SE::Pi), 0);
        ASSERT_EQ(room.logs().texts(LogLevel::Warning).size(), 1u);
        EXPECT_NE(room.logs().texts(LogLevel::Warning)[0].find("press ignored"), std::string::npos);
    }
}

TEST(ButtonGimmickTest, SceneFileSetsItsFieldsAndBindsItsKeys) {
    PuzzleRoom room;  // for the game's registered types
    // The list fields cover the awkward entries: a null sprite, the same marker named twice, and a
    // target and needle given by object name.
    const Json doc = Json::parse(R"({
      "name": "Dials",
      "objects": [
        {"name": "Needle"},
        {"name": "Marker", "position": [1, 2, 0]},
        {"name": "Target", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Dials", "components": [{"type": "ButtonGimmick", "fields": {
          "type": "Rotation", "buttonSE": "Pi", "sprites": [{"name": "Face0"}, null],
          "targets": ["Target"], "transforms": ["Needle"], "positions": ["Marker", "Marker"],
          "colors": [[1, 0, 0, 1]], "select": [1, 0], "answer": [0, 1], "outItem_Auto": ["Coin"]}}]},
        {"name": "Key", "components": [{"type": "ButtonController", "fields": {
          "click": [{"target": "Dials", "method": "Button", "arg": 1}]}}]}
      ]})");
    std::string error;
    auto scene = loadSceneJson(room.runner().engine(), doc, "Dials", error);
    ASSERT_TRUE(scene) << error;
    auto* g = scene->find("Dials")->getComponent<ButtonGimmick>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->type, Type::Rotation);
    EXPECT_EQ(g->buttonSE, SE::Pi);
    // The null entry is kept as an element, so the faces after it would keep their values.
    ASSERT_EQ(g->sprites.size(), 2u);
    EXPECT_EQ(g->sprites[0]->name(), "Face0");
    // The kind of reference depends on the field: the same way of writing a name gives a component
    // here and the object itself in transforms.
    EXPECT_EQ(g->targets[0].get(), scene->find("Target")->getComponent<SpriteRenderer>());
    EXPECT_EQ(g->transforms[0].get(), scene->find("Needle"));
    // Two, because naming a marker twice gives two values that share a place; duplicates are not
    // merged.
    EXPECT_EQ(g->positions.size(), 2u);
    EXPECT_EQ(g->colors, (std::vector<Color>{{1, 0, 0, 1}}));
    EXPECT_EQ(g->select, (std::vector<int>{1, 0}));
    EXPECT_EQ(g->answer, (std::vector<int>{0, 1}));
    EXPECT_EQ(g->outItem_Auto, (std::vector<std::string>{"Coin"}));
    const auto& calls = scene->find("Key")->getComponent<ButtonController>()->click.calls();
    ASSERT_EQ(calls.size(), 1u);
    // The file names just the object "Dials"; the call has to be bound to the ButtonGimmick on it,
    // with the dial index kept as an integer.
    EXPECT_EQ(calls[0].target.get(), g);
    EXPECT_EQ(std::get<int>(calls[0].arg), 1);
}
