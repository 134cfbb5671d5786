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
// What the entry point says before the App exists (whether a person watches, the saved game that could
// not be read): the App that then starts takes it over.
Notices& beforeTheApp() {
    static Notices n;
    return n;
}
// The running App's: a new run starts with nothing to tell and nothing shown.
Notices& notices() {
    if (AppContext* a = AppContext::current()) {
        return a->owned<Notices>();
    }
    return beforeTheApp();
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

// Drawn in the App's GUI passes; with no App there are none, and the App that starts takes the notices.
void drawIn(Notices& n) {
    if (n.overlay == 0 && hasApp()) {
        n.overlay = gui::addOverlay(drawNotice);
    }
}
} // namespace

void tellPlayer(std::string title, std::string text, NoticeButton button) {
    Notices& n = notices();
    drawIn(n);
    n.pending.push_back({std::move(title), std::move(text), button});
}

void takeNoticesToldBefore() {
    Notices& early = beforeTheApp();
    Notices& n = notices();
    if (&early == &n) {
        return;
    }
    n.shown = n.shown || early.shown;
    for (Notice& notice : early.pending) {
        n.pending.push_back(std::move(notice));
    }
    early = Notices{};
    if (!n.pending.empty()) {
        drawIn(n);
    }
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
