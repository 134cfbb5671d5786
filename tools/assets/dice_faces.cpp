#include "tools/assets/dice_faces.h"

#include "tools/assets/noise.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace assetgen {

namespace {

struct Pip {
    float x, y; // centre as a fraction of the cell
};

constexpr float kLow = 0.28f, kMid = 0.5f, kHigh = 0.72f;
constexpr float kPipRadius = 0.09f;  // fraction of the cell
constexpr float kOneRadius = 0.115f; // the single pip of face 1 is drawn larger, as on most dice

constexpr Pip kFace1[] = {{kMid, kMid}};
constexpr Pip kFace2[] = {{kLow, kLow}, {kHigh, kHigh}};
constexpr Pip kFace3[] = {{kLow, kLow}, {kMid, kMid}, {kHigh, kHigh}};
constexpr Pip kFace4[] = {{kLow, kLow}, {kHigh, kLow}, {kLow, kHigh}, {kHigh, kHigh}};
constexpr Pip kFace5[] = {{kLow, kLow}, {kHigh, kLow}, {kMid, kMid}, {kLow, kHigh}, {kHigh, kHigh}};
constexpr Pip kFace6[] = {{kLow, kLow},  {kHigh, kLow}, {kLow, kMid},
                          {kHigh, kMid}, {kLow, kHigh}, {kHigh, kHigh}};

std::span<const Pip> pipsOf(int value) {
    switch (value) {
    case 1:
        return kFace1;
    case 2:
        return kFace2;
    case 3:
        return kFace3;
    case 4:
        return kFace4;
    case 5:
        return kFace5;
    default:
        return kFace6;
    }
}

constexpr Rgb kIvory{0.965f, 0.945f, 0.890f};

// The light falls from the top left, towards the viewer; the renderer lights the die as a whole, so this only
// gives each pip the look of a shallow painted dimple.
struct Light {
    float x = -0.45f, y = -0.55f, z = 0.70f;
};

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Colour of one pixel at pixel offset (dx, dy) from a pip's centre, over the face colour `face`.
Rgb shadePip(Rgb face, Rgb pip, float dx, float dy, float radius) {
    float d = std::sqrt(dx * dx + dy * dy);
    // A thin soft shadow around the rim, as where the face bends into the dimple.
    float ring = 1.0f - 0.10f * (1.0f - smoothstep(radius, radius + 3.0f, d));
    Rgb outside = face * ring;
    // Coverage over about one and a half pixels keeps the outline smooth.
    float coverage = 1.0f - smoothstep(radius - 0.75f, radius + 0.75f, d);
    if (coverage <= 0.0f)
        return outside;

    // The dimple is part of a sphere somewhat larger than the pip; its normal tilts towards the pip's centre.
    Light light;
    float norm = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
    float lx = light.x / norm, ly = light.y / norm, lz = light.z / norm;
    float sphere = radius * 1.6f;
    float px = std::clamp(dx, -radius, radius) / sphere, py = std::clamp(dy, -radius, radius) / sphere;
    float nz = std::sqrt(std::max(0.0f, 1.0f - px * px - py * py));
    float lambert = std::max(0.0f, -px * lx - py * ly + nz * lz) / lz; // 1 on a flat spot
    float shade = 0.45f + 0.55f * lambert;
    // A faint gloss where the far wall of the dimple faces the light.
    float gloss = std::pow(std::max(0.0f, lambert - 1.0f) * 4.0f, 2.0f) * 0.12f;
    Rgb inside = pip * shade + Rgb{gloss, gloss, gloss};
    return mix(outside, inside, coverage);
}

} // namespace

Image renderDieAtlas(Rgb pipColour, unsigned seed, const DieLook& look) {
    Rng rng(seed);
    PeriodicFbm grain(8, 8, 4, rng);
    Image atlas(kDieAtlasWidth, kDieAtlasHeight);
    for (int value = 1; value <= 6; ++value) {
        int cellX = ((value - 1) % 3) * kDieCell, cellY = ((value - 1) / 3) * kDieCell;
        float radius = (value == 1 ? kOneRadius : kPipRadius) * kDieCell;
        for (int y = 0; y < kDieCell; ++y) {
            for (int x = 0; x < kDieCell; ++x) {
                float u = (x + 0.5f) / kDieCell, v = (y + 0.5f) / kDieCell;
                // A barely visible mottling, so the face reads as a material rather than flat paint.
                float tone = 1.0f + 0.012f * grain.at(u, v);
                Rgb colour = kIvory * (tone * look.faceShade);
                if (look.rim) {
                    // Distance to the nearest edge of the face; the band's inner edge is soft over a few
                    // pixels.
                    float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
                    float band = 1.0f - smoothstep(look.rimWidth - 0.012f, look.rimWidth + 0.012f, edge);
                    colour = mix(colour, look.rimColour * tone, band);
                }
                for (const Pip& pip : pipsOf(value)) {
                    float dx = x + 0.5f - pip.x * kDieCell, dy = y + 0.5f - pip.y * kDieCell;
                    if (dx * dx + dy * dy < (radius + 4.0f) * (radius + 4.0f))
                        colour = shadePip(colour, pipColour, dx, dy, radius);
                }
                atlas.at(cellX + x, cellY + y) = colour;
            }
        }
    }
    return atlas;
}

} // namespace assetgen
