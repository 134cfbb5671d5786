#include "tools/assets/sounds.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float timeOf(int i) {
    return static_cast<float>(i) / kSampleRate;
}

// A plucked tine: a fast attack, a short exponential decay and a tick of noise on the attack.
Samples pluck(Rng& rng, float startHz, float endHz, float seconds, float decay, float brightness, float tick,
              float tickCutoff) {
    Samples out(sampleCount(seconds));
    Biquad tickFilter;
    tickFilter.highpass(tickCutoff, 0.7f);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = timeOf(static_cast<int>(i));
        float glide = std::exp(-t / 0.02f);
        float f = endHz + (startHz - endHz) * glide;
        phase += f / kSampleRate;
        float envelope = (1.0f - std::exp(-t / 0.0008f)) * std::exp(-t / decay);
        float noise = tickFilter.process(rng.bipolar()) * std::exp(-t / 0.0015f) * tick;
        out[i] = harmonicTone(phase, 4, brightness) * envelope + noise;
    }
    return out;
}

struct BrassNote {
    float hz;
    float start;  // seconds into the clip
    float length; // held time before the release
    float gain = 1.0f;
    float release = 0.06f;
    bool vibrato = false;
};

// A brass-like voice: the tone opens up (more upper partials) as the note is blown and mellows while held,
// with a small scoop up into the pitch.
Samples brass(const BrassNote& note) {
    Samples out(sampleCount(note.length + note.release * 4));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = timeOf(static_cast<int>(i));
        float attack = std::min(1.0f, t / 0.025f);
        float envelope = attack * (0.8f + 0.2f * std::exp(-t / 0.08f));
        if (t > note.length)
            envelope *= std::exp(-(t - note.length) / note.release);
        float brightness = 1.2f + 4.5f * envelope * (1.0f - 0.35f * std::min(1.0f, t / 0.4f));
        float vibrato =
            note.vibrato ? 0.006f * std::sin(kTwoPi * 5.5f * t) * smoothstep(0.15f, 0.4f, t) : 0.0f;
        float scoop = 1.0f - 0.025f * std::exp(-t / 0.02f);
        phase += note.hz * scoop * (1.0f + vibrato) / kSampleRate;
        out[i] = harmonicTone(phase, 12, brightness) * envelope;
    }
    fadeTail(out, note.release);
    return out;
}

// A struck bell or chime bar: a few partials, the higher ones dying faster.
Samples chime(float hz, float seconds) {
    constexpr float ratios[] = {1.0f, 2.0f, 3.0f, 4.16f, 5.43f};
    constexpr float gains[] = {1.0f, 0.40f, 0.16f, 0.10f, 0.05f};
    constexpr float decays[] = {0.42f, 0.28f, 0.16f, 0.10f, 0.07f};
    Samples out(sampleCount(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = timeOf(static_cast<int>(i));
        float attack = 1.0f - std::exp(-t / 0.004f);
        float sum = 0;
        for (int p = 0; p < 5; ++p)
            sum += gains[p] * std::exp(-t / decays[p]) * std::sin(kTwoPi * hz * ratios[p] * t);
        out[i] = sum * attack;
    }
    fadeTail(out, 0.15f);
    return out;
}

// One impact of a hard small body on wood: a tick of noise, a few ringing modes of the die that die within
// milliseconds, and the low knock of the board.
Samples clack(Rng& rng, float gain) {
    constexpr float modes[] = {1900.0f, 3150.0f, 4700.0f, 6800.0f};
    constexpr float modeGains[] = {1.0f, 0.6f, 0.35f, 0.2f};
    constexpr float modeDecays[] = {0.014f, 0.010f, 0.007f, 0.005f};
    float detune[4];
    for (float& d : detune)
        d = 1.0f + 0.05f * rng.bipolar(); // no two impacts of a tumbling die ring quite alike
    Samples out(sampleCount(0.07f));
    Biquad tickFilter;
    tickFilter.highpass(2000.0f, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = timeOf(static_cast<int>(i));
        float sum = 0;
        for (int m = 0; m < 4; ++m)
            sum += modeGains[m] * std::exp(-t / modeDecays[m]) * std::sin(kTwoPi * modes[m] * detune[m] * t);
        sum += 0.7f * std::exp(-t / 0.025f) * std::sin(kTwoPi * 410.0f * detune[0] * t);
        sum += 0.9f * tickFilter.process(rng.bipolar()) * std::exp(-t / 0.0012f);
        out[i] = sum * gain * (1.0f - std::exp(-t / 0.0003f));
    }
    fadeTail(out, 0.01f);
    return out;
}

} // namespace

Samples makeSelect(Rng& rng) {
    Samples out = pluck(rng, 1620.0f, 1568.0f, 0.11f, 0.022f, 1.3f, 0.5f, 3000.0f);
    finish(out, 0.0005f, 0.01f, kClipPeak);
    return out;
}

Samples makeDeselect(Rng& rng) {
    Samples out = pluck(rng, 740.0f, 560.0f, 0.13f, 0.03f, 0.9f, 0.25f, 1200.0f);
    finish(out, 0.0005f, 0.012f, kClipPeak);
    return out;
}

Samples makeLift(Rng& rng) {
    constexpr float seconds = 0.45f;
    Samples out(sampleCount(seconds));
    Biquad low, high;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float p = timeOf(static_cast<int>(i)) / seconds;
        // Rising band of air: the pitch of the rush climbs as the dice go up.
        float centre = 350.0f * std::pow(2500.0f / 350.0f, std::pow(p, 0.8f));
        low.bandpass(centre, 2.0f);
        high.bandpass(centre * 1.9f, 3.0f);
        float envelope = std::pow(p, 1.1f) * std::pow(1.0f - p, 0.7f);
        float x = rng.bipolar();
        out[i] = (low.process(x) + 0.5f * high.process(x)) * envelope;
    }
    finish(out, 0.005f, 0.02f, kClipPeak);
    return out;
}

Samples makeFanfare(Rng&) {
    // Ta-ta-ta-taaa up a major triad, the last note held over the chord, with a lower voice for body.
    const BrassNote notes[] = {
        {523.25f, 0.00f, 0.11f},
        {659.26f, 0.13f, 0.11f},
        {783.99f, 0.26f, 0.11f},
        {1046.5f, 0.39f, 0.75f, 1.0f, 0.12f, true},
        {783.99f, 0.39f, 0.75f, 0.55f, 0.12f},
        {659.26f, 0.39f, 0.75f, 0.45f, 0.12f},
        {261.63f, 0.00f, 0.11f, 0.35f},
        {329.63f, 0.13f, 0.11f, 0.35f},
        {392.00f, 0.26f, 0.11f, 0.35f},
        {523.25f, 0.39f, 0.75f, 0.4f, 0.12f},
    };
    Samples out;
    for (const BrassNote& note : notes)
        mixInto(out, brass(note), sampleCount(note.start), note.gain);
    finish(out, 0.001f, 0.05f, kClipPeak);
    return out;
}

Samples makeBankrot(Rng&) {
    // Four falling semitones, each note a muted "wah"; the last one sags further and wobbles.
    constexpr float steps[] = {233.08f, 220.0f, 207.65f, 196.0f};
    constexpr float shortNote = 0.36f, lastNote = 1.0f;
    Samples out;
    for (int n = 0; n < 4; ++n) {
        bool last = n == 3;
        float length = last ? lastNote : shortNote - 0.04f;
        Samples note(sampleCount(length + 0.12f));
        double phase = 0;
        for (std::size_t i = 0; i < note.size(); ++i) {
            float t = timeOf(static_cast<int>(i));
            float p = std::min(1.0f, t / length);
            float envelope =
                smoothstep(0.0f, 0.03f, t) * (t > length ? std::exp(-(t - length) / 0.03f) : 1.0f);
            if (last)
                envelope *= 1.0f - 0.6f * p * p;
            // The mute opens and closes over each note: brighter and louder in the middle, "wah".
            float open = last ? std::sin(kPi * std::pow(p, 0.55f)) * (1.0f - 0.5f * p) : std::sin(kPi * p);
            float wah = 0.8f + 3.2f * open;
            envelope *= 0.45f + 0.55f * open;
            float hz = steps[n];
            if (last)
                hz *= (1.0f - 0.06f * std::pow(p, 1.5f)) *
                      (1.0f + 0.028f * std::sin(kTwoPi * 5.0f * t) * smoothstep(0.1f, 0.3f, t));
            phase += hz / kSampleRate;
            note[i] = harmonicTone(phase, 10, wah) * envelope;
        }
        fadeTail(note, 0.08f);
        mixInto(out, note, sampleCount(n * shortNote));
    }
    finish(out, 0.001f, 0.06f, kClipPeak);
    return out;
}

Samples makeNula(Rng& rng) {
    Samples out(sampleCount(0.38f));
    Biquad thump;
    thump.lowpass(450.0f, 0.8f);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = timeOf(static_cast<int>(i));
        // Low, but not so low that a phone's speaker drops it; the pitch falls as a dropped weight's does.
        float hz = 78.0f + 80.0f * std::exp(-t / 0.035f);
        phase += hz / kSampleRate;
        float body = std::sin(kTwoPi * static_cast<float>(phase - std::floor(phase))) * std::exp(-t / 0.09f);
        float knock = 0.4f * std::sin(kTwoPi * 2.3f * static_cast<float>(phase)) * std::exp(-t / 0.04f);
        float dust = 1.6f * thump.process(rng.bipolar()) * std::exp(-t / 0.025f);
        out[i] = (body + knock + dust) * (1.0f - std::exp(-t / 0.002f));
    }
    finish(out, 0.001f, 0.03f, kClipPeak);
    return out;
}

Samples makeNext(Rng&) {
    Samples out;
    mixInto(out, chime(783.99f, 0.96f), 0, 0.8f);
    mixInto(out, chime(1046.5f, 0.96f), sampleCount(0.14f), 1.0f);
    finish(out, 0.001f, 0.15f, kClipPeak);
    return out;
}

Samples makeApplause(Rng& rng) {
    constexpr float seconds = 2.3f;
    Samples out(sampleCount(seconds));
    // The crowd swells in quickly and thins out towards the end.
    auto crowd = [](float t) {
        return std::min(1.0f, t / 0.12f) * (t < 1.2f ? 1.0f : std::exp(-(t - 1.2f) / 0.4f));
    };
    constexpr int kClappers = 30;
    for (int c = 0; c < kClappers; ++c) {
        float rate = rng.uniform(3.5f, 5.5f);
        float centre = rng.uniform(900.0f, 2200.0f), q = rng.uniform(1.2f, 2.0f),
              loudness = rng.uniform(0.5f, 1.0f);
        for (float start = rng.uniform(0.0f, 0.15f); start < seconds - 0.05f;
             start += (1.0f / rate) * (1.0f + 0.15f * rng.bipolar())) {
            Biquad band;
            band.bandpass(centre * rng.uniform(0.9f, 1.1f), q);
            Samples clap(sampleCount(rng.uniform(0.012f, 0.02f)));
            float decay = rng.uniform(0.003f, 0.005f);
            for (std::size_t i = 0; i < clap.size(); ++i) {
                float t = timeOf(static_cast<int>(i));
                clap[i] =
                    band.process(rng.bipolar()) * std::exp(-t / decay) * (1.0f - std::exp(-t / 0.0005f));
            }
            mixInto(out, clap, sampleCount(start), loudness * crowd(start) * rng.uniform(0.7f, 1.0f));
        }
    }
    // A few early reflections put the crowd in a room.
    Samples dry = out;
    mixInto(out, dry, sampleCount(0.023f), 0.30f);
    mixInto(out, dry, sampleCount(0.037f), 0.22f);
    mixInto(out, dry, sampleCount(0.053f), 0.15f);
    out.resize(sampleCount(seconds));
    // A few claps that happen to coincide would set the peak and leave the crowd quiet; a soft limiter
    // rounds them off so the whole clip sits as loud as the others.
    float loudest = 0;
    for (float s : out)
        loudest = std::max(loudest, std::fabs(s));
    for (float& s : out)
        s = std::tanh(3.0f * s / loudest);
    finish(out, 0.002f, 0.1f, kClipPeak);
    return out;
}

Samples makeRoll(Rng& rng) {
    // The die lands, bounces twice and settles: four impacts, each softer and sooner than the one before.
    constexpr struct {
        float at, gain;
    } impacts[] = {{0.0f, 1.0f}, {0.065f, 0.5f}, {0.115f, 0.28f}, {0.15f, 0.12f}};
    Samples out;
    for (const auto& impact : impacts)
        mixInto(out, clack(rng, impact.gain), sampleCount(impact.at));
    out.resize(sampleCount(0.24f), 0.0f);
    finish(out, 0.0003f, 0.02f, kClipPeak);
    return out;
}

} // namespace assetgen
