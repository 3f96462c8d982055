#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning Routine
// that co_awaits one of the waits below; start it with Component::startRoutine:
//
//     Routine Obstacle::Orbit() {
//         for (;;) { step(); co_await NextFrame{}; }
//     }
//
// A wait never ends in the frame in which it began; the frame contract in docs/ENGINE.md
// says when routines resume.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;  // length of a timed wait, counted from when it began
    std::function<bool()> condition;

    // A wait without a condition.
    void time(WaitKind waitKind, double waitSeconds) {
        kind = waitKind;
        seconds = waitSeconds;
        condition = nullptr;
    }
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
template <class Derived>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        // Into the routine's own wait, field by field: a frame resumes every obstacle's orbit,
        // and a whole new wait with its empty condition would be made and destroyed for each.
        static_cast<Derived*>(this)->writeInto(h.promise().wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame.
struct NextFrame : detail::WaitAwaiter<NextFrame> {
    void writeInto(WaitState& wait) const { wait.time(WaitKind::NextFrame, 0); }
};
// Resumes once this many seconds of scaled time have passed; never while time is stopped.
struct WaitSeconds : detail::WaitAwaiter<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    void writeInto(WaitState& wait) const { wait.time(WaitKind::ScaledSeconds, seconds); }
};
// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitRealSeconds : detail::WaitAwaiter<WaitRealSeconds> {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    void writeInto(WaitState& wait) const { wait.time(WaitKind::RealSeconds, seconds); }
};
// Resumes in the first later frame in which the condition holds (checked once a frame).
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void writeInto(WaitState& wait) const {
        wait.kind = WaitKind::Until;
        wait.seconds = 0;
        wait.condition = condition;
    }
};

// A kept handle to a started routine; stopping a routine that has ended does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<bool> stop) : stop_(std::move(stop)) {}
    void stop() const {
        if (auto flag = stop_.lock())
            *flag = true;
    }
    bool running() const {
        auto flag = stop_.lock();
        return flag && !*flag;
    }

private:
    friend class RoutineScheduler;
    std::weak_ptr<bool> stop_;
};

struct Clock;

// Holds every running routine and resumes those whose wait has ended, in start order.
class RoutineScheduler {
public:
    RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Routine routine, std::weak_ptr<void> ownerLife);
    // Resumes the routines that were waiting when this pass began.
    void resumeDue();
    // Ends every routine at once, e.g. before the scene's objects go.
    void stopAll();
    std::size_t running() const { return entries_.size(); }
    // Whether the routine is the last one started: one that starts now would resume right
    // after it in every frame to come.
    bool isNewest(const RoutineHandle& routine) const;

private:
    struct Entry {
        Routine::Handle handle;
        std::weak_ptr<void> ownerLife;
        std::shared_ptr<bool> stopped;
        std::uint64_t waitFrame = 0;
        double waitBegan = 0;
    };

    bool due(const Entry& entry) const;
    // Resumes once; false when the routine has ended.
    bool resume(Entry& entry);
    // Runs the routine up to its next wait; false when it has ended (and is destroyed).
    static bool runUntilWait(Routine::Handle handle);
    // The wait it suspended on begins now.
    void noteWait(Entry& entry) const;

    const Clock& clock_;
    std::vector<Entry> entries_;
    bool resuming_ = false;
};

}  // namespace platform
