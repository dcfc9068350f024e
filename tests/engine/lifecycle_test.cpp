// Component lifecycle: creation on first activation (late activation), enable and
// disable hooks, start before the first update, tree order, deferred destruction.
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/headless_platform.h"

using namespace engine;

namespace {

// Drives an Engine on a HeadlessPlatform in 16 ms steps and compares what the component hooks did
// with an exact list. A Probe appends the hook's name and its own tag to the shared events vector,
// so the vector tells which hook ran, for whom and in what order. The fixture empties the vector
// before a test starts, and many tests empty it again midway to look at the later part alone.
// Other tests leave the log aside and check lookup by name, tag and path, world positions under
// changing parents, and the text of a missing reference.
std::vector<std::string> events;

class Probe : public Component {
public:
    explicit Probe(std::string tag = {}) : tag_(std::move(tag)) {}
    std::string tag_;
    // Runs inside onCreate, after the create event is logged, so a test can change the object
    // while its activation is still under way. Left empty, it is skipped.
    std::function<void()> onCreateHook;

protected:
    void onCreate() override {
        events.push_back("create " + tag_);
        if (onCreateHook) onCreateHook();
    }
    void onEnable() override { events.push_back("enable " + tag_); }
    void onStart() override { events.push_back("start " + tag_); }
    void onUpdate() override { events.push_back("update " + tag_); }
    void onDisable() override { events.push_back("disable " + tag_); }
    void onDestroy() override { events.push_back("destroy " + tag_); }
};

struct LifecycleTest : ::testing::Test {
    // Declared before engine because members are built in this order and the engine is constructed
    // from the platform; on destruction the engine goes first.
    HeadlessPlatform platform;
    Engine engine{platform};
    // The vector outlives the fixture, which gtest builds anew for each test, so entries from an
    // earlier test would otherwise show up in the next one.
    void SetUp() override { events.clear(); }
    void frame() { engine.step(millis(16)); }
};

}  // namespace

TEST_F(LifecycleTest, BuildsFirstThenCreatesInTreeOrderOnStart) {
    auto scene = std::make_unique<Scene>(engine, "s");
    GameObject* a = scene->createObject("A");
    GameObject* b = scene->createObject("B", a);
    GameObject* c = scene->createObject("C");
    a->addComponent<Probe>("a");
    b->addComponent<Probe>("b");
    c->addComponent<Probe>("c");
    EXPECT_TRUE(events.empty()) << "nothing is created before the scene starts";
    // Handing the scene over creates and enables at once, with no frame between. The walk goes
    // depth first: b, below A, comes before c, and each component is enabled before the next one
    // is created.
    engine.setScene(std::move(scene));
    EXPECT_EQ(events, (std::vector<std::string>{"create a", "enable a", "create b", "enable b", "create c", "enable c"}));
    events.clear();
    frame();
    // Starts and updates are two passes, not pairs: all three starts come before the first update.
    EXPECT_EQ(events, (std::vector<std::string>{"start a", "start b", "start c", "update a", "update b", "update c"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesItsComponentsOnlyWhenFirstActivated) {
    Scene& scene = engine.newScene("s");
    GameObject* game = scene.createObject("game");
    // Switched off before room exists, so room is active itself but inactive through its parent.
    // That alone has to hold back the creation of its Probe, even across a frame.
    game->setActive(false);
    GameObject* room = scene.createObject("room", game);
    room->addComponent<Probe>("room");
    frame();
    EXPECT_TRUE(events.empty());
    game->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"create room", "enable room"}));
    events.clear();
    game->setActive(false);
    game->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"disable room", "enable room"})) << "created only once";
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledNorUpdated) {
    Scene& scene = engine.newScene("s");
    GameObject* o = scene.createObject("o");
    // Kept inactive until the flag is set: on an active object in a running scene, addComponent
    // would create and enable the Probe before setEnabled(false) could be called.
    o->setActive(false);
    auto* p = o->addComponent<Probe>("p");
    p->setEnabled(false);
    o->setActive(true);
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"create p"}));
    events.clear();
    p->setEnabled(true);
    frame();
    // The start held back earlier follows the first enable, and create is not repeated.
    EXPECT_EQ(events, (std::vector<std::string>{"enable p", "start p", "update p"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAfterParent) {
    Scene& scene = engine.newScene("s");
    GameObject* a = scene.createObject("A");
    a->addComponent<Probe>("a");
    GameObject* b = scene.createObject("B", a);
    b->addComponent<Probe>("b");
    GameObject* hidden = scene.createObject("H", a);
    // H is off before it gets its Probe, so h has not been enabled and must not receive a disable
    // when the parent goes.
    hidden->setActive(false);
    hidden->addComponent<Probe>("h");
    events.clear();
    a->setActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"disable a", "disable b"}));
    EXPECT_FALSE(b->activeInHierarchy());
    // Deactivating a parent leaves the child's own flag as it was; just the answer for the
    // hierarchy changes.
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    Scene& scene = engine.newScene("s");
    GameObject* a = scene.createObject("A");
    a->addComponent<Probe>("a");
    // The Ref does not keep the object alive. It reads as false once the object is destroyed,
    // which the end of the test relies on.
    Ref<GameObject> ref(a);
    // Gets the start out of the way, so that the list below holds nothing but the last frame.
    frame();
    events.clear();
    scene.destroy(a);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    frame();
    // An object marked for destruction still gets its update in that frame; disable and destroy
    // follow it.
    EXPECT_EQ(events, (std::vector<std::string>{"update a", "disable a", "destroy a"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene.find("A"), nullptr);
}

TEST_F(LifecycleTest, HookThatDeactivatesItsObjectStopsTheActivation) {
    Scene& scene = engine.newScene("s");
    GameObject* a = scene.createObject("A");
    // Inactive during the setup, so that onCreateHook is in place before first's onCreate runs.
    a->setActive(false);
    auto* first = a->addComponent<Probe>("first");
    a->addComponent<Probe>("second");
    scene.createObject("child", a)->addComponent<Probe>("child");
    first->onCreateHook = [a] { a->setActive(false); };
    a->setActive(true);
    // The hook switches A off from within A's own activation. After it returns, first is not
    // enabled, second is not created and the child is not reached; with no enable given, no
    // disable is due either.
    EXPECT_EQ(events, (std::vector<std::string>{"create first"}));
}

TEST_F(LifecycleTest, FindsActiveObjectsByTagAndNameAndAnyByPath) {
    Scene& scene = engine.newScene("s");
    GameObject* root = scene.createObject("Root");
    GameObject* hiddenGm = scene.createObject("GM", root);
    hiddenGm->setTag("GameManager");
    // Carries the same tag as gm and was created before it, so a search by tag that ignored
    // activity could return this one.
    hiddenGm->setActive(false);
    GameObject* gm = scene.createObject("GM2", root);
    gm->setTag("GameManager");
    EXPECT_EQ(scene.findActiveWithTag("GameManager"), gm);
    EXPECT_EQ(scene.findActiveByName("GM"), nullptr);
    // A path also reaches inactive objects, with or without a leading slash. A path whose last
    // part does not match gives null, not the parent found so far.
    EXPECT_EQ(scene.find("Root/GM"), hiddenGm);
    EXPECT_EQ(scene.find("/Root/GM2"), gm);
    EXPECT_EQ(scene.find("Root/Nope"), nullptr);
    EXPECT_EQ(gm->path(), "Root/GM2");
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPosition) {
    Scene& scene = engine.newScene("s");
    GameObject* moving = scene.createObject("Moving");
    moving->transform().setLocalPosition({5, 1, 0});
    moving->transform().setLocalScale({2, 2, 1});
    GameObject* resting = scene.createObject("Resting");
    GameObject* room = scene.createObject("Room", resting);
    room->transform().setLocalPosition({1, 2, 3});
    // Without a second argument setParent keeps the world position and works out a new local one.
    room->transform().setParent(&moving->transform());
    EXPECT_EQ(room->parent(), moving);
    Vec3 p = room->transform().position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
    // Moving sits at x 5 with scale 2, so the local x is (1 - 5) / 2 = -2.
    EXPECT_FLOAT_EQ(room->transform().localPosition().x, -2.0f);
    moving->transform().setLocalPosition({0, 1, 0});
    // The local position now stays fixed while the new parent moves: 0 + 2 * -2 = -4.
    EXPECT_FLOAT_EQ(room->transform().position().x, -4.0f);
}

// World matrices are kept between reads: each read after a change anywhere above must
// see the change, also below a transform whose own matrix was read in between.
TEST_F(LifecycleTest, CachedWorldPositionsFollowEveryMoveAbove) {
    Scene& scene = engine.newScene("s");
    GameObject* a = scene.createObject("A");
    GameObject* b = scene.createObject("B", a);
    GameObject* c = scene.createObject("C", b);
    GameObject* other = scene.createObject("Other");
    other->transform().setLocalPosition({100, 0, 0});
    c->transform().setLocalPosition({1, 0, 0});
    EXPECT_FLOAT_EQ(c->transform().position().x, 1.0f);

    struct Step {
        const char* what;
        std::function<void()> change;
        float cx;
    };
    // The steps build on each other, so their order matters. C has local x 1 under B: 10 + 1 = 11;
    // B scaled by 2 gives 10 + 2 = 12; A at 20 gives 22; the half turn flips the offset, 20 - 2 =
    // 18; under Other, with B's local values kept, 100 - 2 = 98.
    const Step steps[] = {
        {"grandparent moves", [&] { a->transform().setLocalPosition({10, 0, 0}); }, 11.0f},
        {"parent scales", [&] { b->transform().setLocalScale({2, 2, 1}); }, 12.0f},
        {"the parent read, then the grandparent moves",
         [&] {
             (void)b->transform().position();
             a->transform().setLocalPosition({20, 0, 0});
         },
         22.0f},
        {"the parent rotates a half turn",
         [&] { b->transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), Vec3(0, 0, 1))); }, 18.0f},
        {"the parent moves under another root",
         [&] { b->transform().setParent(&other->transform(), false); }, 98.0f},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_NEAR(c->transform().position().x, s.cx, 1e-4f) << s.what;
        // glm indexes a matrix by column, and column 3 holds the translation, so it must agree
        // with position().
        EXPECT_NEAR(c->transform().localToWorld()[3].x, s.cx, 1e-4f) << s.what;
    }
}

// Only components whose type has onUpdate are visited each frame; a type without it
// drops out after its first frame, and one added or enabled later is still updated.
TEST_F(LifecycleTest, UpdatesReachEveryComponentThatHasThem) {
    class Silent : public Component {};
    Scene& scene = engine.newScene("s");
    GameObject* o = scene.createObject("O");
    o->addComponent<Silent>();
    o->addComponent<Probe>("first");
    Probe* off = o->addComponent<Probe>("off");
    off->setEnabled(false);
    // Two frames, so that the first Silent has dropped out of the visits before more components
    // are added.
    frame();
    frame();
    events.clear();
    o->addComponent<Silent>();
    o->addComponent<Probe>("late");
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"create late", "enable late", "start late", "update first", "update late"}));
    events.clear();
    off->setEnabled(true);
    frame();
    // Updates follow the order in which the components were added, so off comes between first and
    // late although it was enabled last.
    EXPECT_EQ(events, (std::vector<std::string>{"enable off", "start off", "update first", "update off", "update late"}));
}

namespace lifecycle_test {
// Stands in a named namespace because the test compares the full type name, and the name of a type
// in an unnamed namespace is spelled differently by different compilers.
class Linked : public Component {
public:
    Ref<Transform> target;
};
}  // namespace lifecycle_test

// A missing link reads the same whether code checks first (reportMissing) or uses the
// empty reference (the hook's error line names the type the reference should hold).
TEST_F(LifecycleTest, MissingLinkNamesTheComponentTheFieldAndTheType) {
    Scene& scene = engine.newScene("links");
    GameObject* o = scene.createObject("Holder");
    auto* linked = o->addComponent<lifecycle_test::Linked>();
    LogCapture capture(engine.log());

    linked->reportMissing("target", "Transform", "nothing moves");
    try {
        linked->target->position();
        ADD_FAILURE() << "an empty reference was used without a throw";
    } catch (const MissingReference& e) {
        EXPECT_EQ(std::string(e.what()), "missing reference to engine::Transform");
        EXPECT_EQ(e.type(), "engine::Transform");
    }

    // One line, from reportMissing: the exception caught in the test adds none. ASSERT stops here
    // on another count, because the next checks index the first line.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.lines()[0].text, "Holder: missing reference lifecycle_test::Linked.target to Transform; nothing moves");
    EXPECT_EQ(MissingReference("GameManager", "fadePanel", "FadePanel").what(),
              std::string("missing reference GameManager.fadePanel to FadePanel"));
}
