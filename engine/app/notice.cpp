#include "engine/app/notice.h"

#include "engine/app/app.h"
#include "engine/gui/gui.h"

#include <algorithm>
#include <deque>

namespace engine {

namespace {
struct Notice {
    std::string title;
    std::string text;
    NoticeButton button;
};
struct Notices {
    std::deque<Notice> pending;
    bool shown = false;
    int overlay = 0;
};
Notices& notices() {
    static Notices n;
    return n;
}

// The same window id as no scene uses: a notice sits above the scene's own windows.
constexpr int kNoticeWindow = 9100;

void drawNotice() {
    Notices& n = notices();
    if (!n.shown || n.pending.empty()) {
        return;
    }
    const Notice notice = n.pending.front();
    const Vec2 size = screenSize();
    const float s = std::max(size.y / 720.0f, 0.25f);
    const float w = std::min(size.x - 40 * s, 900 * s);
    const Rect r{(size.x - w) / 2, size.y * 0.2f, w, std::min(size.y * 0.6f, 420 * s)};
    gui::Skin& skin = gui::skin();
    const gui::Skin before = skin;
    const Color tint = gui::color();
    skin.window.fontSize = static_cast<int>(28 * s);
    gui::modalWindow(
        kNoticeWindow, r,
        [&](int) {
            skin.label = {static_cast<int>(24 * s), TextAlign::UpperLeft, true};
            skin.label.shrinkToFit = true;
            gui::setColor({1, 1, 1, 1});
            gui::label({30 * s, 60 * s, r.width - 60 * s, r.height - 150 * s}, notice.text);
            skin.button.fontSize = static_cast<int>(28 * s);
            const bool quit = notice.button == NoticeButton::Quit;
            const Rect b{(r.width - 200 * s) / 2, r.height - 80 * s, 200 * s, 60 * s};
            if (gui::button(b, quit ? "Quit" : "OK")) {
                if (!n.pending.empty()) {
                    n.pending.pop_front();
                }
                if (quit && hasApp()) {
                    app().quit();
                }
            }
        },
        notice.title);
    skin = before;
    gui::setColor(tint);
}
} // namespace

void tellPlayer(std::string title, std::string text, NoticeButton button) {
    Notices& n = notices();
    if (n.overlay == 0) {
        n.overlay = gui::addOverlay(drawNotice);
    }
    n.pending.push_back({std::move(title), std::move(text), button});
}

void showNotices(bool shown) {
    notices().shown = shown;
}

bool noticePending() {
    return !notices().pending.empty();
}

void clearNotices() {
    notices().pending.clear();
}

} // namespace engine
