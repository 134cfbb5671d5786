#include "engine/render/quality.h"

namespace engine {
namespace {
int& level() {
    static int l = kDefaultQualityLevel;
    return l;
}
} // namespace

void setQualityLevel(int l, bool) {
    if (l >= 0 && l < static_cast<int>(kQualityLevels.size()))
        level() = l;
}
int qualityLevel() {
    return level();
}
const QualityLevel& currentQuality() {
    return kQualityLevels[static_cast<std::size_t>(level())];
}

} // namespace engine
