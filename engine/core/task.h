// Asynchronous routines as C++20 coroutines, written by the game as straight code:
//
//     engine::Task<> Door::open() {
//         co_await engine::waitMs(600);
//         auto sprite = co_await loadIcon();   // another Task, or an asset request
//     }
//
// A Task is lazy: nothing runs until it is awaited by another Task or started as a
// routine (Component::startRoutine), which runs it at once up to its first wait.
// A Task awaited by another is owned by the awaiting frame's promise, so destroying a
// routine's outermost frame destroys the whole chain of frames below it.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/object.h"

namespace engine {

class Scheduler;

// One started routine: the outermost frame and its bookkeeping.
struct RoutineState {
    std::uint64_t id = 0;
    std::string label;
    std::shared_ptr<LifeToken> owner;  // empty: owned by the engine itself
    std::coroutine_handle<> root;
    bool finished = false;   // ran to its end (or ended by an error)
    bool cancelled = false;  // stopped from outside; never resumed again
    int running = 0;         // nesting depth of resumes in progress
    std::exception_ptr error;

    bool resumable() const { return !finished && !cancelled && (!owner || owner->alive); }
};

namespace detail {

struct PromiseBase {
    Scheduler* scheduler = nullptr;
    std::shared_ptr<RoutineState> routine;
    std::coroutine_handle<> continuation;  // the frame awaiting this one
    std::coroutine_handle<> child;         // owned: the Task this frame awaits now
    std::exception_ptr exception;

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
        if (child) child.destroy();
    }

    std::suspend_always initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
};

// Awaiting hands control straight to the next frame (symmetric transfer), which the
// compiler makes a tail call. WebAssembly without its tail-call extension (the web
// build) has none, and the compiler refuses it there: the awaiters then resume the
// next frame from inside await_suspend instead, one native call deeper per awaited
// task, and touch nothing of theirs afterwards (the frame may be gone by then).
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define ENGINE_TRANSFER(next) (next).resume()
using TransferResult = void;
#else
#define ENGINE_TRANSFER(next) return (next)
using TransferResult = std::coroutine_handle<>;
#endif

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    TransferResult await_suspend(std::coroutine_handle<P> h) noexcept {
        ENGINE_TRANSFER(next(h));
    }
    template <class P>
    static std::coroutine_handle<> next(std::coroutine_handle<P> h) noexcept {
        PromiseBase& p = h.promise();
        if (p.continuation) return p.continuation;
        // The outermost frame ended; the scheduler finishes it once resume returns.
        if (p.routine) {
            p.routine->finished = true;
            p.routine->error = p.exception;
        }
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class P>
PromiseBase& routinePromise(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<PromiseBase, P>, "engine awaitables are awaited inside engine::Task only");
    PromiseBase& p = h.promise();
    if (!p.scheduler || !p.routine) throw std::logic_error("awaited in a task that was not started as a routine");
    return p;
}

template <class T>
struct ValueStore {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() { return std::move(*value); }
};

template <>
struct ValueStore<void> {
    void return_void() noexcept {}
    void take() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase, detail::ValueStore<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        detail::FinalAwaiter final_suspend() noexcept { return {}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the frame to the scheduler (used by Scheduler::start).
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a Task runs it inside the awaiting routine.
    bool await_ready() const noexcept { return false; }
    template <class P>
    detail::TransferResult await_suspend(std::coroutine_handle<P> parent) {
        ENGINE_TRANSFER(start(parent));
    }
    template <class P>
    std::coroutine_handle<> start(std::coroutine_handle<P> parent) {
        detail::PromiseBase& pp = parent.promise();
        if (!handle_) throw std::logic_error("awaited an empty task");
        promise_type& cp = handle_.promise();
        cp.scheduler = pp.scheduler;
        cp.routine = pp.routine;
        cp.continuation = parent;
        awaiting_ = handle_;
        parentPromise_ = &pp;
        pp.child = std::exchange(handle_, {});
        return awaiting_;
    }
    T await_resume() {
        Handle child = std::exchange(awaiting_, {});
        // The child has ended: take its outcome, then free its frame.
        struct Release {
            detail::PromiseBase* parent;
            Handle child;
            ~Release() {
                parent->child = {};
                child.destroy();
            }
        } release{parentPromise_, child};
        if (child.promise().exception) std::rethrow_exception(child.promise().exception);
        return child.promise().take();
    }

private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_{};
    Handle awaiting_{};
    detail::PromiseBase* parentPromise_ = nullptr;
};

// Handle on a started routine; awaiting it waits until the routine has ended
// (finished, failed or been cancelled).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}

    bool valid() const { return static_cast<bool>(state_); }
    bool done() const { return !state_ || state_->finished || state_->cancelled; }
    bool cancelled() const { return state_ && state_->cancelled; }
    bool failed() const { return state_ && state_->error; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

// Waits `duration` microseconds on the engine clock; waitMs and waitSeconds make one.
struct WaitMicros {
    Micros duration;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};
inline WaitMicros waitMs(std::int64_t ms) { return {millis(ms)}; }
inline WaitMicros waitSeconds(double s) { return {seconds(s)}; }

// Waits until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h);
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

}  // namespace engine
