#pragma once
// A glide: an object carried in a straight line at an even pace from one place to another in a number of
// seconds of game time, one step a frame, the first step inside the call that starts it. Game time drives
// it, so a time scale of 0 holds it where it is. Every glide of the game (dice, panels) moves this way.

#include "engine/core/math.h"
#include "engine/core/sequence.h"

#include <algorithm>
#include <functional>

namespace engine {

class Transform;

// The pace of one glide, for a sequence that does more around its steps than glide() below.
class Glide {
public:
    // With no positive duration the glide has arrived before its first step.
    Glide(Vec3 from, Vec3 to, float seconds)
        : from_(from), to_(to), rate_(seconds > 0 ? 1.0f / seconds : 0.0f), done_(seconds > 0 ? 0.0f : 1.0f) {
    }

    bool arrived() const { return done_ >= 1.0f; }
    // The place `dt` game seconds further on; the step that arrives gives the end itself.
    Vec3 step(float dt) {
        done_ += dt * rate_;
        return from_ + (to_ - from_) * std::clamp(done_, 0.0f, 1.0f);
    }

private:
    Vec3 from_, to_;
    float rate_;
    float done_; // the share of the way behind, 0 to 1 (beyond 1 after the last step)
};

// Glides `t` from `from` to `to` in `seconds`; with no positive duration it is at `to` at once.
// `abandoned`, when given, is asked before every step: once it says so the glide ends where it is (the
// caller has put the object somewhere else meanwhile).
Sequence glide(Transform& t, Vec3 from, Vec3 to, float seconds, std::function<bool()> abandoned = {});

} // namespace engine
