#pragma once
// Timed sequences: C++20 coroutines that wait for game time or for the next frame.
//
//   engine::Sequence Ctrl::glide(Vec3 a, Vec3 b) {
//       for (...) { ...; co_await engine::nextFrame(); }
//   }
//   startSequence(glide(a, b));   // ran up to its first wait inside glide(...) already
//
// A sequence starts eagerly: calling the coroutine runs it at once up to its first co_await. Handing it to
// Component::startSequence makes the component its owner; the App resumes it when its wait is over and it
// ends (is destroyed mid-wait) together with its owner. A Sequence that nobody takes ends when it is dropped.
//
// g++ 12 has faults with coroutines: no co_await inside a braced initialiser list, no capturing lambda built
// inside the co_await expression, no awaiter temporaries with non-trivial destructors. The awaiters here hold
// one float; build anything with captures or destructors in a statement before the co_await.

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Sequence {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds };
        Wait wait = Wait::None;
        long long suspendedFrame = 0;
        double resumeAt = 0; // game time at which a Seconds wait is over

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // True when the coroutine has run to its end (or there is none).
    bool done() const { return !handle_ || handle_.done(); }
    // True when its wait is over at the current frame and game time.
    bool due() const;
    // Resumes it if its wait is over; returns done().
    bool advance();

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_{};
};

namespace detail {
void beginWait(Sequence::promise_type& promise, Sequence::promise_type::Wait wait, float seconds);
}

// Waits `seconds` of game time (at least one frame; a time scale of 0 holds it).
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        detail::beginWait(h.promise(), Sequence::promise_type::Wait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame, whatever the time scale.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        detail::beginWait(h.promise(), Sequence::promise_type::Wait::Frame, 0);
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float seconds) {
    return WaitSeconds{seconds};
}
inline NextFrame nextFrame() {
    return NextFrame{};
}

} // namespace engine
