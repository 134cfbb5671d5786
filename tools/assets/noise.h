#pragma once
// Value noise on a lattice that wraps around, so that textures built from it tile without a seam.

#include "tools/assets/rng.h"

#include <vector>

namespace assetgen {

class PeriodicNoise {
public:
    // A lattice of periodX × periodY random values in [-1, 1].
    PeriodicNoise(int periodX, int periodY, Rng& rng);

    // Smoothly interpolated value at lattice coordinates (x, y); the pattern repeats every period.
    float at(float x, float y) const;

private:
    int periodX_, periodY_;
    std::vector<float> values_;
};

// Sums octaves of periodic noise, each with twice the lattice and half the amplitude of the one before.
// u and v are in [0, 1) over the tile; the result lies roughly in [-1, 1].
class PeriodicFbm {
public:
    PeriodicFbm(int basePeriodX, int basePeriodY, int octaves, Rng& rng);
    float at(float u, float v) const;

private:
    std::vector<PeriodicNoise> octaves_;
    std::vector<int> periodsX_, periodsY_;
};

} // namespace assetgen
