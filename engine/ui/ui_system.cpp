/*
 * Decides which widget gets an input event. A press is hit-tested against the scene tree and
 * climbs from the hit object to its control, which then holds the pointer through moves until the
 * release, wherever that happens. After the release the widget's kind decides what stays behind in
 * the shared State: an open list, a focused field or a control for the keys. Later presses and
 * keys consult that State. The bool results tell the caller whether the event was used up here.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

namespace {
// These references outlive a single event, so each use tests get() for null before touching the
// widget.
struct State {
    Ref<Selectable> pressed;
    Ref<InputField> focused;
    Ref<Dropdown> open;
    Ref<Selectable> selected; // the slider or toggle used last, which the arrow keys and Space then drive
};
// The widgets' state belongs to the running App: a new run starts with nothing pressed or focused.
State& state() {
    if (AppContext* a = AppContext::current()) {
        return a->owned<State>();
    }
    static State noApp;
    return noApp;
}

// Disabled components do not count. An enabled Selectable makes the object a target even when its
// graphics have raycastTarget off.
bool isTarget(const GameObject& o) {
    bool target = false;
    for (const auto& c : o.components()) {
        if (!c->enabled()) {
            continue;
        }
        if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
            target = target || g->raycastTarget;
        } else if (dynamic_cast<const Selectable*>(c.get())) {
            target = true;
        }
    }
    return target;
}

// The control that answers for a hit object: the first enabled one on it or its parents.
Selectable* controlFor(GameObject* o) {
    for (; o; o = o->parent()) {
        if (auto* s = o->getComponent<Selectable>(); s && s->enabled()) {
            return s;
        }
    }
    return nullptr;
}

void unfocus(Selectable* except) {
    InputField* f = state().focused.get();
    if (f && f != except) {
        f->setFocused(false);
    }
    // setFocused(false) fires onEndEdit, and its callback may have focused another field. So the
    // state is read again, and cleared only when the field it now names has no focus.
    if (!state().focused.get() || !state().focused->focused()) {
        state().focused = {};
    }
}
} // namespace

namespace {
// Draw order backwards: an object's children (last first) are above it, and it above earlier siblings.
GameObject* hitIn(GameObject& o, Vec2 p) {
    // An inactive object hides its whole subtree. An object without a rectangle, or one that is no
    // target, does not: its children are tested all the same, even where they reach beyond its
    // rectangle.
    if (!o.activeSelf()) {
        return nullptr;
    }
    const auto& children = o.children();
    for (std::size_t i = children.size(); i-- > 0;) {
        if (GameObject* hit = hitIn(*children[i], p)) {
            return hit;
        }
    }
    const RectTransform* r = o.rectTransform();
    return r && isTarget(o) && r->screenRect().contains(p) ? &o : nullptr;
}
} // namespace

GameObject* hitTest(Scene& scene, Vec2 p) {
    const auto& roots = scene.roots();
    for (std::size_t i = roots.size(); i-- > 0;) {
        if (GameObject* hit = hitIn(*roots[i], p)) {
            return hit;
        }
    }
    return nullptr;
}

bool overUi(Scene& scene, Vec2 p) {
    // The rows of an open list lie outside the dropdown's rectangle, where hitTest does not look
    // for them.
    if (Dropdown* d = state().open.get(); d && d->isOpen() && d->hitsOutsideRect(p)) {
        return true;
    }
    return hitTest(scene, p) != nullptr;
}

bool handleEvent(Scene& scene, const InputEvent& e) {
    State& s = state();
    switch (e.type) {
    case InputEvent::Type::PointerDown: {
        // An open list takes the next press: on a row it selects, anywhere else it just closes.
        if (Dropdown* d = s.open.get(); d && d->isOpen()) {
            unfocus(nullptr);
            if (d->hitsOutsideRect(e.position) || controlFor(hitTest(scene, e.position)) == d) {
                // pointerDown is not called and the list stays open for now; the release picks the
                // row or closes the list.
                s.pressed = Ref<Selectable>(d);
            } else {
                d->close();
                s.open = {};
            }
            return true;
        }
        GameObject* hit = hitTest(scene, e.position);
        if (!hit) {
            unfocus(nullptr);
            return false;
        }
        Selectable* control = controlFor(hit);
        unfocus(control);
        // A panel without a control, or a control that is not interactable, still uses up the
        // press, but nothing then holds the pointer.
        if (control && control->interactable && control->isActiveAndEnabled()) {
            s.pressed = Ref<Selectable>(control);
            control->pointerDown(e.position);
        }
        return true;
    }
    case InputEvent::Type::PointerMove:
        if (Selectable* p = s.pressed.get(); p && p->interactable) {
            p->pointerDrag(e.position);
            return true;
        }
        return false;
    case InputEvent::Type::PointerUp: {
        Selectable* p = s.pressed.get();
        if (!p) {
            return false;
        }
        s.pressed = {};
        // False when the release lands elsewhere, so sliding off a button before letting go does
        // not click it.
        bool inside = p->hitsOutsideRect(e.position) || controlFor(hitTest(scene, e.position)) == p;
        if (p->interactable && p->isActiveAndEnabled()) {
            p->pointerUp(e.position, inside);
        }
        // The casts below are unchecked: a widget may answer List only if it is a Dropdown, and
        // Field only if it is an InputField.
        switch (p->keptAfterRelease()) {
        case Selectable::Kept::List: {
            auto* d = static_cast<Dropdown*>(p);
            s.open = d->isOpen() ? Ref<Dropdown>(d) : Ref<Dropdown>();
            break;
        }
        case Selectable::Kept::Field:
            if (auto* f = static_cast<InputField*>(p); f->focused()) {
                s.focused = Ref<InputField>(f);
            }
            break;
        case Selectable::Kept::Keys:
            s.selected = Ref<Selectable>(p);
            break;
        case Selectable::Kept::Nothing:
            break;
        }
        return true;
    }
    case InputEvent::Type::Text:
        if (InputField* f = s.focused.get(); f && f->focused()) {
            f->typeText(e.text);
            return true;
        }
        return false;
    case InputEvent::Type::KeyDown:
        if (InputField* f = s.focused.get(); f && f->focused()) {
            if (e.key == Key::Backspace) {
                f->backspace();
                return true;
            }
            if (e.key == Key::Enter) {
                // Cleared before submit, whose callbacks may focus another field; clearing
                // afterwards would take that new focus away again.
                s.focused = {};
                f->submit();
                return true;
            }
        }
        if (Dropdown* d = s.open.get(); d && d->isOpen()) {
            if (e.key == Key::Up || e.key == Key::Down) {
                // setValue clamps, so Up on the first row stays there and fires nothing.
                d->setValue(d->value() + (e.key == Key::Up ? -1 : 1));
                return true;
            }
            if (e.key == Key::Enter) {
                d->close();
                s.open = {};
                return true;
            }
        }
        if (Selectable* c = s.selected.get(); c && c->interactable && c->isActiveAndEnabled()) {
            return c->keyWhileKept(e.key);
        }
        return false;
    case InputEvent::Type::KeyUp:
        return false;
    }
    return false;
}

void reset() {
    // Only the references go: no widget is called, so no onEndEdit fires.
    state() = State{};
}

InputField* focusedField() {
    InputField* f = state().focused.get();
    return f && f->focused() ? f : nullptr;
}

void focus(InputField& field) {
    unfocus(&field);
    field.setFocused(true);
    state().focused = Ref<InputField>(&field);
}

void fitCanvases(Scene& scene, Vec2 screenSize) {
    for (GameObject* o : scene.objects()) {
        // Only a canvas on a root object is fitted; one further down the tree is passed over.
        if (!o->parent()) {
            if (auto* canvas = o->getComponent<Canvas>()) {
                canvas->fitScreen(screenSize);
            }
        }
    }
}

} // namespace engine::ui
