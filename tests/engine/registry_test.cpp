// The type registry's stored fields and operations: a component whose Component base
// does not start the object (a member reached through the wrong offset would write
// into the bytes before it), fields inherited from a registered base, properties whose
// accessors carry state, and operations that start routines.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/action_list.h"
#include "engine/scene/clone.h"
#include "engine/scene/codecs.h"
#include "engine/scene/scene_builder.h"

using namespace engine;

namespace {

// Comes first in the layout of Dial, so that its Component base sits further in.
struct Padding {
    virtual ~Padding() = default;
    // Known values to hold against later: a write through an offset that is too small can land
    // here, and expectPaddingIntact would notice.
    double pad[3] = {1.0, 2.0, 3.0};
};

enum class Face { Plain, Dotted };

// Kept outside the dials because a destroyed dial can no longer be asked for its turns.
int spun = 0;  // turns added by every Spin routine that ran to its end

// Padding is the first base, so a Component pointer to a Dial has another address than the Dial
// itself, and a cast between them has to adjust it.
class Dial : public Padding, public Component {
public:
    int turns = 0;
    // Not registered under its own name; the registry reaches it through the "scaled" property.
    float level = 0.0f;
    std::string label;
    Face face = Face::Plain;
    std::vector<Ref<Dial>> links;
    Ref<GameObject> home;

    void Turn() { ++turns; }
    void TurnBy(int n) { turns += n; }
    void Rename(const std::string& s) { label = s; }
    void SetFace(Face f) { face = f; }
    // Both additions come after the wait, so a routine dropped while waiting leaves no trace in
    // either count.
    Task<> Spin(int n) {
        co_await waitMs(100);
        turns += n;
        spun += n;
    }
    // Throws after a wait, so the error arises while the engine is stepping and not inside the
    // call that started the routine.
    Task<> Jam() {
        co_await waitMs(50);
        throw std::runtime_error("stuck");
    }
};

class BigDial : public Dial {
public:
    int size = 0;
};

struct RegistryTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{platform};
    Dial* dial = nullptr;
    BigDial* big = nullptr;

    void SetUp() override {
        spun = 0;
        TypeRegistry& types = engine.types();
        types.addEnum<Face>("Face", {{"Plain", Face::Plain}, {"Dotted", Face::Dotted}});
        // Captured by value, so the accessors keep working after SetUp has returned.
        const float factor = 2.0f;  // held by the property's accessors
        types.add<Dial>("Dial")
            .field("turns", &Dial::turns)
            .field("label", &Dial::label)
            .field("face", &Dial::face)
            .field("links", &Dial::links)
            .field("home", &Dial::home)
            .property<float>(
                "scaled", [factor](const Dial& d) { return d.level / factor; },
                [factor](Dial& d, float v) { d.level = v * factor; })
            .method("Turn", &Dial::Turn)
            .method("TurnBy", &Dial::TurnBy)
            .method("Rename", &Dial::Rename)
            .method("SetFace", &Dial::SetFace)
            .method("Spin", &Dial::Spin)
            .method("Jam", &Dial::Jam);
        // Registers just its own field; the fields and operations of Dial come through
        // base<Dial>().
        types.add<BigDial>("BigDial").base<Dial>().field("size", &BigDial::size);

        SceneBuilder b(engine, "Dials");
        // Both components are added before any value is set, since their links name each other by
        // path.
        dial = &b.add<Dial>(b.object("Panel/Dial"));
        big = &b.add<BigDial>(b.object("Panel/Big"));
        // Enums are given by name and references by path, one of them to the dial itself. Setting
        // "scaled" to 1.5 stores 1.5 * 2 = 3 in level.
        b.set(*dial, {{"turns", 4},
                      {"label", "first"},
                      {"face", "Dotted"},
                      {"links", {"Panel/Big", "Panel/Dial"}},
                      {"home", "Panel"},
                      {"scaled", 1.5}});
        b.set(*big, {{"turns", 9}, {"size", 3}, {"links", {"Panel/Dial"}}});
        b.start();
    }
};

void expectPaddingIntact(const Dial& d) {
    EXPECT_EQ(d.pad[0], 1.0);
    EXPECT_EQ(d.pad[1], 2.0);
    EXPECT_EQ(d.pad[2], 3.0);
}

}  // namespace

TEST_F(RegistryTest, FieldsReachAComponentThatDoesNotStartItsObject) {
    // If the two addresses were equal, a wrong offset would go unnoticed and the rest of the test
    // would prove nothing.
    ASSERT_NE(static_cast<void*>(static_cast<Component*>(dial)), static_cast<void*>(dial))
        << "fixture: Component is not first";

    EXPECT_EQ(dial->turns, 4);
    EXPECT_EQ(dial->label, "first");
    EXPECT_EQ(dial->face, Face::Dotted);
    ASSERT_EQ(dial->links.size(), 2u);
    EXPECT_EQ(dial->links[0].get(), big) << "a BigDial is a Dial";
    EXPECT_EQ(dial->links[1].get(), dial);
    EXPECT_EQ(dial->home.get(), engine.scene()->find("Panel"));
    EXPECT_EQ(dial->level, 3.0f) << "through the property's own factor";
    expectPaddingIntact(*dial);

    EXPECT_EQ(big->turns, 9) << "field of the registered base";
    EXPECT_EQ(big->size, 3);
    ASSERT_EQ(big->links.size(), 1u);
    EXPECT_EQ(big->links[0].get(), dial);
    expectPaddingIntact(*big);

    GameObject* panel = engine.scene()->find("Panel");
    // Copies the whole panel. References to objects inside it must lead to their copies, so the
    // checks below compare with bigCopy, dialCopy and copy, not with the originals.
    GameObject* copy = instantiate(*panel, nullptr, Vec3(0), identityRotation());
    ASSERT_TRUE(copy);
    auto* dialCopy = copy->find("Dial")->getComponent<Dial>();
    auto* bigCopy = copy->find("Big")->getComponent<BigDial>();
    ASSERT_TRUE(dialCopy && bigCopy);
    EXPECT_EQ(dialCopy->turns, 4);
    EXPECT_EQ(dialCopy->label, "first");
    EXPECT_EQ(dialCopy->face, Face::Dotted);
    EXPECT_EQ(dialCopy->level, 3.0f) << "copied through the property: read, then written back";
    ASSERT_EQ(dialCopy->links.size(), 2u);
    EXPECT_EQ(dialCopy->links[0].get(), bigCopy);
    EXPECT_EQ(dialCopy->links[1].get(), dialCopy);
    EXPECT_EQ(dialCopy->home.get(), copy);
    EXPECT_EQ(bigCopy->turns, 9);
    EXPECT_EQ(bigCopy->size, 3);
    expectPaddingIntact(*dialCopy);
    expectPaddingIntact(*bigCopy);
}

TEST_F(RegistryTest, OperationsRunOnTheirComponentWithTheirArgument) {
    ActionList calls;
    ASSERT_TRUE(calls.add(*dial, "Turn"));
    ASSERT_TRUE(calls.add(*dial, "TurnBy", CallArg{10}));
    ASSERT_TRUE(calls.add(*dial, "Rename", CallArg{std::string("renamed")}));
    // An enum argument is passed as its number; 0 is Face::Plain.
    ASSERT_TRUE(calls.add(*dial, "SetFace", CallArg{0}));
    ASSERT_TRUE(calls.add(*big, "TurnBy", CallArg{100})) << "inherited operation";
    calls.invoke();

    // 4 from the fixture, 1 from Turn and 10 from TurnBy.
    EXPECT_EQ(dial->turns, 15);
    EXPECT_EQ(dial->label, "renamed");
    EXPECT_EQ(dial->face, Face::Plain);
    // 9 + 100, and the calls on dial have not touched it.
    EXPECT_EQ(big->turns, 109);
    expectPaddingIntact(*dial);

    const MethodInfo* setFace = engine.types().find<Dial>()->findMethod("SetFace");
    ASSERT_TRUE(setFace);
    // The parameter's type is recognised as an enum, under the name given to addEnum.
    EXPECT_EQ(setFace->arg, ArgKind::Enum);
    EXPECT_EQ(setFace->enumName, "Face");
}

TEST_F(RegistryTest, OperationsReturningATaskStartRoutinesOwnedByTheComponentAndNamedAfterTheOperation) {
    // Set up before the routines start, so that Jam's error is caught in it.
    LogCapture log(engine.log());
    ActionList calls;
    ASSERT_TRUE(calls.add(*dial, "Spin", CallArg{5}));
    ASSERT_TRUE(calls.add(*dial, "Jam"));
    ASSERT_TRUE(calls.add(*big, "Spin", CallArg{1}));
    calls.invoke();
    // invoke has returned with the routines still at their first wait.
    EXPECT_EQ(spun, 0) << "waiting";

    engine.scene()->destroy(&big->gameObject());
    engine.step(millis(16));  // gone at the end of this frame
    // 16 + 84 = 100 ms, just enough for Spin's wait and past the 50 ms of Jam.
    engine.step(millis(84));
    // 4 + 5 = 9; spun would be 6 if big's routine had also run to its end.
    EXPECT_EQ(dial->turns, 9);
    EXPECT_EQ(spun, 5) << "the destroyed dial's routine went with it";
    // The exception ends its own routine and is logged with the operation's name; it neither
    // leaves step nor keeps Spin from finishing.
    EXPECT_TRUE(log.contains("routine Jam ended by an error: stuck"));
}
