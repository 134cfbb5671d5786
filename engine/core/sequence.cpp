#include "engine/core/sequence.h"

#include "engine/core/time.h"

namespace engine {

namespace detail {
void beginWait(Sequence::promise_type& promise, Sequence::promise_type::Wait wait, float seconds) {
    const Time& t = time();
    promise.wait = wait;
    promise.suspendedFrame = t.frameCount;
    promise.resumeAt = t.time + static_cast<double>(seconds);
}
} // namespace detail

bool Sequence::due() const {
    if (done()) {
        return false;
    }
    const auto& p = handle_.promise();
    const Time& t = time();
    // Every wait lasts at least until the next frame, so a loop of waits cannot spin within one frame.
    if (t.frameCount <= p.suspendedFrame) {
        return false;
    }
    if (p.wait == promise_type::Wait::Seconds) {
        // Frame times are floats summed in a double: allow for their rounding so that 50 frames of 0.02 s
        // make one second.
        return t.time + 1e-5 >= p.resumeAt;
    }
    return true;
}

bool Sequence::advance() {
    if (due()) {
        handle_.resume();
    }
    return done();
}

} // namespace engine
