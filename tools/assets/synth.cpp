/*
 * Generates, filters, layers and levels mono sample buffers. Tones are computed one sample at a
 * time from a phase the caller advances, while a Biquad carries its own history from call to call.
 * Voices are summed into a clip, which finish then reworks in place.
 */
#include "tools/assets/synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

int sampleCount(float seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

// Dividing by a0 here lets process() leave that term out. The sample history is untouched, so
// retuning in the middle of a sound carries on from the past samples.
void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowpass(float frequency, float q) {
    float w = kTwoPi * frequency / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(float frequency, float q) {
    float w = kTwoPi * frequency / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(float frequency, float q) {
    float w = kTwoPi * frequency / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// Partials are whole multiples of the phase, so dropping whole cycles changes nothing and keeps
// the sine's argument small. Dividing by the summed amplitudes holds the result within [-1, 1];
// harmonics must be at least 1, or that sum is zero.
float harmonicTone(double phase, int harmonics, float brightness) {
    double frac = phase - std::floor(phase);
    float sum = 0, norm = 0;
    for (int n = 1; n <= harmonics; ++n) {
        float amplitude = std::exp(-(n - 1) / brightness) / static_cast<float>(n);
        sum += amplitude * static_cast<float>(std::sin(kTwoPi * frac * n));
        norm += amplitude;
    }
    return sum / norm;
}

void fadeTail(Samples& samples, float seconds) {
    int n = std::min<int>(sampleCount(seconds), static_cast<int>(samples.size()));
    // Counts back from the end: the last sample becomes 0, the one before it is scaled by 1/n.
    for (int i = 0; i < n; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / n;
}

void mixInto(Samples& target, const Samples& source, int offset, float gain) {
    if (target.size() < source.size() + offset)
        target.resize(source.size() + offset, 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[i + offset] += source[i] * gain;
}

void finish(Samples& samples, float fadeInSeconds, float fadeOutSeconds, float peak) {
    // A one-pole DC blocker at about 15 Hz.
    float previousIn = 0, previousOut = 0;
    const float r = 1.0f - kTwoPi * 15.0f / kSampleRate;
    for (float& s : samples) {
        float out = s - previousIn + r * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
    int fadeIn = std::min<int>(sampleCount(fadeInSeconds), static_cast<int>(samples.size()));
    for (int i = 0; i < fadeIn; ++i)
        samples[i] *= static_cast<float>(i) / fadeIn;
    fadeTail(samples, fadeOutSeconds);
    // Measured only now, because the DC blocker and the fades both change the peak. A silent clip
    // skips the scaling, which would divide by zero.
    float loudest = 0;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
        for (float& s : samples)
            s *= peak / loudest;
}

} // namespace assetgen
