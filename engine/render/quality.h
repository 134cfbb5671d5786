#pragma once
// The quality table. The settings' three graphics choices map to levels 0, 2 and 6; the levels between exist
// so that the table reads as one scale.

#include <array>
#include <string_view>

namespace engine {

// How textures are sampled when they shrink on screen. A software renderer pays for every texel read:
// trilinear reads eight per pixel, the others four.
enum class TextureFilter {
    Bilinear,  // no mipmaps: the wood grain of the rail shimmers; no level uses it
    Mipmapped, // bilinear in the nearest mipmap level: as cheap as Bilinear, and steady
    Trilinear, // bilinear in the two nearest levels, blended
};

struct QualityLevel {
    std::string_view name;
    int msaaSamples;   // 0: no multisampling
    int shadowMapSize; // 0: no shadows
    TextureFilter filter;
    int dieSegments; // quads bending each rounded edge of a die
};

inline constexpr std::array<QualityLevel, 7> kQualityLevels{{
    {"Fastest", 0, 0, TextureFilter::Mipmapped, 1},
    {"Fast", 0, 0, TextureFilter::Mipmapped, 2},
    {"Simple", 2, 0, TextureFilter::Mipmapped, 3},
    {"Good", 2, 1024, TextureFilter::Mipmapped, 3},
    {"Beautiful", 4, 1024, TextureFilter::Trilinear, 4},
    {"Fantastic", 4, 2048, TextureFilter::Trilinear, 4},
    {"Ultra", 4, 2048, TextureFilter::Trilinear, 5},
}};

inline constexpr int kDefaultQualityLevel = 2;

} // namespace engine

namespace engine {

// The quality level of the running App, as the game sets it (0..6; other values are ignored). It is kept by
// the App's frame driver, so that a new run starts at the default or at the level its window was opened
// with; without an App there is nothing to set. The renderer applies it from its next frame;
// applyExpensiveChanges asks for the framebuffers at once rather than at the next frame, which for this
// renderer is the same. Headless runs keep the value without drawing.
bool isQualityLevel(int level);
void setQualityLevel(int level, bool applyExpensiveChanges = false);
int qualityLevel();
const QualityLevel& currentQuality();

} // namespace engine
