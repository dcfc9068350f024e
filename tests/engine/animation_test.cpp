// Animators on the virtual clock: event timing (t = 0, t = length, loop wraps),
// dispatch after every animator has moved, play while disabled, poses of the track
// kinds, handlers that disable or replay their animator, event arguments, the clip
// file format and the Animator's scene fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_json.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/graphic.h"
#include "engine/scene/action_list.h"
#include "engine/scene/scene_loader.h"

using namespace engine;

namespace {

// Action prints the number behind the value, so ImageFade appears in a trace as "Action 1" and
// Other as "Action 2".
enum class Flag { None, ImageFade, Other };

// Receives animation events and records them in a shared trace.
class Receiver : public Component {
public:
    // Not owned, and null by default: a receiver created by a scene file records nothing until a
    // test sets this.
    std::vector<std::string>* trace = nullptr;
    std::string tag;
    std::function<void(const std::string&)> hook;

    // Records before it calls the hook, so an event whose hook disables, replays or destroys the
    // animator is still in the trace. An empty tag leaves out the "tag:" prefix.
    void note(const std::string& what) {
        if (trace) trace->push_back(tag.empty() ? what : tag + ":" + what);
        if (hook) hook(what);
    }
    void Finish() { note("Finish"); }
    void Mark(std::string s) { note(s); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 2 is recorded as "Level 2.000000".
    void Level(float f) { note("Level " + std::to_string(f)); }
    void Action(Flag f) { note("Action " + std::to_string(static_cast<int>(f))); }
    // Throws without calling note, so the trace shows nothing of it and a test has to look in the
    // log.
    void Fail() { throw std::runtime_error("handler broke"); }
};

// Resolves object references by absolute path and serves a "clips" section.
class TestLoadContext : public LoadContext {
public:
    TestLoadContext(Engine& engine, Json definitions = Json::object()) : engine_(engine), defs_(std::move(definitions)) {}
    Engine& engine() override { return engine_; }
    // Calls assign before it returns, with 0 as the second argument. A reference that is not a
    // string, an engine without a scene and a path that finds nothing all end in a ContentError
    // that quotes the reference.
    void resolveObject(const Json& ref, std::function<void(GameObject&, int)> assign) override {
        GameObject* o = engine_.scene() && ref.is_string() ? engine_.scene()->find(ref.get<std::string>()) : nullptr;
        if (!o) throw ContentError("no object " + ref.dump());
        assign(*o, 0);
    }
    // The result points into defs_, so it may be used only as long as this context lives. A
    // missing section and a missing key both give null.
    const Json* definition(std::string_view section, std::string_view key) override {
        auto s = defs_.find(std::string(section));
        if (s == defs_.end()) return nullptr;
        auto k = s->find(std::string(key));
        return k == s->end() ? nullptr : &*k;
    }

private:
    Engine& engine_;
    Json defs_;
};

struct AnimationTest : ::testing::Test {
    // Must stay above the engine, which is built with a reference to it: members are constructed
    // in this order and destroyed in reverse, so the platform outlives the engine.
    HeadlessPlatform platform;
    Engine engine{platform};
    // The scene made in SetUp. A test that puts another scene into the engine has to go through
    // engine.scene() from then on.
    Scene* scene = nullptr;
    std::vector<std::string> trace;

    void SetUp() override {
        // These names are what lets an event carry "ImageFade" as text and reach Action as the
        // value 1.
        engine.types().addEnum<Flag>("Flag", {{"None", Flag::None}, {"ImageFade", Flag::ImageFade}, {"Other", Flag::Other}});
        engine.types()
            .add<Receiver>("Receiver")
            .method("Finish", &Receiver::Finish)
            .method("Mark", &Receiver::Mark)
            .method("Count", &Receiver::Count)
            .method("Level", &Receiver::Level)
            .method("Action", &Receiver::Action)
            .method("Fail", &Receiver::Fail);
        scene = &engine.newScene("s");
    }

    // The load context lives only for this call; the parsed clip is handed out as a shared
    // constant. The name ends up in the clip and in its messages.
    ClipPtr clip(const std::string& json, const std::string& name = "clip") {
        TestLoadContext ctx(engine);
        return std::make_shared<const AnimationClip>(parseAnimationClip(Json::parse(json), name, ctx));
    }

    // An object with an animator holding state "S" and a receiver writing to `trace`.
    Animator* animated(const std::string& name, const std::string& clipJson, GameObject* parent = nullptr,
                       const std::string& tag = {}) {
        GameObject* o = scene->createObject(name, parent);
        auto* a = o->addComponent<Animator>();
        // The clip takes the object's name, which is why a warning about the object "Anim" speaks
        // of clip 'Anim'. The state is added but not played; the caller does that.
        a->addState("S", clip(clipJson, name));
        auto* r = o->addComponent<Receiver>();
        r->trace = &trace;
        r->tag = tag;
        return a;
    }

    // A step of 0 ms is still a full advance: it fires events at time 0 and completes pending
    // destruction.
    void step(int ms) { engine.step(millis(ms)); }
    // Joins the trace with spaces and empties it, so a call returns what was recorded since the
    // call before.
    std::string fired() {
        std::string s;
        for (auto& t : trace) s += (s.empty() ? "" : " ") + t;
        trace.clear();
        return s;
    }
};

// LOOP stands where JSON expects true or false, so this text can be parsed only after marks() has
// replaced it. The events lie at the start, the middle and the very end of a clip one second long.
constexpr const char* kMarks = R"({"length": 1, "loop": LOOP, "events": [
    {"time": 0, "function": "Mark", "arg": "A"},
    {"time": 0.5, "function": "Mark", "arg": "B"},
    {"time": 1, "function": "Mark", "arg": "C"}]})";

std::string marks(bool loop) {
    std::string s = kMarks;
    s.replace(s.find("LOOP"), 4, loop ? "true" : "false");
    return s;
}

}  // namespace

TEST_F(AnimationTest, EventsFireInTheAdvanceWhoseIntervalContainsThem) {
    // The two lists run in parallel: firedPerStep[i] is what the advance by stepsMs[i] must fire.
    struct Case {
        const char* name;
        bool loop;
        std::vector<int> stepsMs;
        std::vector<std::string> firedPerStep;
    };
    // An advance fires the events after its start and up to and including its end; the first one
    // also takes time 0. In the first case the time runs 0, 0.25, 0.5, 1, so A, B and C fire at 0,
    // 0.5 and 1, and the last step finds the clip finished. In the last case 2.5 s hold two full
    // cycles, then A at 2 s and B at 2.5 s.
    const std::vector<Case> cases = {
        {"t=0 fires on the first advance, even of 0 s", false, {0, 250, 250, 500, 500}, {"A", "", "B", "C", ""}},
        {"one long advance fires all, length included", false, {2000}, {"A B C"}},
        {"an event exactly at the frame end fires once", false, {500, 1}, {"A B", ""}},
        {"loop: the wrap fires length then 0", true, {500, 500, 500}, {"A B", "C A", "B"}},
        {"loop: several cycles in one advance, in order", true, {2500}, {"A B C A B C A B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* a = animated("Anim", marks(c.loop));
        a->play("S");
        for (std::size_t i = 0; i < c.stepsMs.size(); ++i) {
            step(c.stepsMs[i]);
            EXPECT_EQ(fired(), c.firedPerStep[i]) << "after step " << i;
        }
        // Destruction is completed by a frame, so a step of 0 ms removes the object before the
        // next case creates its own "Anim". The trace is cleared in case that step recorded
        // something.
        scene->destroy(&a->gameObject());
        step(0);
        trace.clear();
    }
}

TEST_F(AnimationTest, LongFrameOnALoopFiresABoundedNumberOfCyclesAndLandsExactly) {
    Animator* a = animated("Anim", marks(true));
    a->play("S");
    // 100.25 s are a hundred cycles and a quarter. B lies at 0.5, which the last quarter does not
    // reach, so counting B counts the full cycles whose events were fired. The time is still 0.25,
    // as if no cycle had been left out.
    engine.step(seconds(100.25));
    int b = 0;
    for (auto& t : trace) b += t == "B";
    EXPECT_EQ(b, Animator::kMaxCyclesPerAdvance);
    EXPECT_NEAR(a->stateTime(), 0.25f, 1e-4f);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(AnimationTest, NonLoopingClipStopsAtItsLengthAndHoldsThePose) {
    Animator* a = animated("Anim", R"({"length": 1, "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}]})");
    a->play("S");
    // Goes 0.5 s past the end: the time stops at the length 1 and the object stands at the last
    // key's 10.
    step(1500);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->stateTime(), 1.0f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 10.0f);
    // A finished clip no longer writes: game code may move the object afterwards.
    a->transform().setLocalPosition({3, 0, 0});
    step(100);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 3.0f);
}

TEST_F(AnimationTest, EventsAreDispatchedAfterEveryAnimatorHasAdvanced) {
    // "First" comes before "Second" in tree order; its handler reads Second's pose.
    Animator* first = animated("First", R"({"length": 1, "events": [
        {"time": 0.4, "function": "Mark", "arg": "A2"}, {"time": 0.2, "function": "Mark", "arg": "A1"}]})",
                               nullptr, "first");
    // After 500 ms of one second, x is halfway from 0 to 10. A handler that ran before this
    // animator moved would read 0 instead.
    Animator* second = animated("Second", R"({"length": 1,
        "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}],
        "events": [{"time": 0.1, "function": "Mark", "arg": "B1"}]})",
                                nullptr, "second");
    // A value the track cannot produce, so a hook that was not called shows up as -1.
    float seen = -1.0f;
    first->gameObject().getComponent<Receiver>()->hook = [&](const std::string& what) {
        if (what == "A1") seen = second->transform().localPosition().x;
    };
    first->play("S");
    second->play("S");
    step(500);
    EXPECT_FLOAT_EQ(seen, 5.0f) << "the handler saw the second animator already advanced";
    // B1 lies at 0.1, before A1 at 0.2, yet comes last: one animator's events are finished before
    // the next one's begin. A2 is listed before A1 in the clip, so the order within an animator
    // comes from the times.
    EXPECT_EQ(fired(), "first:A1 first:A2 second:B1") << "animator tree order, then event time";
}

TEST_F(AnimationTest, PlayWhileDisabledStartsWhenEnabledAndDisablingKeepsTheTime) {
    Animator* a = animated("Anim", R"({"length": 1, "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 10]]}],
        "events": [{"time": 0, "function": "Mark", "arg": "start"}]})");
    a->setEnabled(false);
    // Played while disabled, the state is chosen at once but its time stays at 0 and the event at
    // 0 waits. After enabling, 250 ms fire that event and move x to 2.5.
    a->play("S");
    step(500);
    EXPECT_EQ(fired(), "");
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
    EXPECT_EQ(a->currentState(), "S");
    a->setEnabled(true);
    step(250);
    EXPECT_EQ(fired(), "start");
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2.5f);
    // The 1000 ms spent disabled do not count. The clip goes on from 0.25, and another 250 ms
    // bring it to 0.5 and x to 5.
    a->setEnabled(false);
    step(1000);
    a->setEnabled(true);
    step(250);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.5f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 5.0f);
}

TEST_F(AnimationTest, DefaultStatePlaysOnFirstEnableUnlessSomethingWasPlayed) {
    GameObject* o = scene->createObject("Anim");
    // Inactive before the component is added, so the states and the default can be set up before
    // the first enable, the moment at which the default state starts.
    o->setActive(false);
    auto* a = o->addComponent<Animator>();
    a->addState("Idle", clip(R"({"length": 1, "loop": true})"));
    a->addState("Other", clip(R"({"length": 1})"));
    a->setDefaultState("Idle");
    o->setActive(true);
    EXPECT_EQ(a->currentState(), "Idle");

    GameObject* p = scene->createObject("Played");
    p->setActive(false);
    auto* b = p->addComponent<Animator>();
    b->addState("Idle", clip(R"({"length": 1})"));
    b->addState("Other", clip(R"({"length": 1})"));
    b->setDefaultState("Idle");
    // Played before the first enable, so activating the object must keep "Other" and not put the
    // default in its place.
    b->play("Other");
    p->setActive(true);
    EXPECT_EQ(b->currentState(), "Other");
}

TEST_F(AnimationTest, UnknownStateWarnsAndChangesNothing) {
    Animator* a = animated("Anim", marks(false));
    a->play("S");
    step(250);
    // The capture begins after the good play and step, so the single warning it must hold comes
    // from the unknown name.
    LogCapture log(engine.log());
    a->play("Nope");
    ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Warning)[0].find("Nope"), std::string::npos);
    EXPECT_EQ(a->currentState(), "S");
    EXPECT_FLOAT_EQ(a->stateTime(), 0.25f);
    EXPECT_FALSE(a->hasState("Nope"));
}

TEST_F(AnimationTest, PositionAndAlphaInterpolateAndHoldOutsideTheirKeys) {
    // A path is looked up from the animator's own object, so "Panel" is its child; a track without
    // a path moves the object itself. The alpha keys start after the clip does and end before it,
    // to show both ends being held.
    Animator* a = animated("Anim", R"({"length": 2, "tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 20, 0]]]},
        {"path": "Panel", "property": "alpha", "keys": [[0.5, 0], [1.5, 1]]},
        {"path": "Panel", "property": "rotation", "keys": [[0, 0], [2, 90]]}]})");
    GameObject* panel = scene->createObject("Panel", &a->gameObject());
    auto* g = panel->addComponent<Graphic>();
    g->setColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
    a->play("S");
    struct Row {
        int stepMs;
        float x, y, alpha;
    };
    // The steps add up to the times 0.25, 0.75, 1.25 and 2.25, the last held at the length 2.
    // Alpha runs from 0.5 to 1.5, so at 0.75 it is (0.75 - 0.5) / 1 = 0.25.
    const Row rows[] = {
        {250, 2.5f, 5.0f, 0.0f},     // alpha holds its first key before 0.5
        {500, 7.5f, 15.0f, 0.25f},   // t = 0.75
        {500, 10.0f, 20.0f, 0.75f},  // t = 1.25: position holds its last key
        {1000, 10.0f, 20.0f, 1.0f},  // clamped at the length
    };
    for (const Row& r : rows) {
        step(r.stepMs);
        SCOPED_TRACE(a->stateTime());
        EXPECT_NEAR(a->transform().localPosition().x, r.x, 1e-4f);
        EXPECT_NEAR(a->transform().localPosition().y, r.y, 1e-4f);
        EXPECT_NEAR(g->color().a, r.alpha, 1e-4f);
        EXPECT_FLOAT_EQ(g->color().r, 0.2f) << "alpha leaves the other channels alone";
    }
    // The clip has ended on its last rotation key, so a plain number in a rotation track means
    // degrees about z.
    Quat expected = rotationZ(90.0f);
    EXPECT_NEAR(panel->transform().localRotation().z, expected.z, 1e-5f);
    EXPECT_NEAR(panel->transform().localRotation().w, expected.w, 1e-5f);
}

TEST_F(AnimationTest, StepTracksHoldUntilTheNextKey) {
    // Sprite, enabled and active jump from key to key, while the color track in the same clip
    // blends. At 0.25 red has gone from 1 to 0.75, and alpha too, as a first key without an alpha
    // counts as 1 and the last key has 0.
    Animator* a = animated("Anim", R"({"length": 1, "tracks": [
        {"path": "Pic", "property": "sprite", "keys": [[0, {"name": "A"}], [0.5, {"name": "B"}]]},
        {"path": "Pic", "property": "enabled", "keys": [[0, false], [0.75, true]]},
        {"path": "Door", "property": "active", "keys": [[0, true], [0.5, false]]},
        {"path": "Pic", "property": "color", "keys": [[0, "#FF0000"], [1, [0, 0, 1, 0]]]}]})");
    auto* pic = scene->createObject("Pic", &a->gameObject())->addComponent<Graphic>();
    GameObject* door = scene->createObject("Door", &a->gameObject());
    // Starts inactive so that the first key has something to change, which also shows that a track
    // reaches an inactive object.
    door->setActive(false);
    a->play("S");
    step(250);
    ASSERT_TRUE(pic->sprite());
    EXPECT_EQ(pic->sprite()->name(), "A");
    EXPECT_FALSE(pic->enabled());
    EXPECT_TRUE(door->activeSelf());
    EXPECT_NEAR(pic->color().r, 0.75f, 1e-5f);
    EXPECT_NEAR(pic->color().a, 0.75f, 1e-5f) << "[r, g, b] keys have alpha 1";
    step(250);
    EXPECT_EQ(pic->sprite()->name(), "B") << "a step key takes effect at its own time";
    EXPECT_FALSE(pic->enabled());
    EXPECT_FALSE(door->activeSelf());
    // The time is now exactly 0.75, the time of the key that enables the picture.
    step(250);
    EXPECT_TRUE(pic->enabled());
}

TEST_F(AnimationTest, MissingTargetWarnsOnceAndTheOtherTracksStillPlay) {
    Animator* a = animated("Anim", R"({"length": 1, "tracks": [
        {"path": "Gone", "property": "position.x", "keys": [[0, 0], [1, 10]]},
        {"property": "position.y", "keys": [[0, 0], [1, 10]]}]})");
    // Set up before play, so the warning is counted whether it comes with play or with a step. Two
    // steps follow to show that it is not repeated.
    LogCapture log(engine.log());
    a->play("S");
    step(250);
    step(250);
    EXPECT_EQ(log.count("no object 'Gone'"), 1);
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 5.0f);
}

TEST_F(AnimationTest, HandlerMayDisableOrReplayItsAnimator) {
    // The fade panel's pattern: the end event disables the animator; a second event at
    // the same time still arrives, and a later play + enable runs the clip again.
    Animator* fade = animated("Fade", R"({"length": 0.5, "events": [
        {"time": 0, "function": "Mark", "arg": "begin"},
        {"time": 0.5, "function": "Finish"},
        {"time": 0.5, "function": "Action", "arg": "ImageFade"}]})");
    // Disables the animator in the middle of the dispatch. "Finish" and "Action" share the time
    // 0.5, so "Action 1" in the trace shows that events already due are not dropped.
    fade->gameObject().getComponent<Receiver>()->hook = [&](const std::string& what) {
        if (what == "Finish") fade->setEnabled(false);
    };
    fade->play("S");
    step(600);
    EXPECT_EQ(fired(), "begin Finish Action 1");
    EXPECT_FALSE(fade->enabled());
    // Play comes before enabling here: the finished state is set back to its start while the
    // animator is off, and "begin" fires again on the next step.
    fade->play("S");
    fade->setEnabled(true);
    step(100);
    EXPECT_EQ(fired(), "begin");
    // Off before it reaches its end a second time; its events would otherwise mix with those of
    // the animators below in the shared trace.
    fade->setEnabled(false);

    // A handler that restarts its own state: the next advance starts again from 0.
    Animator* again = animated("Again", R"({"length": 1, "events": [
        {"time": 0, "function": "Mark", "arg": "start"}, {"time": 0.5, "function": "Mark", "arg": "replay"}]})");
    // Plays the running state again from within its own event. The time is 0 after that step, so
    // nothing of the 500 ms is carried over, and the next step fires the event at 0 once more.
    again->gameObject().getComponent<Receiver>()->hook = [&](const std::string& what) {
        if (what == "replay") again->play("S");
    };
    again->play("S");
    step(500);
    EXPECT_EQ(fired(), "start replay");
    EXPECT_FLOAT_EQ(again->stateTime(), 0.0f);
    step(500);
    EXPECT_EQ(fired(), "start replay");

    // A handler that destroys the animator's object: the remaining event of the frame
    // still arrives (destruction waits for the frame's end), nothing after.
    Animator* doomed = animated("Doomed", R"({"length": 1, "events": [
        {"time": 0.1, "function": "Mark", "arg": "bye"}, {"time": 0.1, "function": "Finish"}]})");
    doomed->gameObject().getComponent<Receiver>()->hook = [&](const std::string& what) {
        if (what == "bye") scene->destroy(&doomed->gameObject());
    };
    // This animator would keep adding "start" and "replay" to the shared trace while the third one
    // is tested.
    again->setEnabled(false);
    doomed->play("S");
    step(200);
    EXPECT_EQ(fired(), "bye Finish");
    // Looked up after the step has ended, when the destruction asked for by the hook is complete.
    EXPECT_EQ(scene->find("Doomed"), nullptr);
    step(200);
    EXPECT_EQ(fired(), "");
}

TEST_F(AnimationTest, EventArgumentsFitTheOperationsParameter) {
    // Each event tries one fit: an enum by name or by number, a whole number for a float
    // parameter, and two that must be refused, an unknown enum name and a number for a string.
    // "Nobody" is an operation no component has, and "Finish" follows "Fail" at the same time to
    // show that an exception does not stop the rest.
    Animator* a = animated("Anim", R"({"length": 1, "events": [
        {"time": 0.1, "function": "Action", "arg": "ImageFade"},
        {"time": 0.1, "function": "Action", "arg": 2},
        {"time": 0.1, "function": "Action", "arg": "NoSuchValue"},
        {"time": 0.1, "function": "Count", "arg": 3},
        {"time": 0.1, "function": "Level", "arg": 2},
        {"time": 0.1, "function": "Mark", "arg": 7},
        {"time": 0.2, "function": "Nobody"},
        {"time": 0.3, "function": "Fail"},
        {"time": 0.3, "function": "Finish"}]})");
    // A second receiver on the same object: every component with the operation gets it.
    auto* other = a->gameObject().addComponent<Receiver>();
    other->trace = &trace;
    // The first receiver has no tag, so its entries stand bare. The trace shows that an event
    // visits both receivers before the next event begins.
    other->tag = "other";
    LogCapture log(engine.log());
    a->play("S");
    step(500);
    EXPECT_EQ(fired(), "Action 1 other:Action 1 Action 2 other:Action 2 Count 3 other:Count 3 "
                       "Level 2.000000 other:Level 2.000000 Finish other:Finish");
    // One warning although two receivers were offered the value, while the exception of Fail is
    // logged for both of them.
    EXPECT_EQ(log.count("\"NoSuchValue\" does not fit the parameter of Receiver.Action"), 1);
    EXPECT_EQ(log.count("7 does not fit the parameter of Receiver.Mark"), 1);
    EXPECT_EQ(log.count("Nobody of clip 'Anim'"), 1);
    EXPECT_EQ(log.count("handler broke"), 2);
    // A second run of the same state: the event without a receiver comes up again but adds no
    // second warning.
    a->play("S");
    step(500);
    EXPECT_EQ(log.count("Nobody of clip 'Anim'"), 1) << "a receiver-less event warns once";
}

TEST_F(AnimationTest, ClipFileParsesTracksEventsAndArguments) {
    // The events are deliberately out of order, with two pairs of equal times, so both the sorting
    // and the order within a pair can be seen below.
    ClipPtr c = clip(R"({"length": 0.5, "loop": false,
        "tracks": [{"path": "", "property": "alpha", "keys": [[0, 0], [0.5, 1]]},
                   {"path": "Panel", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [5, 0, 0]]]},
                   {"property": "sprite", "keys": [[0, {"name": "A"}], [0.5, {"name": "B"}]]},
                   {"property": "active", "keys": [[0, true], [0.5, false]]}],
        "events": [{"time": 0.5, "function": "Finish"},
                   {"time": 0.5, "function": "Action", "arg": "ImageFade"},
                   {"time": 0.25, "function": "Count", "arg": 3},
                   {"time": 0.25, "function": "Level", "arg": 0.5}]})",
                     "FadeIn");
    EXPECT_EQ(c->name, "FadeIn");
    EXPECT_FLOAT_EQ(c->length, 0.5f);
    ASSERT_EQ(c->tracks.size(), 4u);
    EXPECT_EQ(c->tracks[1].path, "Panel");
    EXPECT_EQ(c->tracks[1].property, AnimProperty::Position);
    EXPECT_FLOAT_EQ(c->tracks[1].values[1].x, 5.0f);
    EXPECT_EQ(c->tracks[2].sprites[1]->name(), "B");
    ASSERT_EQ(c->events.size(), 4u);
    // Sorted by time; equal times keep the file's order.
    EXPECT_EQ(c->events[0].arg, CallArg(3));
    // The number keeps its kind: 3 is held as a whole number and 0.5 as a float. An event without
    // "arg" holds an empty CallArg, as "Finish" shows.
    EXPECT_EQ(c->events[1].arg, CallArg(0.5f));
    EXPECT_EQ(c->events[2].function, "Finish");
    EXPECT_EQ(c->events[2].arg, CallArg());
    EXPECT_EQ(c->events[3].arg, CallArg(std::string("ImageFade")));

    // The last key is at 0.75 and the last event at 0.5, so the later one, 0.75, becomes the
    // length.
    EXPECT_FLOAT_EQ(clip(R"({"tracks": [{"property": "alpha", "keys": [[0, 0], [0.75, 1]]}],
                            "events": [{"time": 0.5, "function": "Finish"}]})")->length, 0.75f)
        << "without a length the clip ends at its last key or event";
    // An empty object is accepted with length 0 because it does not loop; the error table below
    // shows the looping form being refused.
    EXPECT_FLOAT_EQ(clip("{}")->length, 0.0f);
}

TEST_F(AnimationTest, ClipFileErrorsSayWhatIsWrongWhere) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The messages are fragments looked for within the full text; the longer ones also pin down
    // the place, such as tracks[0] (alpha) and keys[1]. Every JSON text here is well formed, so
    // the refusal comes from the clip's rules and not from the JSON parser.
    const Case cases[] = {
        {R"([])", "clip 'c': a clip must be an object"},
        {R"({"loop": true})", "clip 'c': a looping clip needs a length above 0"},
        {R"({"length": -1})", "negative length -1"},
        {R"({"length": 1, "lenght": 2})", "unknown key \"lenght\""},
        {R"({"length": 0, "loop": true})", "a looping clip needs a length above 0"},
        {R"({"length": 1, "loop": 1})", "\"loop\" must be true or false"},
        {R"({"length": 1, "tracks": [{"property": "colour", "keys": [[0, 1]]}]})",
         "clip 'c': tracks[0]: unknown property \"colour\""},
        {R"({"length": 1, "tracks": [{"keys": [[0, 1]]}]})", "tracks[0]: missing \"property\""},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": []}]})", "\"keys\" must be a non-empty array"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]})",
         "tracks[0] (alpha): keys[1]: time 0.2 comes before the previous key's time 0.5"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [[-0.1, 1]]}]})", "keys[0]: negative time -0.1"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [[1.5, 1]]}]})",
         "keys[0]: time 1.5 is after the clip's length 1"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [[0, "x"]]}]})", "value must be a number"},
        {R"({"length": 1, "tracks": [{"property": "alpha", "keys": [[0]]}]})", "a key must be [time, value]"},
        {R"({"length": 1, "tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]})",
         "tracks[0] (position): keys[0]: expected [x, y, z]"},
        {R"({"length": 1, "tracks": [{"property": "color", "keys": [[0, "red"]]}]})",
         "tracks[0] (color): keys[0]: expected [r, g, b(, a)]"},
        {R"({"length": 1, "tracks": [{"property": "active", "keys": [[0, 1]]}]})", "value must be true or false"},
        {R"({"length": 1, "tracks": [{"property": "sprite", "keys": [[0, 5]]}]})",
         "tracks[0] (sprite): keys[0]: a sprite is null, an address"},
        {R"({"length": 1, "tracks": [{"path": 3, "property": "alpha", "keys": [[0, 1]]}]})", "\"path\" must be a string"},
        {R"({"length": 0.5, "events": [{"time": 0.6, "function": "Finish"}]})",
         "clip 'c': events[0] (Finish): time 0.6 is after the clip's length 0.5"},
        {R"({"length": 1, "events": [{"time": -1, "function": "Finish"}]})", "events[0] (Finish): negative time -1"},
        {R"({"length": 1, "events": [{"function": "Finish"}]})", "events[0]: missing \"time\""},
        {R"({"length": 1, "events": [{"time": 0, "function": ""}]})", "\"function\" must be a non-empty string"},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": [1]}]})", "\"arg\" must be a number"},
        {R"({"length": 1, "events": [{"time": 0, "function": "F", "when": 1}]})", "events[0]: unknown key \"when\""},
    };
    TestLoadContext ctx(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            parseAnimationClip(Json::parse(c.json), "c", ctx);
            // Reached when no exception was thrown, so a faulty clip that is accepted fails the
            // test instead of passing unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A clip handed over already parsed, its argument nested far deeper than any scene
    // file may be: the message names the value instead of printing it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Json clip = Json::parse(R"({"length": 1, "events": [{"time": 0, "function": "F", "arg": )" + deep + "}]}");
    try {
        parseAnimationClip(clip, "c", ctx);
        ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("\"arg\" must be a number, a string, true/false or null, not an array"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(AnimationTest, SceneFileAnimatorTakesNamedAndInlineClips) {
    // A state takes either form: "FadeIn" gives a name to look up in the "clips" section,
    // "FadeOut" holds its clip in place.
    Json doc = Json::parse(R"({
      "objects": [{"name": "Panel", "components": [
        {"type": "Animator", "fields": {
          "states": {"FadeIn": "PanelFade",
                     "FadeOut": {"length": 1, "tracks": [{"property": "alpha", "keys": [[0, 1], [1, 0]]}]}},
          "defaultState": "FadeIn"}},
        {"type": "Graphic"},
        {"type": "Receiver"}]}],
      "clips": {"PanelFade": {"length": 0.5, "tracks": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]}],
                              "events": [{"time": 0.5, "function": "Finish"}]}}})");
    // SetUp registers Receiver but not Graphic, which this scene file names as a component type.
    engine.types().add<Graphic>("Graphic");
    std::string error;
    auto loaded = loadSceneJson(engine, doc, "inline", error);
    ASSERT_TRUE(loaded) << error;
    // The engine takes over the loaded scene. From here the test asks engine.scene() and leaves
    // the fixture's own pointer alone.
    engine.setScene(std::move(loaded));
    GameObject* panel = engine.scene()->find("Panel");
    auto* a = panel->getComponent<Animator>();
    // The receiver came from the file and has no trace yet. It is set before the step, or the
    // "Finish" at 0.5 would go unrecorded.
    panel->getComponent<Receiver>()->trace = &trace;
    EXPECT_EQ(a->currentState(), "FadeIn") << "the default state";
    // A clip from the section keeps its key there as its name, not the name of the state that uses
    // it. An inline clip goes by the state's name, as the message about clip 'FadeIn' below shows.
    EXPECT_EQ(a->currentClip()->name, "PanelFade");
    step(600);
    EXPECT_EQ(fired(), "Finish");
    EXPECT_FLOAT_EQ(panel->getComponent<Graphic>()->color().a, 1.0f);

    // Buttons start states through the bindable "play".
    ActionList click;
    ASSERT_TRUE(click.add(*a, "play", std::string("FadeOut")));
    click.invoke();
    // A quarter of the way from 1 to 0 leaves alpha at 0.75.
    step(250);
    EXPECT_EQ(a->currentState(), "FadeOut");
    EXPECT_FLOAT_EQ(panel->getComponent<Graphic>()->color().a, 0.75f);

    struct Bad {
        const char* states;
        const char* message;
    };
    // The fourth entry is a sound reference to a clip that is itself broken, so the message names
    // the clip "Broken" and not the state.
    const Bad bad[] = {
        {R"({"FadeIn": "Missing"})", "state 'FadeIn': no clip named 'Missing'"},
        {R"({"FadeIn": 3})", "state 'FadeIn': expected a clip object or a clip name"},
        {R"({"FadeIn": {"length": "long"}})", "clip 'FadeIn': \"length\" must be a number"},
        {R"({"FadeIn": "Broken"})", "clip 'Broken': tracks[0]: unknown property \"alfa\""},
        {R"([])", "\"states\" must be an object"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.states);
        Json broken = Json::parse(R"({"objects": [{"name": "Panel", "components": [{"type": "Animator"}]}],
            "clips": {"Broken": {"length": 1, "tracks": [{"property": "alfa", "keys": [[0, 1]]}]}}})");
        // The component has no "fields" yet; operator[] creates the missing object on the way to
        // "states".
        broken["objects"][0]["components"][0]["fields"]["states"] = Json::parse(b.states);
        // Emptied so that the message of the previous case cannot satisfy the check of this one.
        error.clear();
        EXPECT_FALSE(loadSceneJson(engine, broken, "inline", error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}

TEST_F(AnimationTest, SceneFilesWhoseClipsCannotBeReadAreRefusedNamingTheFile) {
    // Balanced brackets, so the text is valid JSON and its depth is the one thing that can be
    // refused: nested(2) gives "[[]]".
    auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    // An animator playing the clip "C" of the file's "clips" section.
    auto withClip = [](const std::string& clip) {
        return R"({"objects": [{"name": "Panel", "components": [{"type": "Animator", "fields": {"states": {"S": "C"}}}]}],
                  "clips": {"C": )" + clip + "}}";
    };
    struct Case {
        std::string label;
        std::string text;
        std::string message;
    };
    // The deep arrays sit in different places, in the section, within a clip's keys and in a
    // state, since the limit has to hold for the whole file. 1e400 is beyond the largest double,
    // about 1.8e308, so it fails as a number and not for its depth.
    const std::vector<Case> cases = {
        {"10000 nested arrays in the clips section", withClip(nested(10000)), "nested deeper than 128"},
        {"100000 nested arrays as a key", withClip(R"({"tracks": [{"property": "alpha", "keys": )" + nested(100000) + "}]}"),
         "nested deeper than 128"},
        {"100000 nested arrays in an inline clip",
         R"({"objects": [{"name": "Panel", "components": [{"type": "Animator", "fields": {"states": {"S": )" +
             nested(100000) + "}}}]}]}",
         "nested deeper than 128"},
        {"a key time beyond a double", withClip(R"({"tracks": [{"property": "alpha", "keys": [[1e400, 0]]}]})"),
         "malformed JSON: number overflow parsing '1e400'"},
    };
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                       ("animation_test_" + std::to_string(::getpid()) + ".scene.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file before loadSceneFile reads it. Truncating removes the longer text of an
        // earlier case.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(loadSceneFile(engine, file, error));
        // rfind with position 0 can match nowhere but at the start, so this asks whether the
        // message begins with the file's path.
        EXPECT_EQ(error.rfind(file.generic_string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

TEST_F(AnimationTest, RelativePositionTrackMovesOnFromWhereTheObjectStands) {
    // The keys are offsets from where the object stands when the clip is played: 3 - 10 = -7 at
    // the end of the first run. Half of the second run adds -5 to that, which gives -12; y has no
    // track and keeps its 1.
    Animator* a = animated("Slide", R"({"length": 0.5, "tracks": [
        {"property": "position.x", "relative": true, "keys": [[0, 0], [0.5, -10]]}]})");
    a->transform().setLocalPosition({3, 1, 0});
    a->play("S");
    step(500);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, -7.0f);
    a->play("S");  // a second slide starts where the first one left it
    step(250);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, -12.0f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 1.0f);
    // Alpha does not take "relative", and the clip is refused while it is parsed, before anything
    // could be played.
    EXPECT_THROW(clip(R"({"length": 1, "tracks": [{"property": "alpha", "relative": true, "keys": [[0, 0]]}]})"),
                 ContentError);
}
