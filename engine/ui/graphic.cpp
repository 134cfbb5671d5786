/*
 * Holds the fade and the settings that labels and images share. crossFadeAlpha records a start, an
 * end and a duration, update moves the fade value along that line frame by frame, and drawnAlpha
 * multiplies it with the colour's own alpha. A fadeDuration_ above 0 is what marks a fade as
 * running.
 */
#include "engine/ui/graphic.h"

#include "engine/core/component_settings.h"
#include "engine/core/time.h"

#include <algorithm>
#include <utility>

namespace engine {

bool textAlignFromName(std::string_view name, TextAlign& out) {
    static const std::pair<std::string_view, TextAlign> names[] = {
        {"upperLeft", TextAlign::UpperLeft},       {"upperCenter", TextAlign::UpperCenter},
        {"upperRight", TextAlign::UpperRight},     {"middleLeft", TextAlign::MiddleLeft},
        {"middleCenter", TextAlign::MiddleCenter}, {"center", TextAlign::MiddleCenter},
        {"middleRight", TextAlign::MiddleRight},   {"lowerLeft", TextAlign::LowerLeft},
        {"lowerCenter", TextAlign::LowerCenter},   {"lowerRight", TextAlign::LowerRight},
    };
    // out is written only on a match, so an unknown name leaves the caller's value as it was.
    for (const auto& [n, a] : names) {
        if (n == name) {
            out = a;
            return true;
        }
    }
    return false;
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The end value is set at once and a fade still running is dropped; update thus never divides
    // by a zero duration.
    if (duration <= 0) {
        fadeAlpha_ = alpha;
        fadeDuration_ = 0;
        return;
    }
    // Starting from the present value lets a new fade take over from a running one without a jump.
    fadeFrom_ = fadeAlpha_;
    fadeTo_ = alpha;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeUnscaled_ = ignoreTimeScale;
}

void Graphic::update() {
    if (fadeDuration_ <= 0) {
        return;
    }
    const Time& t = time();
    fadeElapsed_ += fadeUnscaled_ ? t.unscaledDeltaTime : t.deltaTime;
    // From 1 to 255 over 2 seconds, 0.5 seconds in: k is 0.25, the fade value 64.5 and the drawn
    // alpha of an opaque colour 1. The cap on k makes a long last frame end at fadeTo_.
    float k = std::min(1.0f, fadeElapsed_ / fadeDuration_);
    fadeAlpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
    if (k >= 1) {
        fadeDuration_ = 0;
    }
}

float Graphic::drawnAlpha() const {
    return std::clamp(color.a * fadeAlpha_, 0.0f, 1.0f);
}

Color Graphic::drawnColor() const {
    return {color.r, color.g, color.b, drawnAlpha()};
}

void Graphic::configureGraphic(ComponentSettings& s) {
    s.read("color", color);
    s.read("raycastTarget", raycastTarget);
    float alpha = 1;
    if (s.read("alpha", alpha)) {
        setFadeAlpha(alpha);
    }
    bool on = true;
    if (s.read("enabled", on)) {
        setEnabled(on);
    }
}

void Label::configure(ComponentSettings& s) {
    configureGraphic(s);
    s.read("text", text);
    s.read("fontSize", fontSize);
    s.read("wordWrap", wordWrap);
    s.read("shrinkToFit", shrinkToFit);
    s.read("minFontSize", minFontSize);
    s.read("outline", outline);
    s.read("outlineWidth", outlineWidth);
    std::string a;
    if (s.read("align", a) && !textAlignFromName(a, align)) {
        s.fail("align", "\"" + a + "\" is not an alignment");
    }
}

void Image::configure(ComponentSettings& s) {
    configureGraphic(s);
    s.readTexture("sprite", sprite);
}

} // namespace engine
