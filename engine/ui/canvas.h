#pragma once
// The root of a UI tree. It scales with the screen size from a reference resolution: the scale factor
// blends the width and height ratios (match 0 follows the width, 1 the height) so that a layout made for
// the reference resolution fills any screen. The canvas object is placed at the screen centre with its
// scale factor as its scale, which makes UI world positions screen pixels (y up).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float match = 0.5f; // 0: width decides, 1: height decides
    // The part of the layout, centred, that must stay on any screen (0 0: none): where the blended scale
    // would leave it wider or higher than the screen (a portrait screen, for a layout made for landscape),
    // the canvas scales down until it fits.
    Vec2 keepInView{0, 0};

    float scaleFactor() const { return scaleFactor_; }
    // Places the canvas for this screen size (the App calls it when the scene loads and when the size
    // changes).
    void fitScreen(Vec2 screenSize);

    void configure(ComponentSettings& s) override;

    static float scaleFor(Vec2 screenSize, Vec2 reference, float match, Vec2 keepInView = {0, 0});

private:
    float scaleFactor_ = 1;
};

} // namespace engine
