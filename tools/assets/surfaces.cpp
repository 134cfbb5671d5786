#include "tools/assets/surfaces.h"

#include "tools/assets/noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

Image renderFelt(int size, unsigned seed) {
    Rng rng(seed);
    const Rgb base{0.085f, 0.36f, 0.17f};
    PeriodicFbm mottle(8, 8, 3, rng);
    Image felt(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float tone = 1.0f + 0.035f * mottle.at(u, v) + 0.05f * rng.bipolar();
            felt.at(x, y) = base * tone;
        }
    // Loose fibres: short, slightly curved strokes of lighter or darker green, wrapping over the edges.
    int fibres = size * size / 16;
    for (int i = 0; i < fibres; ++i) {
        float x = rng.uniform(0, static_cast<float>(size)), y = rng.uniform(0, static_cast<float>(size));
        float angle = rng.uniform(0, 2 * kPi), bend = rng.uniform(-0.15f, 0.15f);
        float length = rng.uniform(3.0f, 11.0f);
        float tone = rng.uniform(-0.09f, 0.10f);
        for (float s = 0; s < length; s += 0.5f) {
            angle += bend * 0.5f;
            x += std::cos(angle) * 0.5f;
            y += std::sin(angle) * 0.5f;
            float fade = std::sin(kPi * s / length); // fibres thin out at both ends
            Rgb& p = felt.wrapped(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
            p = p * (1.0f + tone * fade);
        }
    }
    return felt;
}

Image renderWood(int size, unsigned seed) {
    Rng rng(seed);
    const Rgb light{0.62f, 0.40f, 0.21f}, dark{0.33f, 0.18f, 0.08f};
    // The warp is broad along the grain and tighter across it, so the rings wander like sawn timber.
    PeriodicFbm warp(1, 3, 4, rng);
    PeriodicFbm fibres(2, 160, 2, rng);
    PeriodicFbm blotch(3, 3, 3, rng);
    constexpr int kRings = 11; // a whole number of rings over the tile keeps it seamless
    Image wood(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
            float ring = v * kRings + 0.55f * warp.at(u, v);
            float phase = ring - std::floor(ring);
            // Each year's ring: pale early wood darkening slowly, then a narrow dark band of late wood.
            float late = smoothstep(0.72f, 0.92f, phase) * (1.0f - smoothstep(0.95f, 1.0f, phase));
            float t =
                0.18f + 0.18f * phase + 0.45f * late + 0.16f * fibres.at(u, v) + 0.10f * blotch.at(u, v);
            wood.at(x, y) = mix(light, dark, std::clamp(t, 0.0f, 1.0f)) * (1.0f + 0.02f * rng.bipolar());
        }
    // Open pores: short dark dashes along the grain.
    for (int i = 0; i < size * size / 300; ++i) {
        int x = static_cast<int>(rng.uniform(0, static_cast<float>(size)));
        int y = static_cast<int>(rng.uniform(0, static_cast<float>(size)));
        int length = 2 + static_cast<int>(rng.uniform(0, 6));
        float depth = rng.uniform(0.06f, 0.16f);
        for (int k = 0; k < length; ++k)
            wood.wrapped(x + k, y) = wood.wrapped(x + k, y) * (1.0f - depth);
    }
    return wood;
}

Image renderBackground(int width, int height, unsigned seed) {
    Rng rng(seed);
    PeriodicFbm haze(4, 3, 3, rng);
    const Rgb centre{0.14f, 0.17f, 0.19f}, edge{0.015f, 0.018f, 0.024f};
    Image background(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
            float dx = (u - 0.5f) * 2.0f, dy = (v - 0.45f) * 2.0f;
            float r = std::sqrt(dx * dx * 0.8f + dy * dy);
            float t = std::clamp(r / 1.35f, 0.0f, 1.0f);
            t = t * t * (3.0f - 2.0f * t);
            Rgb colour = mix(centre, edge, t) * (1.0f + 0.06f * haze.at(u, v));
            background.at(x, y) = colour;
        }
    return background;
}

} // namespace assetgen
