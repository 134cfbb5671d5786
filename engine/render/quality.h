#pragma once
// The quality table. The settings' three graphics choices map to levels 0, 2 and 6; the levels between exist so
// that the table reads as one scale.

#include <array>
#include <string_view>

namespace engine {

struct QualityLevel {
    std::string_view name;
    int msaaSamples;     // 0: no multisampling
    int shadowMapSize;   // 0: no shadows
    bool mipmaps;        // trilinear filtering of textures; off: bilinear
    int dieSegments;     // quads bending each rounded edge of a die
};

inline constexpr std::array<QualityLevel, 7> kQualityLevels{{
    {"Fastest", 0, 0, false, 1},
    {"Fast", 0, 0, true, 2},
    {"Simple", 2, 0, true, 3},
    {"Good", 2, 1024, true, 3},
    {"Beautiful", 4, 1024, true, 4},
    {"Fantastic", 4, 2048, true, 4},
    {"Ultra", 4, 2048, true, 5},
}};

inline constexpr int kDefaultQualityLevel = 2;

} // namespace engine

namespace engine {

// The quality level of the run, as the game sets it (0..6; other values are ignored). The renderer applies it
// from its next frame; applyExpensiveChanges asks for the framebuffers at once rather than at the next frame,
// which for this renderer is the same. Headless runs keep the value without drawing.
void setQualityLevel(int level, bool applyExpensiveChanges = false);
int qualityLevel();
const QualityLevel& currentQuality();

} // namespace engine
