/*
 * Gives the controls their behaviour: what a release, a drag or a key does to a value, and which
 * Action that fires. A widget with a value has a setter that stores it first and then fires, and
 * only on a real change. Releases and keys go through that setter, while configure writes the
 * fields directly, so loading settings fires nothing. Dropdowns and input fields also copy their
 * value into labels found below them.
 */
#include "engine/ui/widgets.h"

#include "engine/core/component_settings.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/utf8.h"
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Splits at the first dot: "Menu.open" binds action open on object Menu, so an object name can't
// hold a dot itself. An empty half is reported and leaves the action as it was.
bool readAction(ComponentSettings& s, const char* name, Action& action) {
    std::string target;
    if (!s.read(name, target)) {
        return false;
    }
    auto dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
        s.fail(name, "\"" + target + "\" is not object.action");
        return false;
    }
    action.bindByName(target.substr(0, dot), target.substr(dot + 1));
    return true;
}
} // namespace

// Resetting first means an action holds either a function or a pair of names, not both; bindByName
// does the same.
void Action::bind(const Component& owner, std::function<void()> f) {
    *this = Action();
    f_ = owner.guard(std::move(f));
}

void Action::bindByName(std::string objectName, std::string action) {
    *this = Action();
    objectName_ = std::move(objectName);
    action_ = std::move(action);
}

// A bound function wins. Otherwise the object is looked up by name at each call, so a target made
// after the binding is still found; a failed lookup logs an error. An unbound action does nothing.
void Action::fire() const {
    if (f_) {
        auto f = f_; // the callback may rebind this action
        f();
        return;
    }
    if (objectName_.empty()) {
        return;
    }
    Scene* scene = hasApp() ? AppContext::current()->scene() : nullptr;
    GameObject* target = scene ? scene->findAny(objectName_) : nullptr;
    if (!target || !target->invokeAction(action_)) {
        logError("no action \"" + action_ + "\" on object \"" + objectName_ + "\"");
    }
}

Image* Selectable::image() const {
    return gameObject() ? gameObject()->getComponent<Image>() : nullptr;
}

Color Selectable::imageColor() const {
    Image* i = image();
    return i ? i->color : Color{};
}

void Selectable::setImageColor(Color c) {
    if (Image* i = image()) {
        i->color = c;
    }
}

void Selectable::configureSelectable(ComponentSettings& s) {
    s.read("interactable", interactable);
    bool on = true;
    if (s.read("enabled", on)) {
        setEnabled(on);
    }
}

void Button::pointerUp(Vec2, bool inside) {
    if (inside && interactable) {
        onClick.fire();
    }
}

void Button::configure(ComponentSettings& s) {
    configureSelectable(s);
    readAction(s, "onClick", onClick);
}

void Toggle::setIsOn(bool on) {
    if (on_ != on) {
        // Stored before firing: a callback reads the new state, and one that sets the same state
        // again stops at the test above.
        on_ = on;
        onValueChanged.fire();
    }
}

bool Toggle::keyWhileKept(Key key) {
    if (key != Key::Space) {
        return false;
    }
    setIsOn(!isOn());
    return true;
}

void Toggle::pointerUp(Vec2, bool inside) {
    if (inside && interactable) {
        setIsOn(!on_);
    }
}

void Toggle::configure(ComponentSettings& s) {
    configureSelectable(s);
    s.read("isOn", on_);
    readAction(s, "onValueChanged", onValueChanged);
}

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, and setRange accepts them either way round.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::setRange(float min, float max) {
    // Rounded ends keep the rounding in clampValue inside the range: 0.4 to 9.6 becomes 0 to 10.
    // Setting the value again fires onValueChanged if the new range moves it.
    min_ = whole_ ? std::round(min) : min;
    max_ = whole_ ? std::round(max) : max;
    setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    setRange(min_, max_);
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    if (c != value_) {
        value_ = c;
        onValueChanged.fire();
    }
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

bool Slider::keyWhileKept(Key key) {
    const bool down = key == Key::Left || key == Key::Down;
    if (!down && key != Key::Right && key != Key::Up) {
        return false;
    }
    // A fractional range of 0 to 5 steps by 0.5. At an end the key still counts as used, though
    // setValue changes nothing.
    const float step = wholeNumbers() ? 1.0f : (maxValue() - minValue()) / 10.0f;
    setValue(value() + (down ? -step : step));
    return true;
}

// With a track starting at x 100, 200 wide, and a range of 0 to 10, a point at x 150 gives 2.5.
// The result is not rounded; clampValue does that. Without a rectangle the present value comes
// back.
float Slider::valueAt(Vec2 p) const {
    const RectTransform* r = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!r) {
        return value_;
    }
    const Rect k = knobTrack(r->screenRect());
    float t = k.width > 0 ? std::clamp((p.x - k.x) / k.width, 0.0f, 1.0f) : 0.0f;
    return min_ + (max_ - min_) * t;
}

// The inverse of valueAt: 2.5 on that track gives x 150. An empty range yields the left end
// instead of a division by zero.
Vec2 Slider::screenPointFor(float v) const {
    const RectTransform* r = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!r) {
        return {};
    }
    const Rect k = knobTrack(r->screenRect());
    const float range = max_ - min_;
    const float t = range != 0 ? std::clamp((v - min_) / range, 0.0f, 1.0f) : 0.0f;
    return {k.x + k.width * t, k.y + k.height * 0.5f};
}

// The inset is at most a quarter of the width, so at least half remains as track: a knob radius of
// 16 in a width of 40 gives an inset of 10 and a track of 20.
Rect Slider::knobTrack(Rect r) {
    // A slider too short for its knob keeps a track of its whole width.
    const float inset = std::min(knobRadius(r), r.width * 0.25f);
    return {r.x + inset, r.y, r.width - 2 * inset, r.height};
}

void Slider::configure(ComponentSettings& s) {
    configureSelectable(s);
    s.read("wholeNumbers", whole_);
    s.read("minValue", min_);
    s.read("maxValue", max_);
    s.read("value", value_);
    if (min_ > max_) {
        s.fail("minValue", "is above maxValue");
    }
    value_ = clampValue(value_);
    readAction(s, "onValueChanged", onValueChanged);
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshCaption();
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    refreshCaption();
}

void Dropdown::setValue(int v) {
    // Three options and a v of 7 give 2. An empty list is handled apart, since its upper bound
    // would be -1, below the lower one.
    int c = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (c != value_) {
        value_ = c;
        refreshCaption();
        onValueChanged.fire();
    }
}

void Dropdown::setValueWithoutNotify(int v) {
    value_ = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    refreshCaption();
}

// Upward only if the rows overrun the bottom and all fit above. On a screen 600 high, a box at y
// 500, 40 high, with 4 options would reach 700, while upward the rows start at 340, so it flips.
// With room on neither side it opens downward.
bool Dropdown::opensUpward() const {
    const RectTransform* r = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!r) {
        return false;
    }
    Rect sr = r->screenRect();
    const float rows = static_cast<float>(options_.size());
    const float bottom = sr.y + sr.height * (rows + 1);
    return bottom > screenSize().y && sr.y - sr.height * rows >= 0;
}

Rect Dropdown::rowScreenRect(int i) const {
    const RectTransform* r = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!r) {
        return {};
    }
    Rect sr = r->screenRect();
    const float n = static_cast<float>(options_.size());
    const float y = opensUpward() ? sr.y - sr.height * (n - static_cast<float>(i))
                                  : sr.y + sr.height * static_cast<float>(i + 1);
    return {sr.x, y, sr.width, sr.height};
}

bool Dropdown::hitsOutsideRect(Vec2 p) const {
    if (!open_) {
        return false;
    }
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        if (rowScreenRect(i).contains(p)) {
            return true;
        }
    }
    return false;
}

void Dropdown::pointerUp(Vec2 p, bool inside) {
    if (open_) {
        for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
            if (rowScreenRect(i).contains(p)) {
                // Closed before setValue, so a callback sees a closed list. A control that is not
                // interactable closes without changing its value.
                open_ = false;
                if (interactable) {
                    setValue(i);
                }
                return;
            }
        }
        open_ = false;
        return;
    }
    if (inside && interactable && !options_.empty()) {
        open_ = true;
    }
}

void Dropdown::refreshCaption() {
    if (!gameObject()) {
        return;
    }
    GameObject* o = captionObject_.empty() ? gameObject() : gameObject()->findInChildren(captionObject_);
    Label* caption = o ? o->getComponentInChildren<Label>() : nullptr;
    if (caption) {
        caption->text = value_ < static_cast<int>(options_.size()) ? options_[value_] : std::string();
    }
}

void Dropdown::start() {
    // configure stores the value without touching the caption, so it is written here.
    refreshCaption();
}

void Dropdown::configure(ComponentSettings& s) {
    configureSelectable(s);
    s.read("options", options_);
    s.read("value", value_);
    s.read("captionLabel", captionObject_);
    value_ = options_.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    readAction(s, "onValueChanged", onValueChanged);
}

Label* InputField::textLabel() const {
    GameObject* o = gameObject() ? gameObject()->findInChildren(textObject_) : nullptr;
    return o ? o->getComponent<Label>() : nullptr;
}

Label* InputField::placeholderLabel() const {
    GameObject* o = gameObject() ? gameObject()->findInChildren(placeholderObject_) : nullptr;
    return o ? o->getComponent<Label>() : nullptr;
}

void InputField::refreshLabels() {
    if (Label* l = textLabel()) {
        l->text = text_;
    }
    if (Label* p = placeholderLabel()) {
        p->setEnabled(text_.empty());
    }
}

void InputField::setText(std::string text) {
    // Typed text arrives valid (see InputEvent::textInput); text set by code is held to the same rule, so
    // that the limit counts characters and nothing downstream meets a broken sequence.
    if (!isValidUtf8(text)) {
        text = dropInvalidUtf8(text);
    }
    if (characterLimit > 0) {
        // Cuts by characters, not bytes: a limit of 3 turns "añbc" into "añb", which is 4 bytes
        // long. A limit of 0 means none.
        text.resize(utf8Prefix(text, static_cast<std::size_t>(characterLimit)).size());
    }
    // Compared before the move below empties text. The event waits until the labels are up to
    // date, so a callback sees both.
    bool changed = text != text_;
    text_ = std::move(text);
    refreshLabels();
    if (changed) {
        onValueChanged.fire();
    }
}

// Sets only the field's own flag; keys and text reach it through the reference that ui::focus or
// ui::handleEvent keeps. A repeated call returns early, so onEndEdit fires once per loss of focus.
void InputField::setFocused(bool on) {
    if (focused_ == on) {
        return;
    }
    focused_ = on;
    if (!on) {
        onEndEdit.fire();
    }
}

void InputField::typeText(std::string_view utf8) {
    if (!interactable) {
        return;
    }
    // Control characters never enter a field (a window may send them as text). They are taken out after
    // the broken sequences, so that a control byte between two halves never joins them into a character.
    std::string clean;
    for (char c : dropInvalidUtf8(utf8)) {
        // The cast matters where char is signed: bytes of 0x80 and above would be negative there
        // and be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            clean += c;
        }
    }
    if (characterLimit > 0) {
        // A paste of megabytes into a field of twenty characters keeps only what fits.
        const std::size_t have = utf8Length(text_), limit = static_cast<std::size_t>(characterLimit);
        // With 18 characters held and a limit of 20, 2 more fit. The comparison keeps the unsigned
        // subtraction from wrapping round when the field is over its limit.
        clean.resize(utf8Prefix(clean, have < limit ? limit - have : 0).size());
    }
    setText(text_ + clean);
}

void InputField::backspace() {
    if (text_.empty() || !interactable) {
        return;
    }
    std::size_t n = utf8Length(text_);
    // Removes a whole character, not a byte: "añ" has 2 characters in 3 bytes and becomes "a".
    setText(std::string(utf8Prefix(text_, n - 1)));
}

void InputField::submit() {
    if (!focused_) {
        return;
    }
    // onSubmit runs before onEndEdit. If its callback already took the focus away, setFocused
    // returns early and onEndEdit does not fire twice.
    onSubmit.fire();
    setFocused(false);
}

void InputField::pointerUp(Vec2, bool inside) {
    if (inside && interactable) {
        setFocused(true);
    }
}

void InputField::start() {
    refreshLabels();
}

void InputField::configure(ComponentSettings& s) {
    configureSelectable(s);
    s.read("text", text_);
    s.read("characterLimit", characterLimit);
    s.read("textLabel", textObject_);
    s.read("placeholder", placeholderObject_);
    if (characterLimit < 0) {
        s.fail("characterLimit", "is negative");
    }
    readAction(s, "onValueChanged", onValueChanged);
    readAction(s, "onEndEdit", onEndEdit);
    readAction(s, "onSubmit", onSubmit);
}

} // namespace engine
