#pragma once
// A label for a long text that grows at its end, such as a game log of megabytes. It shows the last lines
// that fit its rectangle, or an earlier stretch once scrolled back, and the renderer lays out and draws only
// that stretch: a frame costs the same for a text of one screenful and one of many thousands of lines.
//
// The text stays a plain Label text, so code that sets or reads a label's text works unchanged.

#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"

#include <string_view>

namespace engine {

class TextView : public Label {
public:
    // Lines (ended by "\n"; a "\r" before it belongs to the break) scrolled back from the end; 0 shows the
    // end and keeps following it as the text grows.
    int scrollBack() const { return scrollBack_; }
    // Moves by `lines` (positive: towards the start), clamped to the text.
    void scroll(int lines);
    void scrollToEnd() { scrollBack_ = 0; }

    // The stretch of the text that can be visible: up to `maxLines` whole lines ending `scrollBack` lines
    // before the end (a final line break ends the last line, it starts no empty one). It costs only the
    // bytes it skips and returns, never the whole text.
    std::string_view visibleSlice(int maxLines) const;
    // Lines of this view's text that fit its rectangle at its font size (the renderer's line height).
    int linesThatFit() const;
    // Line height in canvas units, as the renderer spaces lines.
    float lineHeight() const { return fontSize * 1.15f; }

    // Settings: those of Label, and scrollBack.
    void configure(ComponentSettings& s) override;
    // Keeps a scrolled-back view on the same lines while the text grows at its end (counting only the
    // bytes added since the last frame), and returns to the end when the text is replaced by a shorter one.
    void update() override;

private:
    int scrollBack_ = 0;
    std::size_t seen_ = 0; // text size at the last update
};

// Dragging on a text view scrolls it: down shows earlier lines, up later ones. Sits on the view's object,
// which it also makes take presses (so a drag over the log does not reach the table behind it).
class TextScroll : public Selectable {
public:
    void pointerDown(Vec2 p) override;
    void pointerDrag(Vec2 p) override;
    void configure(ComponentSettings& s) override { configureSelectable(s); }

private:
    float lastY_ = 0;
    float carry_ = 0; // pixels dragged that did not make a whole line yet
};

} // namespace engine
