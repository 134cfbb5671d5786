#pragma once
// Tests reach the die's private and protected parts through this one friend, so every test program sees the
// same definition.

#include "dice/die.h"
#include "engine/core/math.h"

struct DiePristup {
    static bool& kockaPada(Die& d) { return d.kockaPada; }
    static engine::Vec3& localHitNormalized(Die& d) { return d.localHitNormalized; }
    static float& validMargin(Die& d) { return d.validMargin; }
    static bool localHit(Die& d) { return d.localHit(); }
    static void GetValue(Die& d) { d.GetValue(); }
    static engine::Vec3 HitVector(int side) { return Die::HitVector(side); }
    static bool valid(const Die& d, float t, float v) { return d.valid(t, v); }
    static int oznacenaKocka(const Die& d) { return d.oznacenaKocka(); }
    static std::shared_ptr<const StolKocky> stol(const Die& d) { return d.stol_.lock(); }
};
