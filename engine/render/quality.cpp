/*
 * Stores no level itself: writes go to the App's driver if valid, and reads fall back to the
 * default.
 */
#include "engine/render/quality.h"

#include "engine/app/app.h"

namespace engine {

bool isQualityLevel(int l) {
    return l >= 0 && l < static_cast<int>(kQualityLevels.size());
}

void setQualityLevel(int l, bool) {
    if (isQualityLevel(l) && hasApp())
        app().driver().chooseQualityLevel(l);
}
int qualityLevel() {
    // Without an App, -1 fails the range check and selects the default.
    const int l = hasApp() ? app().driver().chosenQualityLevel() : -1;
    return isQualityLevel(l) ? l : kDefaultQualityLevel;
}
const QualityLevel& currentQuality() {
    return kQualityLevels[static_cast<std::size_t>(qualityLevel())];
}

} // namespace engine
