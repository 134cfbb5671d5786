/*
 * Turns a screen size into one uniform UI scale and applies it to the canvas object. fitScreen
 * takes the factor from scaleFor, stores it, then sizes the rectangle in canvas units so that
 * scale and size together cover the screen.
 */
#include "engine/ui/canvas.h"

#include "engine/core/component_settings.h"
#include "engine/core/game_object.h"

#include <cmath>

namespace engine {

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match, Vec2 keepInView) {
    // Keeps zero and negative sizes away from log2 and the divisions; the 1 also leaves fitScreen
    // a factor it can divide by.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    // Blend the two ratios in log space, so that a screen twice as wide and half as high stays at 1.
    float w = std::log2(screen.x / reference.x);
    float h = std::log2(screen.y / reference.y);
    float scale = std::exp2(w + (h - w) * match);
    // min can only lower the scale: a 1080x1920 screen on a 1920x1080 reference with match 0.5
    // blends to 1, and a keepInView width of 1600 brings it down to 0.675.
    if (keepInView.x > 0) {
        scale = std::min(scale, screen.x / keepInView.x);
    }
    if (keepInView.y > 0) {
        scale = std::min(scale, screen.y / keepInView.y);
    }
    return scale;
}

void Canvas::fitScreen(Vec2 screenSize) {
    scaleFactor_ = scaleFor(screenSize, referenceResolution, match, keepInView);
    GameObject* o = gameObject();
    if (!o) {
        return;
    }
    RectTransform& r = o->addRectTransform();
    o->transform().setLocalPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0});
    o->transform().setLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
    r.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r.setPivot({0.5f, 0.5f});
    r.setSizeDelta({screenSize.x / scaleFactor_, screenSize.y / scaleFactor_});
    o->transform().setLocalPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0});
}

void Canvas::configure(ComponentSettings& s) {
    s.read("referenceResolution", referenceResolution);
    s.read("match", match);
    s.read("keepInView", keepInView);
    if (match < 0 || match > 1) {
        s.fail("match", "must lie between 0 and 1");
    }
}

} // namespace engine
