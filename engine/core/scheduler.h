// Runs routines and timed callbacks on the engine clock, all on the main thread.
//
// Two guards keep a routine from resuming into a destroyed object: the owner cancels
// its routines when it is destroyed (cancelOwnedBy), and every resume first checks
// that the routine is still resumable, its owner alive. Timers added while a pass is
// running wait for the next pass, so a pass always ends.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/task.h"

namespace engine {

class Log;

class Scheduler {
public:
    Scheduler(Clock& clock, Log& log) : clock_(clock), log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts `task` now: it runs until its first wait before this returns.
    RoutineHandle start(Task<> task, std::shared_ptr<LifeToken> owner, std::string label = {});
    // Stops every routine owned by `owner`; their frames are freed, never resumed.
    void cancelOwnedBy(const LifeToken* owner);
    void cancel(const RoutineHandle& routine);
    void cancelAll();

    // Runs `fn` once the clock reaches now + delay (at the earliest in the next pass).
    // With an owner, the call is dropped if the owner is gone by then.
    void callAfter(Micros delay, std::function<void()> fn, std::shared_ptr<LifeToken> owner = {});

    // Frame passes (see Engine::step for their place in the frame).
    void runDue();
    void runFrameWaiters();

    // Resumes a suspended frame of `routine` unless the routine is no longer resumable.
    void resume(const std::shared_ptr<RoutineState>& routine, std::coroutine_handle<> h);

    // For awaitables.
    void resumeAt(Micros due, std::shared_ptr<RoutineState> routine, std::coroutine_handle<> h);
    void resumeNextFrame(std::shared_ptr<RoutineState> routine, std::coroutine_handle<> h);
    void addRoutineWaiter(const std::shared_ptr<RoutineState>& target, std::shared_ptr<RoutineState> routine,
                          std::coroutine_handle<> h);

    Micros now() const { return clock_.now(); }
    std::size_t activeRoutineCount() const { return routines_.size(); }
    std::size_t pendingTimerCount() const { return timers_.size(); }

private:
    struct Timer {
        Micros due;
        std::uint64_t seq;
        std::shared_ptr<RoutineState> routine;
        std::coroutine_handle<> handle;
        std::function<void()> fn;
        std::shared_ptr<LifeToken> owner;
    };
    struct Later {
        bool operator()(const Timer& a, const Timer& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    struct Waiter {
        std::shared_ptr<RoutineState> routine;
        std::coroutine_handle<> handle;
    };

    void finish(const std::shared_ptr<RoutineState>& routine);
    void destroyFrames(RoutineState& routine);
    void wakeWaitersOf(const RoutineState* target);

    Clock& clock_;
    Log& log_;
    std::uint64_t nextSeq_ = 1;
    std::uint64_t nextRoutineId_ = 1;
    std::priority_queue<Timer, std::vector<Timer>, Later> timers_;
    std::vector<Waiter> frameWaiters_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::pair<const RoutineState*, Waiter>> routineWaiters_;
};

template <class P>
void RoutineHandle::await_suspend(std::coroutine_handle<P> h) {
    detail::PromiseBase& p = detail::routinePromise(h);
    p.scheduler->addRoutineWaiter(state_, p.routine, h);
}

template <class P>
void WaitMicros::await_suspend(std::coroutine_handle<P> h) {
    detail::PromiseBase& p = detail::routinePromise(h);
    p.scheduler->resumeAt(p.scheduler->now() + duration, p.routine, h);
}

template <class P>
void NextFrame::await_suspend(std::coroutine_handle<P> h) {
    detail::PromiseBase& p = detail::routinePromise(h);
    p.scheduler->resumeNextFrame(p.routine, h);
}

// The result of an operation that completes later (an asset load, an advertisement
// event). Any number of routines may await it; they resume when it completes.
template <class T>
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<State>()) {}
    // An operation that is already complete.
    static AsyncOperation completed(T value) {
        AsyncOperation op;
        op.state_->done = true;
        op.state_->value = std::move(value);
        return op;
    }

    bool done() const { return state_->done; }
    const T& result() const { return state_->value; }

    // Completes the operation and resumes its waiters, in the order they came.
    void complete(T value) const {
        if (state_->done) return;
        state_->done = true;
        state_->value = std::move(value);
        auto waiters = std::move(state_->waiters);
        state_->waiters.clear();
        for (auto& w : waiters) w.scheduler->resume(w.routine, w.handle);
    }

    bool await_ready() const noexcept { return state_->done; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::PromiseBase& p = detail::routinePromise(h);
        state_->waiters.push_back({p.scheduler, p.routine, h});
    }
    T await_resume() const { return state_->value; }

private:
    struct Waiter {
        Scheduler* scheduler;
        std::shared_ptr<RoutineState> routine;
        std::coroutine_handle<> handle;
    };
    struct State {
        bool done = false;
        T value{};
        std::vector<Waiter> waiters;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
