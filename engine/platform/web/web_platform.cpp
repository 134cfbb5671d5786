#include "engine/platform/web/web_platform.h"

#include "engine/app/app.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

#include <cmath>
#include <emscripten.h>
#include <functional>

// The page (engine/platform/web/page/tambrel.html) defines the Module.tambrel* functions these call.
EM_JS(int, tambrel_js_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(int, tambrel_js_open, (const char* url),
      { return Module.tambrelOpen ? Module.tambrelOpen(UTF8ToString(url)) : 0; });

namespace engine::platform::web {

bool online() {
    return tambrel_js_online() != 0;
}

bool openUrl(const std::string& url) {
    if (!tambrel_js_open(url.c_str())) {
        logError("platform: the browser did not open " + url);
        return false;
    }
    logInfo("platform: opened " + url);
    return true;
}

namespace {
std::function<std::string()>& stateText() {
    static std::function<std::string()> f;
    return f;
}
} // namespace

void setStateText(std::function<std::string()> provider) {
    stateText() = std::move(provider);
}

} // namespace engine::platform::web

extern "C" {

// The page went to the background (hidden, or about to be closed): every component of the scene saves as
// it does when the game quits, as a phone's app does when it leaves the screen; the game then goes on.
EMSCRIPTEN_KEEPALIVE void tambrel_web_save() {
    if (!engine::hasApp() || !engine::app().scene()) {
        return;
    }
    for (engine::GameObject* o : engine::app().scene()->objects()) {
        if (!o->activeInHierarchy()) {
            continue;
        }
        for (const auto& c : o->components()) {
            if (c->enabled()) {
                c->onApplicationQuit();
            }
        }
    }
}

// The browser's back gesture is the back key.
EMSCRIPTEN_KEEPALIVE void tambrel_web_back() {
    if (engine::hasApp()) {
        engine::app().input().push(engine::InputEvent::keyDown(engine::Key::Escape));
        engine::app().input().push(engine::InputEvent::keyUp(engine::Key::Escape));
    }
}

// What a test in the browser reads of the running game to find where to touch, as the command-line scripts
// do: the scene's name, or an object's screen point in drawable pixels ("x=.. y=.. w=.. h=..", a UI object's
// rectangle or a 3D object's projected centre, or an immediate-mode button by its caption), its label's text
// and what its components tell ("state=settled face=3"); empty when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* tambrel_web_describe(const char* name) {
    static std::string text;
    text.clear();
    if (!engine::hasApp() || !engine::app().scene()) {
        return text.c_str();
    }
    engine::App& app = engine::app();
    if (!*name) {
        text = app.scene()->name();
        return text.c_str();
    }
    auto whole = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    auto rect = [&](engine::Rect r) {
        text = "x=" + whole(r.center().x) + " y=" + whole(r.center().y) + " w=" + whole(r.width) +
               " h=" + whole(r.height);
    };
    engine::GameObject* o = app.find(name);
    if (!o) {
        for (const auto& item : engine::gui::lastPass()) {
            if (item.kind == engine::gui::DrawnItem::Kind::Button && item.text == name) {
                rect(item.rect);
                break;
            }
        }
        return text.c_str();
    }
    if (const engine::RectTransform* r = o->rectTransform()) {
        rect(r->screenRect());
    } else if (engine::Camera* camera = engine::Camera::main(*app.scene())) {
        const engine::Vec3 p = camera->worldToScreenPoint(o->transform().position(), app.screenSize());
        text = "x=" + whole(p.x) + " y=" + whole(p.y) + " w=0 h=0";
    }
    for (const auto& c : o->components()) {
        if (std::string more = c->describe(); !more.empty()) {
            text += " " + more;
        }
    }
    if (engine::Label* label = o->getComponentInChildren<engine::Label>()) {
        text += " text=" + label->text;
    }
    return text.c_str();
}

// The game state as `tambrel-tool save show` prints it ("null" without a game).
EMSCRIPTEN_KEEPALIVE const char* tambrel_web_state() {
    static std::string text;
    auto& f = engine::platform::web::stateText();
    text = f ? f() : std::string("null");
    return text.c_str();
}

// The page's own text field stands in for the canvas while the player types: a phone's keyboard shows for a
// text field only, and it hands over composed and accented letters as text, not as keys. These tell the page
// whether a touch at a point (CSS pixels times the canvas's ratio) lands on a text field of the game,
// whether one has the focus now, and pass on what was typed.
EMSCRIPTEN_KEEPALIVE int tambrel_web_field_at(float x, float y) {
    if (!engine::hasApp() || !engine::app().scene()) {
        return 0;
    }
    for (engine::GameObject* o : engine::app().scene()->objects()) {
        if (!o->activeInHierarchy() || !o->rectTransform()) {
            continue;
        }
        if (auto* field = o->getComponent<engine::InputField>();
            field && field->enabled() && o->rectTransform()->screenRect().contains({x, y})) {
            return 1;
        }
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE int tambrel_web_field_focused() {
    return engine::ui::focusedField() != nullptr ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tambrel_web_text(const char* text) {
    if (engine::hasApp() && *text) {
        engine::app().input().push(engine::InputEvent::textInput(text));
    }
}
}
