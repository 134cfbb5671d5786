/*
 * Builds tileable noise by blending between random lattice values, then sums lattices, each twice
 * as fine and half as strong as the last. Construction draws every value from the caller's
 * generator, so its order matters.
 */
#include "tools/assets/noise.h"

#include <cmath>

namespace assetgen {

namespace {

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

int wrap(int i, int period) {
    i %= period;
    return i < 0 ? i + period : i;
}

} // namespace

PeriodicNoise::PeriodicNoise(int periodX, int periodY, Rng& rng)
    : periodX_(periodX), periodY_(periodY), values_(static_cast<std::size_t>(periodX) * periodY) {
    for (float& v : values_)
        v = rng.bipolar();
}

float PeriodicNoise::at(float x, float y) const {
    // Floor, unlike truncation, holds below zero: -0.25 falls in cell -1 at fraction 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    auto value = [&](int ix, int iy) {
        return values_[static_cast<std::size_t>(wrap(iy, periodY_)) * periodX_ + wrap(ix, periodX_)];
    };
    float top = value(x0, y0) + (value(x0 + 1, y0) - value(x0, y0)) * tx;
    float bottom = value(x0, y0 + 1) + (value(x0 + 1, y0 + 1) - value(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

PeriodicFbm::PeriodicFbm(int basePeriodX, int basePeriodY, int octaves, Rng& rng) {
    for (int i = 0; i < octaves; ++i) {
        // Whole periods make each octave repeat when u or v grows by 1; base 8 gives 8, 16, 32,
        // 64.
        periodsX_.push_back(basePeriodX << i);
        periodsY_.push_back(basePeriodY << i);
        octaves_.emplace_back(periodsX_.back(), periodsY_.back(), rng);
    }
}

float PeriodicFbm::at(float u, float v) const {
    float sum = 0, amplitude = 1, norm = 0;
    for (std::size_t i = 0; i < octaves_.size(); ++i) {
        sum += amplitude * octaves_[i].at(u * periodsX_[i], v * periodsY_[i]);
        norm += amplitude;
        amplitude *= 0.5f;
    }
    // Needs at least one octave, otherwise this is 0 / 0.
    return sum / norm * 1.6f; // averaging octaves shrinks the range; stretch it back to about [-1, 1]
}

} // namespace assetgen
