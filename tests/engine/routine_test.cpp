// Routines on the virtual clock: waits land to the millisecond, chained tasks return
// values, errors end only their routine, and a routine whose owner is destroyed
// mid-wait is never resumed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_platform.h"

using namespace engine;

namespace {

// Runs coroutines owned by a component through frames stepped by hand and reads the outcome from a
// trace of strings. The fixture makes an engine and one Owner; a test starts routines on it, moves
// the clock with advance or step, then compares the trace, whose order is the order in which the
// routines ran.
class Owner : public Component {
public:
    std::vector<std::string> trace;
    int* alive = nullptr;

    Task<int> child(int v) {
        co_await waitMs(10);
        co_return v * 2;
    }
    // The mark is taken by value so that the coroutine's frame holds its own copy; a reference to
    // the caller's temporary would dangle after the wait.
    Task<> waitThenMark(int ms, std::string mark) {
        co_await waitMs(ms);
        trace.push_back(mark);
    }
    Task<> chain() {
        int v = co_await child(21);
        trace.push_back("got " + std::to_string(v));
    }
    // The wait comes first so that the error is thrown when the scheduler resumes the routine, not
    // inside startRoutine.
    Task<> failing() {
        co_await waitMs(5);
        throw std::runtime_error("boom");
    }
    Task<> perFrame(int frames) {
        for (int i = 0; i < frames; ++i) {
            trace.push_back("frame " + std::to_string(i));
            co_await nextFrame();
        }
    }
};

struct RoutineTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{platform};
    Owner* owner = nullptr;
    void SetUp() override {
        Scene& scene = engine.newScene("s");
        owner = scene.createObject("o")->addComponent<Owner>();
    }
    // Advances the clock in 60 Hz frames, the last one shortened to land on the target.
    void advance(int ms) {
        // For 50 ms the steps are 16667, 16667 and 16666 microseconds. A full third step would end
        // at 50001, and a test for 49 against 50 ms needs the exact end.
        Micros target = engine.clock().now() + millis(ms);
        while (engine.clock().now() < target)
            engine.step(std::min<Micros>(16667, target - engine.clock().now()));
    }
};

}  // namespace

TEST_F(RoutineTest, WaitsResumeExactlyWhenDue) {
    struct Case {
        int delay, advanceBy;
        bool resumed;
    };
    // Each delay is tried one millisecond short and exactly on time, so both an early resume and
    // one put off to a later frame fail.
    for (Case c : {Case{50, 49, false}, Case{50, 50, true}, Case{300, 299, false}, Case{300, 300, true},
                   Case{2000, 1999, false}, Case{2000, 2000, true}}) {
        // A new scene and owner give each case an empty trace. The clock runs on, which does no
        // harm because advance counts from the present time.
        SetUp();
        owner->startRoutine(owner->waitThenMark(c.delay, "done"));
        advance(c.advanceBy);
        EXPECT_EQ(!owner->trace.empty(), c.resumed) << "delay " << c.delay << " advance " << c.advanceBy;
    }
}

TEST_F(RoutineTest, StartRunsSynchronouslyUntilTheFirstWait) {
    // The owner is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures stay in the lambda object, which a routine could outlive.
    auto routine = [](Owner* o) -> Task<> {
        o->trace.push_back("before");
        co_await waitMs(100);
        o->trace.push_back("after");
    };
    owner->startRoutine(routine(owner));
    EXPECT_EQ(owner->trace, std::vector<std::string>{"before"});
}

TEST_F(RoutineTest, ConcurrentWaitsResumeInDueOrderThenStartOrder) {
    // The longest wait is started first, so start order alone would give a different trace.
    owner->startRoutine(owner->waitThenMark(600, "600"));
    owner->startRoutine(owner->waitThenMark(300, "300a"));
    owner->startRoutine(owner->waitThenMark(300, "300b"));
    advance(1000);
    EXPECT_EQ(owner->trace, (std::vector<std::string>{"300a", "300b", "600"}));
}

TEST_F(RoutineTest, AwaitedTaskReturnsItsValue) {
    owner->startRoutine(owner->chain());
    advance(9);
    EXPECT_TRUE(owner->trace.empty());
    advance(1);
    EXPECT_EQ(owner->trace, std::vector<std::string>{"got 42"});
    EXPECT_EQ(engine.scheduler().activeRoutineCount(), 0u);
}

TEST_F(RoutineTest, ErrorEndsOnlyItsRoutineAndIsLogged) {
    LogCapture capture(engine.log());
    auto failed = owner->startRoutine(owner->failing(), "failing");
    owner->startRoutine(owner->waitThenMark(20, "other"));
    advance(30);
    EXPECT_TRUE(failed.done());
    EXPECT_EQ(owner->trace, std::vector<std::string>{"other"});
    EXPECT_TRUE(capture.contains("boom"));
}

TEST_F(RoutineTest, RoutineOfDestroyedOwnerIsNeverResumed) {
    owner->startRoutine(owner->chain());
    auto handle = owner->startRoutine(owner->waitThenMark(500, "late"));
    // After 5 ms one routine is suspended inside child's 10 ms wait and the other in its own wait,
    // so the destruction cuts off a nested and a direct wait.
    advance(5);
    engine.scene()->destroy(&owner->gameObject());
    advance(1000);  // owner freed at the end of the first frame; nothing may touch it
    // The trace went with the owner, so the check rests on the handle and the scheduler's count.
    EXPECT_TRUE(handle.cancelled());
    EXPECT_EQ(engine.scheduler().activeRoutineCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
    auto inner = owner->startRoutine(owner->waitThenMark(500, "inner"));
    auto outer = [](Owner* o, RoutineHandle h) -> Task<> {
        co_await h;
        o->trace.push_back("outer");
    };
    owner->startRoutine(outer(owner, inner));
    advance(499);
    EXPECT_TRUE(owner->trace.empty());
    advance(1);
    EXPECT_EQ(owner->trace, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    owner->startRoutine(owner->perFrame(3));
    // The first mark is made by the start itself, before any step.
    EXPECT_EQ(owner->trace.size(), 1u);
    engine.step(16667);
    EXPECT_EQ(owner->trace.size(), 2u);
    engine.step(16667);
    EXPECT_EQ(owner->trace.size(), 3u);
}

TEST_F(RoutineTest, AsyncOperationResumesAllWaiters) {
    AsyncOperation<int> op;
    auto waiter = [](Owner* o, AsyncOperation<int> pending, std::string name) -> Task<> {
        int v = co_await pending;
        o->trace.push_back(name + std::to_string(v));
    };
    owner->startRoutine(waiter(owner, op, "a"));
    owner->startRoutine(waiter(owner, op, "b"));
    // The callback and both waiters hold copies of op, so completing one copy must reach those
    // waiting on the others.
    engine.scheduler().callAfter(millis(100), [op] { op.complete(7); });
    advance(100);
    EXPECT_EQ(owner->trace, (std::vector<std::string>{"a7", "b7"}));
}
