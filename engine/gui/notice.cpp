#include "engine/gui/notice.h"

#include "engine/core/context.h"
#include "engine/gui/gui.h"

#include <utility>

namespace engine::gui {

namespace {

struct Notice {
    int overlay = 0;
    std::string text;
    double until = 0;
};

// The running App's: a new run shows none of the last one's.
Notice& notice() {
    if (AppContext* a = AppContext::current()) {
        return a->owned<Notice>();
    }
    static Notice noApp;
    return noApp;
}

double now() {
    return hasApp() ? AppContext::current()->time().unscaledTime : 0;
}

void draw() {
    Notice& n = notice();
    if (n.text.empty() || now() > n.until) {
        n.text.clear();
        return;
    }
    const Vec2 size = screenSize();
    const float s = size.y / 720.0f;
    Skin& sk = skin();
    const Skin before = sk;
    const Color tint = color();
    sk.label = {static_cast<int>(24 * s), TextAlign::LowerCenter, true};
    setColor({1, 0.35f, 0.3f, 1});
    label({40 * s, size.y - 150 * s, size.x - 80 * s, 110 * s}, n.text);
    sk = before;
    setColor(tint);
}

} // namespace

void showNotice(std::string text, double seconds) {
    Notice& n = notice();
    if (n.overlay == 0) {
        // For the whole run: the notice outlives every scene, and goes with the App.
        n.overlay = addForegroundOverlay(draw);
    }
    n.text = std::move(text);
    n.until = now() + seconds;
}

std::string noticeShown() {
    Notice& n = notice();
    return now() > n.until ? std::string() : n.text;
}

} // namespace engine::gui
