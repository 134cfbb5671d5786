#pragma once
// Things drawn on a UI rectangle: text labels and images (an image with no texture is a plain panel).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

#include <algorithm>
#include <string>

namespace engine {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// "upperLeft" … "lowerRight" (also "center" for MiddleCenter); false when unknown.
bool textAlignFromName(std::string_view name, TextAlign& out);

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    // Presses on it stop here (a panel over the table keeps the taps from the dice).
    bool raycastTarget = true;

    // Fades the drawn alpha from its present value to `alpha` over `duration` seconds of game time (or of
    // real time when `ignoreTimeScale`). The fade value is not clamped, so a fade "to 255" runs up through
    // 1 at once and comes back down from 255; the drawn alpha clamps color.a × fade to 0..1.
    void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = false);
    float fadeAlpha() const { return fadeAlpha_; }
    void setFadeAlpha(float alpha) {
        fadeAlpha_ = alpha;
        fadeDuration_ = 0;
    }
    float drawnAlpha() const;
    // The colour as drawn, alpha included.
    Color drawnColor() const;

    void update() override;

protected:
    void configureGraphic(ComponentSettings& s);

private:
    float fadeAlpha_ = 1;
    float fadeFrom_ = 1, fadeTo_ = 1;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    bool fadeUnscaled_ = false;
};

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }
    std::string text;
    float fontSize = 32; // canvas units
    TextAlign align = TextAlign::MiddleCenter;
    // Lines longer than the rectangle break at word boundaries; off, they stay one line each, cut at the
    // rectangle's edges (columns of a table whose rows must stay level with the next column).
    bool wordWrap = true;
    // A text too big for the rectangle is drawn at the largest size down to minFontSize at which it fits
    // (0: half of fontSize); what still does not fit is cut at a character and ends with "…". A column of
    // unwrapped lines keeps its size, so that its rows stay level with the next column, and only cuts.
    bool shrinkToFit = true;
    float minFontSize = 0; // canvas units
    // Drawn around every letter (alpha 0: none), outlineWidth canvas units wide: a coloured text keeps its
    // contrast over whatever lies behind it.
    Color outline{0, 0, 0, 0};
    float outlineWidth = 4;
    // The smallest size shrinking may reach, in canvas units.
    float smallestFontSize() const {
        return minFontSize > 0 ? std::min(minFontSize, fontSize) : fontSize * 0.5f;
    }
    // Settings: text, color, fontSize, align, wordWrap, shrinkToFit, minFontSize, outline, outlineWidth,
    // alpha (the starting fade value), raycastTarget, enabled.
    void configure(ComponentSettings& s) override;
};

class Image : public Graphic {
public:
    Texture sprite; // null: a plain rectangle of `color`
    // Settings: sprite (a texture resource path), color, alpha, raycastTarget, enabled.
    void configure(ComponentSettings& s) override;
};

} // namespace engine
