/*
 * Keeps started coroutines and timed calls, and resumes them from the frame passes, from each
 * other or on completion of what they await. Each wait parks a frame handle with its shared
 * RoutineState in the timers, the frame waiters or the routine waiters, and comes back through
 * resume, which checks that state before touching the handle. Ending and cancelling both go
 * through finish, which frees the frames, drops the routine from the list and wakes the routines
 * awaiting it.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Scheduler::~Scheduler() { cancelAll(); }

RoutineHandle Scheduler::start(Task<> task, std::shared_ptr<LifeToken> owner, std::string label) {
    if (!task.valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->id = nextRoutineId_++;
    state->label = std::move(label);
    state->owner = std::move(owner);
    auto handle = task.release();
    // Set before the first resume: awaitables throw without both fields, and awaited child tasks
    // copy them from here.
    handle.promise().scheduler = this;
    handle.promise().routine = state;
    state->root = handle;
    // Listed before it runs, so a task that ends without waiting is found and removed by finish;
    // the returned handle is then already done.
    routines_.push_back(state);
    resume(state, handle);
    return RoutineHandle(state);
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& routine, std::coroutine_handle<> h) {
    if (!routine || !h) return;
    if (!routine->resumable()) {
        // The owner died without cancelling (the second guard): free the frames now.
        if (!routine->finished && !routine->cancelled) {
            routine->cancelled = true;
            finish(routine);
        }
        return;
    }
    // While this count is above zero finish does nothing, so a routine that cancels itself keeps
    // its frame until control is back here.
    ++routine->running;
    h.resume();
    --routine->running;
    if (routine->running == 0 && (routine->finished || routine->cancelled)) finish(routine);
}

void Scheduler::finish(const std::shared_ptr<RoutineState>& routine) {
    if (routine->running > 0) return;  // finished once the outermost resume returns
    if (routine->error) {
        try {
            std::rethrow_exception(routine->error);
        } catch (const std::exception& e) {
            log_.error("routine " + (routine->label.empty() ? std::to_string(routine->id) : routine->label) +
                       " ended by an error: " + e.what());
        } catch (...) {
            log_.error("routine " + routine->label + " ended by an unknown error");
        }
        routine->error = nullptr;
        routine->finished = true;
    }
    destroyFrames(*routine);
    // Off the list before waiters wake, since they may start or cancel routines.
    auto it = std::find(routines_.begin(), routines_.end(), routine);
    if (it != routines_.end()) routines_.erase(it);
    wakeWaitersOf(routine.get());
}

void Scheduler::destroyFrames(RoutineState& routine) {
    if (routine.root) {
        // Emptied before destroying, so a repeated finish cannot free the frame twice.
        auto root = std::exchange(routine.root, {});
        root.destroy();  // the promise chain destroys the frames it awaits
    }
}

void Scheduler::wakeWaitersOf(const RoutineState* target) {
    // Matches are taken out first because a resumed routine may add to routineWaiters_ and
    // invalidate the iterator.
    std::vector<Waiter> woken;
    for (auto it = routineWaiters_.begin(); it != routineWaiters_.end();) {
        if (it->first == target) {
            woken.push_back(std::move(it->second));
            it = routineWaiters_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& w : woken) resume(w.routine, w.handle);
}

void Scheduler::cancel(const RoutineHandle& handle) {
    auto routine = handle.state();
    if (!routine || routine->finished || routine->cancelled) return;
    routine->cancelled = true;
    finish(routine);
}

void Scheduler::cancelOwnedBy(const LifeToken* owner) {
    if (!owner) return;
    // Copied because finish erases from routines_.
    std::vector<std::shared_ptr<RoutineState>> doomed;
    for (auto& r : routines_)
        if (r->owner.get() == owner) doomed.push_back(r);
    for (auto& r : doomed) {
        r->cancelled = true;
        finish(r);
    }
}

void Scheduler::cancelAll() {
    auto doomed = routines_;
    for (auto& r : doomed) {
        r->cancelled = true;
        r->running = 0;
        finish(r);
    }
    timers_ = {};
    frameWaiters_.clear();
    routineWaiters_.clear();
}

void Scheduler::callAfter(Micros delay, std::function<void()> fn, std::shared_ptr<LifeToken> owner) {
    // A negative delay counts as zero; the sequence number makes calls with equal due times run in
    // the order added.
    timers_.push(Timer{clock_.now() + std::max<Micros>(delay, 0), nextSeq_++, nullptr, {}, std::move(fn), std::move(owner)});
}

void Scheduler::resumeAt(Micros due, std::shared_ptr<RoutineState> routine, std::coroutine_handle<> h) {
    timers_.push(Timer{due, nextSeq_++, std::move(routine), h, {}, {}});
}

void Scheduler::resumeNextFrame(std::shared_ptr<RoutineState> routine, std::coroutine_handle<> h) {
    frameWaiters_.push_back({std::move(routine), h});
}

void Scheduler::addRoutineWaiter(const std::shared_ptr<RoutineState>& target, std::shared_ptr<RoutineState> routine,
                                 std::coroutine_handle<> h) {
    routineWaiters_.push_back({target.get(), Waiter{std::move(routine), h}});
}

void Scheduler::runDue() {
    const Micros now = clock_.now();
    // If nextSeq_ is 10 here, a zero-delay call added by a callback gets 10 and is set aside;
    // pushing it straight back would keep the loop going forever.
    const std::uint64_t passLimit = nextSeq_;  // timers added by this pass wait for the next
    std::vector<Timer> deferred;
    while (!timers_.empty() && timers_.top().due <= now) {
        Timer t = timers_.top();
        // Popped before it runs, as the callback may push timers.
        timers_.pop();
        if (t.seq >= passLimit) {
            deferred.push_back(std::move(t));
            continue;
        }
        if (t.fn) {
            if (t.owner && !t.owner->alive) continue;
            try {
                t.fn();
            } catch (const std::exception& e) {
                log_.error(std::string("timed call ended by an error: ") + e.what());
            }
        } else {
            resume(t.routine, t.handle);
        }
    }
    for (auto& t : deferred) timers_.push(std::move(t));
}

void Scheduler::runFrameWaiters() {
    // Taken out whole, so a routine that waits for the next frame again joins the emptied list and
    // is not resumed twice in this pass.
    auto waiters = std::move(frameWaiters_);
    frameWaiters_.clear();
    for (auto& w : waiters) resume(w.routine, w.handle);
}

}  // namespace engine
