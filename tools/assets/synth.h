#pragma once
// Building blocks for the synthesized sound clips: mono float samples at 44.1 kHz in [-1, 1].

#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;
inline constexpr float kTwoPi = 6.28318530717959f;

using Samples = std::vector<float>;

int sampleCount(float seconds);

// Second-order filter (the usual cookbook biquad). The coefficients may be changed between samples,
// which is how the sweeps are made.
class Biquad {
public:
    void lowpass(float frequency, float q);
    void highpass(float frequency, float q);
    void bandpass(float frequency, float q); // unity gain at the centre
    float process(float x);

private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One sample of a tone of `harmonics` partials with amplitudes 1/n, rolled off above `brightness`
// (small: mellow, near a sine; large: bright and brassy). `phase` counts cycles.
float harmonicTone(double phase, int harmonics, float brightness);

// Fades the last `seconds` of `samples` out linearly, so that a voice cut off at the end of its buffer
// does not click.
void fadeTail(Samples& samples, float seconds);

// Adds `source` into `target` from sample `offset` on, scaled by `gain`; grows `target` when needed.
void mixInto(Samples& target, const Samples& source, int offset, float gain = 1.0f);

// The last step of every clip: removes any DC offset, fades the very ends so that nothing clicks, and scales
// the peak to `peak` (just under full scale, so the clip is loud but never clips).
void finish(Samples& samples, float fadeInSeconds, float fadeOutSeconds, float peak);

} // namespace assetgen
