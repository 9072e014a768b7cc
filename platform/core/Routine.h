#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/Coroutine.h"

namespace owie {

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame };

// A timed routine: a coroutine that waits on the game clock. A Routine value has not started;
// handing it to Component::StartRoutine runs its first step at once. Dropping it unstarted
// destroys it.
class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await Wait(0.05): resumes on the first frame whose game time has reached start + seconds.
inline RoutineAwaiter Wait(double seconds) {
    return {WaitKind::Seconds, seconds};
}
// co_await NextFrame(): resumes in the next frame's routine pass.
inline RoutineAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
// co_await EndOfFrame(): resumes after this frame has been drawn.
inline RoutineAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

struct RoutineId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

}  // namespace owie
