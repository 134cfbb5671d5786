#include "engine/ui/text_view.h"

#include "engine/core/component_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The start of the line that ends at `end` (the text's end, or just after a "\n"): its own break, if
// any, is the last byte before `end` and does not count.
std::size_t lineStart(std::string_view text, std::size_t end) {
    if (end == 0) {
        return 0;
    }
    std::size_t i = end - 1;
    while (i > 0) {
        if (text[i - 1] == '\n') {
            return i;
        }
        --i;
    }
    return 0;
}

// Steps back `lines` whole lines from `end`; stops at the start of the text. Returns how many it stepped.
int stepBack(std::string_view text, std::size_t& end, int lines) {
    int stepped = 0;
    while (stepped < lines && end > 0) {
        end = lineStart(text, end);
        ++stepped;
    }
    return stepped;
}

} // namespace

std::string_view TextView::visibleSlice(int maxLines) const {
    std::string_view all(text);
    std::size_t end = all.size();
    stepBack(all, end, scrollBack_);
    std::size_t begin = end;
    stepBack(all, begin, std::max(0, maxLines));
    return all.substr(begin, end - begin);
}

void TextView::scroll(int lines) {
    int wanted = std::max(0, scrollBack_ + lines);
    std::string_view all(text);
    std::size_t end = all.size();
    // Keep at least one line in view: never scroll past the first line.
    int total = stepBack(all, end, wanted + 1);
    scrollBack_ = std::max(0, std::min(wanted, total - 1));
}

int TextView::linesThatFit() const {
    const GameObject* o = gameObject();
    const RectTransform* r = o ? o->rectTransform() : nullptr;
    float h = r ? r->size().y : 0;
    float lh = lineHeight();
    if (lh <= 0 || h <= 0) {
        return 0;
    }
    return std::max(1, static_cast<int>(std::floor(h / lh)));
}

void TextView::configure(ComponentSettings& s) {
    Label::configure(s);
    int back = 0;
    if (s.read("scrollBack", back)) {
        scrollBack_ = std::max(0, back);
    }
}

void TextView::update() {
    Label::update();
    if (text.size() < seen_) {
        scrollBack_ = 0;
    } else if (scrollBack_ > 0 && text.size() > seen_) {
        scrollBack_ +=
            static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(seen_), text.end(), '\n'));
    }
    seen_ = text.size();
}

void TextScroll::pointerDown(Vec2 p) {
    lastY_ = p.y;
    carry_ = 0;
}

void TextScroll::pointerDrag(Vec2 p) {
    TextView* view = gameObject() ? gameObject()->getComponent<TextView>() : nullptr;
    if (!view) {
        return;
    }
    // Screen pixels per line: the view's line height in canvas units times the canvas scale.
    float pixels = view->lineHeight() * std::abs(view->transform().lossyScale().y);
    if (pixels <= 0) {
        return;
    }
    // Screen y grows downwards: dragging down pulls earlier lines into view.
    carry_ += p.y - lastY_;
    lastY_ = p.y;
    int lines = static_cast<int>(carry_ / pixels);
    if (lines != 0) {
        carry_ -= static_cast<float>(lines) * pixels;
        view->scroll(lines);
    }
}

} // namespace engine
