// The key-order puzzle, played through taps on its keys and its reset button: a wrong
// entry that stays until the next press restarts the row, the solve with the clear
// sequence before the press sound, the sounds of each kind, the reset, and presses the
// scene's arrays cannot serve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_loader.h"
#include "game/game_manager.h"
#include "puzzles/button_controller.h"
#include "puzzles/button_select_gimmick.h"
#include "tests/support/puzzle_room.h"

using namespace engine;
using Type = ButtonSelectGimmick::Type;

namespace {

const Color kEmpty{0.2f, 0.2f, 0.2f, 1.0f};
const Color kPoint{1.0f, 0.9f, 0.1f, 1.0f};
// Key k rests in colour k. The three colours differ, so a slot's colour alone tells which key
// filled it in the MultiColor tests.
const Color kKeyColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

struct SelectTest : ::testing::Test {
    PuzzleRoom room;
    ButtonSelectGimmick* g = nullptr;

    // Three keys ("Key0".."Key2") and three slots; OneColor keys carry the pictures
    // Face0..Face2, each turned and scaled its own way; the reset button is "Reset".
    void build(Type type, std::vector<int> answer = {2, 0, 1}) {
        // Everything up to the end of build runs before room.open(). The atlas pictures and
        // point_DefaultColor are therefore checked only after open().
        GameObject* root = room.add("Sequence");
        g = root->addComponent<ButtonSelectGimmick>();
        g->type = type;
        g->answer = std::move(answer);
        // select gets the answer's length, filled with 0. Zero is also the number of a real key,
        // so an empty place and an entered key 0 look the same in select; count is what tells them
        // apart.
        g->select.assign(g->answer.size(), 0);
        g->buttonSE = SE::Pi;
        g->resetSE = SE::Cursor;
        g->pointColor = kPoint;
        if (type == Type::OneColor) g->displayBar = room.picture("Bar", "Bar", root);
        for (int k = 0; k < 3; ++k) {
            SpriteRenderer* slot = room.picture("Point" + std::to_string(k), "", root);
            // Slot 0 differs from the 0.5 grey of the others. A later slot that reads kEmpty must
            // therefore have been repainted with the first slot's tint and not with its own old
            // one.
            slot->setColor(k == 0 ? kEmpty : Color{0.5f, 0.5f, 0.5f, 1.0f});  // the first slot's tint counts
            g->points.push_back(slot);
        }
        // Turned, so that a slot must take the pictures' world rotation.
        GameObject* pictures = room.add("Pictures", root, {0, 3, 0});
        // The parent's turn adds to the turn of each picture: key 0 ends at 15 + 30 = 45, key 1 at
        // 75 and key 2 at 105. Copying the local rotation into a slot would miss the 15 and fail
        // showsKey.
        pictures->transform().setLocalRotation(rotationZ(15.0f));
        for (int k = 0; k < 3; ++k) {
            ButtonController* key = room.key("Key" + std::to_string(k), *g, "Button", k);
            key->defaultColor = kKeyColors[k];
            // Keys are listed in buttonControllers for MultiColor only, and positions is emptied
            // for it below. Each type thus runs with just the array it reads, and a lookup in the
            // other one would find it empty.
            if (type == Type::MultiColor) g->buttonControllers.push_back(key);
            SpriteRenderer* pic = room.picture("Pic" + std::to_string(k), "Face" + std::to_string(k), pictures);
            pic->transform().setLocalRotation(rotationZ(30.0f * static_cast<float>(k + 1)));
            // The x scales are 1, 1.25 and 1.5, so no two pictures share a scale and a mix-up of
            // keys shows even apart from sprite and rotation.
            pic->transform().setLocalScale(Vec3(1.0f + 0.25f * static_cast<float>(k), 0.5f, 1.0f));
            g->positions.push_back(pic);
        }
        if (type == Type::MultiColor) g->positions.clear();
        room.key("Reset", *g, "ResetButton", 0);
    }

    // A failed ASSERT returns from press, not from the test that called it, so the calling test
    // goes on to its own checks after a missed tap.
    void press(std::initializer_list<int> keys) {
        for (int k : keys) ASSERT_TRUE(room.tap("Key" + std::to_string(k)));
    }
    // Slot n shows key k as a OneColor slot does.
    ::testing::AssertionResult showsKey(std::size_t n, std::size_t k) {
        // Rotation is compared in world space and scale in local space. The absolute value of the
        // dot product is needed because a quaternion and its negative are the same turn; 1 means
        // equal, and the 1e-5 allows for rounding.
        const SpriteRenderer& slot = *g->points[n];
        const SpriteRenderer& pic = *g->positions[k];
        if (slot.sprite() == pic.sprite() && slot.sprite() &&
            std::abs(glm::dot(slot.transform().rotation(), pic.transform().rotation())) > 1.0f - 1e-5f &&
            slot.transform().localScale() == pic.transform().localScale() && slot.color() == kPoint)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "slot " << n << " does not show key " << k;
    }
};

}  // namespace

TEST_F(SelectTest, WrongOrderStaysUntilTheNextPressWhichStartsANewTryThatCanSolve) {
    build(Type::OneColor);
    room.open();
    const SpritePtr face2 = room.gameAtlas()->getSprite("Face2");
    EXPECT_EQ(g->positions[2]->sprite(), face2) << "key pictures come from the game atlas";
    EXPECT_EQ(g->displayBar->sprite(), room.gameAtlas()->getSprite("Bar"));
    // The empty colour is picked up from slot 0 at opening; the grey of slots 1 and 2 plays no
    // part.
    EXPECT_EQ(g->point_DefaultColor, kEmpty);

    // The answer is {2, 0, 1}, so the first key is right and the other two are swapped. The row is
    // full and compared, but does not match.
    press({2, 1, 0});
    EXPECT_EQ(g->count, 3);
    EXPECT_EQ(g->select, (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(showsKey(0, 2));
    EXPECT_TRUE(showsKey(1, 1));
    EXPECT_TRUE(showsKey(2, 0));
    // The solve further down needs 500 ms and then 1000 ms to finish, so 2000 ms is long enough
    // for a wrongly started clear sequence to show itself.
    room.advance(2000);
    EXPECT_FALSE(room.blocked());
    EXPECT_FALSE(room.cleared());
    EXPECT_EQ(g->count, 3) << "the wrong entry stays shown";
    EXPECT_EQ(room.oneShots(SE::Pi), 3);

    // The row is full at count 3, so this press first zeroes select and then stores 2 in place 0,
    // giving {2, 0, 0} with count 1.
    press({2});
    EXPECT_EQ(g->count, 1);
    EXPECT_EQ(g->select, (std::vector<int>{2, 0, 0}));
    EXPECT_TRUE(showsKey(0, 2));
    for (std::size_t n : {1u, 2u}) {
        EXPECT_EQ(g->points[n]->color(), kEmpty) << "slot " << n;
        // The earlier entry 2, 1, 0 left key 1 in slot 1 and key 0 in slot 2. The reset changes
        // their colour and leaves those pictures, hence the expected indexes 1 and 0.
        EXPECT_EQ(g->points[n]->sprite(), g->positions[n == 1 ? 1 : 0]->sprite()) << "a reset keeps the picture";
    }
    EXPECT_FALSE(room.cleared()) << "the restarting press is not compared";

    std::vector<bool> blockedAtSound;
    // The state is sampled inside the sound callback because the order cannot be seen afterwards:
    // once press returns, block, record and sound have all happened.
    room.onOneShot = [&](const std::string&) { blockedAtSound.push_back(room.blocked() && room.cleared()); };
    press({0, 1});
    EXPECT_EQ(blockedAtSound, (std::vector<bool>{false, true})) << "the solving press sounds after block and record";
    // Three presses of the wrong entry, one restart and two more make six. The press that solves
    // still plays its own sound.
    EXPECT_EQ(room.oneShots(SE::Pi), 6);
    // Stepping 499 ms and then 1 ms pins the sound to 500 ms from both sides; a single step of 500
    // would also accept an earlier one.
    room.advance(499);
    EXPECT_EQ(room.oneShots(SE::Key_Oven), 0);
    room.advance(1);
    EXPECT_EQ(room.oneShots(SE::Key_Oven), 1);
    room.advance(1000);
    EXPECT_FALSE(room.view().activeSelf());
    EXPECT_FALSE(room.blocked());
}

TEST_F(SelectTest, MultiColorSlotsTakeTheKeysRestTintAndEveryPressSoundsTheResetSound) {
    // Two answers against three slots: slot 2 lies outside select and must keep its build colour
    // throughout. The answer also repeats key 1, so one key may fill several places.
    build(Type::MultiColor, {1, 1});
    room.open();
    press({0});
    EXPECT_EQ(g->points[0]->color(), kKeyColors[0]);
    EXPECT_EQ(room.oneShots(SE::Cursor), 1);
    // buttonSE is Pi and resetSE is Cursor, so separate counts show which field the press used.
    EXPECT_EQ(room.oneShots(SE::Pi), 0);
    press({2});  // full and wrong
    EXPECT_EQ(g->points[1]->color(), kKeyColors[2]);
    EXPECT_EQ(g->points[2]->color(), (Color{0.5f, 0.5f, 0.5f, 1.0f})) << "a slot past the answer stays empty";
    press({1});  // restart
    EXPECT_EQ(g->points[0]->color(), kKeyColors[1]);
    EXPECT_EQ(g->points[1]->color(), kEmpty);
    EXPECT_EQ(g->points[2]->color(), (Color{0.5f, 0.5f, 0.5f, 1.0f})) << "a reset empties the slots of select only";
    press({1});
    EXPECT_TRUE(room.cleared());
    // Four key presses (0, 2, 1, 1) give four sounds; the restart inside the third adds none of
    // its own.
    EXPECT_EQ(room.oneShots(SE::Cursor), 4);
}

TEST_F(SelectTest, TheRestartingPressIsNotComparedEvenWhenTheRowThenMatches) {
    // The trailing zeros of this answer equal what a restart writes into select, so one press of
    // key 2 after a restart already makes the two lists equal.
    build(Type::OneColor, {2, 0, 0});
    room.open();
    press({1, 1, 1, 2});  // the restart leaves select {2, 0, 0}
    EXPECT_EQ(g->select, g->answer);
    EXPECT_FALSE(room.cleared());
    EXPECT_EQ(g->count, 1);
    // These presses write 0 over 0 and leave select as it was. What changes is count, which goes
    // from 1 to 3, and the comparison runs when the row is full.
    press({0, 0});
    EXPECT_TRUE(room.cleared());
}

TEST_F(SelectTest, ResetEmptiesTheRowFromAnyStateWithItsSoundAndLogLine) {
    build(Type::OneColor);
    room.open();
    ASSERT_TRUE(room.tap("Reset"));
    EXPECT_EQ(room.oneShots(SE::Cursor), 1) << "also on an empty row";
    EXPECT_TRUE(room.logs().contains("初期化"));

    // Two of three places are filled, so this reset meets a half-entered row, whereas the one
    // above met an empty one.
    press({1, 2});
    ASSERT_TRUE(room.tap("Reset"));
    EXPECT_EQ(g->count, 0);
    EXPECT_EQ(g->select, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(g->points[0]->color(), kEmpty);
    EXPECT_EQ(g->points[1]->color(), kEmpty);
    EXPECT_EQ(g->points[0]->sprite(), g->positions[1]->sprite());
    // Three presses solve only if count went back to 0. Continuing from 2, the row would have
    // filled with the first of them.
    press({2, 0, 1});
    EXPECT_TRUE(room.cleared()) << "a reset row takes a whole new entry";
    // One sound for each of the two resets. The key presses of a OneColor row play Pi and do not
    // add to this count.
    EXPECT_EQ(room.oneShots(SE::Cursor), 2);
}

TEST(SelectFaultTest, PressesTheArraysCannotServeAreIgnoredAndLogged) {
    struct Case {
        const char* what;
        Type type;
        // Argument bound to the extra button "Bad"; Key0 to Key2 carry the valid numbers 0 to 2.
        int key;
        std::size_t points;  // slots the scene gives
    };
    const Case cases[] = {
        {"key past positions", Type::OneColor, 3, 3},
        {"negative key", Type::OneColor, -1, 3},
        {"key past buttonControllers", Type::MultiColor, 3, 3},
        {"fewer slots than the answer", Type::OneColor, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new room per case keeps sounds, log lines and count from leaking into the next one.
        PuzzleRoom room;
        GameObject* root = room.add("Sequence");
        auto* g = root->addComponent<ButtonSelectGimmick>();
        g->type = c.type;
        g->answer = {0, 0};
        g->select = {0, 0};
        // Both fields hold the same sound, so the single count of Pi below covers OneColor, which
        // plays buttonSE, as well as MultiColor, which plays resetSE.
        g->buttonSE = SE::Pi;
        g->resetSE = SE::Pi;
        for (std::size_t n = 0; n < c.points; ++n) g->points.push_back(room.picture("Point" + std::to_string(n), "", root));
        // Both arrays get three entries whatever the type, so 3 is the first number out of range
        // and the last case, with key 0, fails for its lack of slots alone.
        for (int k = 0; k < 3; ++k) {
            ButtonController* key = room.key("Key" + std::to_string(k), *g, "Button", k);
            g->buttonControllers.push_back(key);
            g->positions.push_back(room.picture("Pic" + std::to_string(k), "Face0", root));
        }
        room.key("Bad", *g, "Button", c.key);
        room.open();
        // Lines written while the room was set up and opened are dropped, so the exact count of
        // one warning belongs to the press.
        room.logs().clear();
        // The tap has to land, since a press that never arrived would also leave count at 0 and no
        // sound.
        ASSERT_TRUE(room.tap("Bad"));
        EXPECT_EQ(g->count, 0);
        EXPECT_EQ(room.oneShots(SE::Pi), 0);
        const auto warnings = room.logs().texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("press ignored"), std::string::npos);
    }
}

TEST(SelectSceneTest, SceneFileSetsItsFieldsAndBindsItsKeysAndReset) {
    PuzzleRoom room;  // for the game's registered types
    // Key and Reset name Sequence as their target although it stands last in the list, so
    // references have to resolve to objects that come later. Slot serves three fields at once,
    // which keeps the scene small.
    const Json doc = Json::parse(R"({
      "name": "Sequence",
      "objects": [
        {"name": "Slot", "components": [{"type": "SpriteRenderer"}]},
        {"name": "Key", "components": [
          {"type": "ButtonController", "fields": {"defaultColor": [0, 1, 0, 1],
            "click": [{"target": "Sequence", "method": "Button", "arg": 0}]}}]},
        {"name": "Reset", "components": [
          {"type": "ButtonController", "fields": {"click": [{"target": "Sequence", "method": "ResetButton"}]}}]},
        {"name": "Sequence", "components": [{"type": "ButtonSelectGimmick", "fields": {
          "type": "MultiColor", "points": ["Slot"], "select": [0], "answer": [0], "displayBar": "Slot",
          "buttonSE": "Pi", "resetSE": "Cursor", "buttonControllers": ["Key"], "pointColor": [1, 1, 0, 1],
          "positions": ["Slot"]}}]}
      ]})");
    std::string error;
    auto scene = loadSceneJson(room.runner().engine(), doc, "Sequence", error);
    ASSERT_TRUE(scene) << error;
    auto* g = scene->find("Sequence")->getComponent<ButtonSelectGimmick>();
    ASSERT_TRUE(g);
    auto* slot = scene->find("Slot")->getComponent<SpriteRenderer>();
    EXPECT_EQ(g->type, Type::MultiColor);
    EXPECT_EQ(g->points[0].get(), slot);
    EXPECT_EQ(g->displayBar.get(), slot);
    EXPECT_EQ(g->positions[0].get(), slot);
    EXPECT_EQ(g->select, (std::vector<int>{0}));
    EXPECT_EQ(g->answer, (std::vector<int>{0}));
    EXPECT_EQ(g->buttonSE, SE::Pi);
    EXPECT_EQ(g->resetSE, SE::Cursor);
    EXPECT_EQ(g->buttonControllers[0].get(), scene->find("Key")->getComponent<ButtonController>());
    EXPECT_EQ(g->pointColor, (Color{1, 1, 0, 1}));
    // The scene names only the object and the method; the bound target must be the gimmick
    // component on that object. at(0) throws on an empty list, so an unbound click fails the test
    // and reads nothing out of range.
    EXPECT_EQ(scene->find("Key")->getComponent<ButtonController>()->click.calls().at(0).target.get(), g);
    EXPECT_EQ(scene->find("Reset")->getComponent<ButtonController>()->click.calls().at(0).method->name, "ResetButton");
}
