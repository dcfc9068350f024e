// Copying scene objects: children, components and their registered fields, flags and
// transforms; references into the copy redirected, others kept; every field in place
// before the copy's first creation hook.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"
#include "engine/scene/action_list.h"
#include "engine/scene/clone.h"
#include "engine/scene/codecs.h"
#include "engine/scene/scene_builder.h"

using namespace engine;

namespace {

// Only power is registered in SetUp. hits and creates are not, so on a copy they count what
// happened to that copy alone.
class Lamp : public Component {
public:
    int hits = 0;
    int power = 0;
    int creates = 0;
    void Hit() { ++hits; }

protected:
    void onCreate() override { ++creates; }
};

// Holds references of every kind and notes what it saw when it was created.
class Holder : public Component {
public:
    int value = 0;
    std::vector<int> list;
    Ref<GameObject> lampObject;
    Ref<Lamp> lamp;
    Ref<Lamp> outside;
    std::vector<Ref<GameObject>> objects;
    ActionList click;

    // SetUp stores 5 in value, so a -1 left here means the creation hook has not run. Both
    // snapshots are taken inside the hook, since a check made after instantiate returns could not
    // tell a field filled in time from one filled too late.
    int valueAtCreate = -1;
    Lamp* lampAtCreate = nullptr;

protected:
    void onCreate() override {
        valueAtCreate = value;
        lampAtCreate = lamp.get();
    }
};

class Stray : public Component {};  // not registered

struct CloneTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{platform};
    GameObject* room = nullptr;
    GameObject* lampObject = nullptr;
    GameObject* off = nullptr;
    GameObject* outsideObject = nullptr;
    Holder* holder = nullptr;
    Lamp* lamp = nullptr;
    Lamp* outside = nullptr;

    // The order matters: types are registered first because set finds fields and methods by name,
    // objects and components are built before the references that name them by path, and start
    // comes after the values are in place.
    void SetUp() override {
        engine.types().add<Lamp>("Lamp").field("power", &Lamp::power).method("Hit", &Lamp::Hit);
        engine.types()
            .add<Holder>("Holder")
            .field("value", &Holder::value)
            .field("list", &Holder::list)
            .field("lampObject", &Holder::lampObject)
            .field("lamp", &Holder::lamp)
            .field("outside", &Holder::outside)
            .field("objects", &Holder::objects)
            .field("click", &Holder::click);

        SceneBuilder b(engine, "Rooms");
        room = &b.object("Room");
        room->setTag("Room");
        room->setLayer(3);
        room->transform().setLocalScale(Vec3(2, 2, 1));
        lampObject = &b.object("Room/Lamp");
        lampObject->transform().setLocalPosition(Vec3(0.5f, 0.25f, 0));
        off = &b.object("Room/Off");
        off->setActive(false);
        outsideObject = &b.object("Outside");
        outsideObject->transform().setLocalPosition(Vec3(1, 1, 0));

        holder = &b.add<Holder>(*room);
        b.add<Stray>(*room);
        lamp = &b.add<Lamp>(*lampObject);
        b.add<Lamp>(*off);
        outside = &b.add<Lamp>(*outsideObject);
        // A second Lamp on the same object, turned off, shows that the enabled flag is copied per
        // component. It is added after the first, and the tests rely on that order: lamps[0] is
        // the enabled one with power 7, lamps[1] the disabled one.
        auto& disabled = b.add<Lamp>(*lampObject);
        disabled.setEnabled(false);
        // The references cover the cases a copy of Room has to tell apart: targets inside the
        // subtree, targets outside it, and null. The list of objects mixes all three, and click
        // has one call on each side.
        b.set(*holder, {{"value", 5},
                        {"list", {1, 2}},
                        {"lampObject", "Room/Lamp"},
                        {"lamp", "Room/Lamp"},
                        {"outside", "Outside"},
                        {"objects", {"Room/Off", "Outside", nullptr}},
                        {"click", {{{"target", "Room/Lamp"}, {"method", "Hit"}}, {{"target", "Outside"}, {"method", "Hit"}}}}});
        b.set(*lamp, {{"power", 7}});
        b.start();
    }
};

// Rotating by 90 degrees leaves rounding errors near zero, so the rotated and moved vectors are
// compared by distance. Values copied as they are, such as the scale, are compared exactly.
bool near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; }

}  // namespace

TEST_F(CloneTest, CopiesTheSubtreeAndRedirectsInnerReferences) {
    LogCapture log(engine.log());
    // The parent sits at (1, 1, 0), so a position wrongly taken as local would put the copy at
    // (11, 1, 0) instead of (10, 0, 0).
    GameObject* copy = instantiate(*room, outsideObject, Vec3(10, 0, 0), rotationZ(90));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Room(Clone)");
    EXPECT_EQ(copy->parent(), outsideObject);
    EXPECT_EQ(copy->tag(), "Room");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_TRUE(near(copy->transform().position(), Vec3(10, 0, 0))) << "world position, whatever the parent's";
    EXPECT_TRUE(near(copy->transform().rotation() * Vec3(1, 0, 0), Vec3(0, 1, 0)));
    EXPECT_EQ(copy->transform().localScale(), Vec3(2, 2, 1));

    GameObject* lampCopy = copy->find("Lamp");
    GameObject* offCopy = copy->find("Off");
    ASSERT_TRUE(lampCopy && offCopy);
    EXPECT_EQ(lampCopy->transform().localPosition(), Vec3(0.5f, 0.25f, 0));
    EXPECT_FALSE(offCopy->activeSelf());
    auto lamps = lampCopy->getComponents<Lamp>();
    ASSERT_EQ(lamps.size(), 2u);
    EXPECT_EQ(lamps[0]->power, 7);
    EXPECT_FALSE(lamps[1]->enabled()) << "enabled flags are copied";
    EXPECT_FALSE(offCopy->getComponent<Lamp>()->created()) << "inactive copy: nothing created";

    auto* h = copy->getComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->value, 5);
    EXPECT_EQ(h->list, (std::vector<int>{1, 2}));
    EXPECT_EQ(h->lampObject.get(), lampCopy);
    EXPECT_EQ(h->lamp.get(), lamps[0]);
    EXPECT_EQ(h->outside.get(), outside) << "a reference out of the subtree is kept";
    ASSERT_EQ(h->objects.size(), 3u);
    EXPECT_EQ(h->objects[0].get(), offCopy);
    EXPECT_EQ(h->objects[1].get(), outsideObject);
    EXPECT_FALSE(h->objects[2]);
    EXPECT_EQ(h->valueAtCreate, 5) << "fields are copied before the creation hook";
    EXPECT_EQ(h->lampAtCreate, lamps[0]);
    EXPECT_EQ(holder->lamp.get(), lamp) << "the original is untouched";

    // Room holds a Holder and a Stray. Asking for the base class counts every component on the
    // copy, and 1 means only the Holder came along.
    EXPECT_EQ(copy->getComponents<Component>().size(), 1u) << "the unregistered component is skipped";
    EXPECT_TRUE(log.contains("is not copied"));

    // Invoking the copied list shows where each call points now. The Room/Lamp call reaches the
    // copy's lamp and leaves the original at 0 hits, while the call on Outside still reaches the
    // shared object.
    h->click.invoke();
    EXPECT_EQ(lamps[0]->hits, 1);
    EXPECT_EQ(lamp->hits, 0);
    EXPECT_EQ(outside->hits, 1);
}

TEST_F(CloneTest, CopyPlacedInsideItsOriginalIsCopiedOnce) {
    std::size_t children = room->childCount();
    // The new parent, Room/Lamp, is itself part of the subtree being copied. A copy that met
    // itself while walking the children would nest again, so the copied Lamp must have no children
    // although the original Lamp now has one.
    GameObject* copy = instantiate(*room, lampObject, Vec3(0), identityRotation(), "Inner");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Inner");
    EXPECT_EQ(copy->parent(), lampObject);
    EXPECT_EQ(copy->childCount(), children);
    EXPECT_EQ(copy->find("Lamp")->childCount(), 0u);
}

TEST_F(CloneTest, InactiveOriginalOrParentCreatesNothingUntilActivated) {
    room->setActive(false);
    GameObject* copy = instantiate(*room, nullptr, Vec3(0), identityRotation());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->getComponent<Holder>()->created());

    room->setActive(true);
    ASSERT_FALSE(off->activeInHierarchy());
    // Here the copy's own active flag is on and only its parent holds it back, unlike the first
    // copy, which took the inactive flag from Room. Activating the parent must then run the hook
    // exactly once, with power already set.
    GameObject* underOff = instantiate(*lampObject, off, Vec3(0), identityRotation());
    ASSERT_TRUE(underOff);
    EXPECT_TRUE(underOff->activeSelf());
    Lamp* l = underOff->getComponent<Lamp>();
    EXPECT_EQ(l->creates, 0);
    off->setActive(true);
    EXPECT_EQ(l->creates, 1);
    EXPECT_EQ(l->power, 7);
}
