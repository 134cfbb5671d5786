#pragma once
// Controls: button, toggle, slider, dropdown and input field. Their state and their hit testing live here
// so that headless runs and tests work without drawing; the renderer draws them from this state.
//
// A control's actions are plain callbacks. Scene files bind them by name to an action a component exposes
// (onClick="ovladanie.hodKockami", see Component::exposeAction); code binds them with a component as the
// owner so that a control never calls a component that is gone.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Image;
class Label;

// A bound action: a callback, or an object and action name resolved when it fires.
class Action {
public:
    Action() = default;
    // Fires `f` only while `owner` lives.
    void bind(const Component& owner, std::function<void()> f);
    // Fires the action `action` of the object `objectName` of the running scene (active or not).
    void bindByName(std::string objectName, std::string action);
    // A callback with no owner (tests); it must outlive the control.
    void bindUnowned(std::function<void()> f) { f_ = std::move(f); }
    void clear() { *this = Action(); }
    void fire() const;
    explicit operator bool() const { return static_cast<bool>(f_) || !objectName_.empty(); }

private:
    std::function<void()> f_;
    std::string objectName_, action_;
};

// A control that reacts to the pointer when interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    // The image on the same object, which shows the control's colour; nullptr when it has none.
    Image* image() const;
    Color imageColor() const;
    void setImageColor(Color c);

    // Pointer events routed by the UI; positions in screen pixels. Only called while interactable.
    virtual void pointerDown(Vec2) {}
    virtual void pointerDrag(Vec2) {}
    // `inside`: released over the control that took the press.
    virtual void pointerUp(Vec2, bool inside) { (void)inside; }
    // Extra screen area the control answers to (an open dropdown's list); empty by default.
    virtual bool hitsOutsideRect(Vec2) const { return false; }

    // What the UI keeps of this control once a press on it is released, for the input that follows: an
    // open list takes the next press and the arrow keys, a focused field the typing, and the slider or
    // toggle used last the keys (keyWhileKept).
    enum class Kept { Nothing, List, Field, Keys };
    virtual Kept keptAfterRelease() const { return Kept::Nothing; }
    // A key for the control the keys drive; true when it took the key.
    virtual bool keyWhileKept(Key) { return false; }

protected:
    void configureSelectable(ComponentSettings& s);
};

class Button : public Selectable {
public:
    Action onClick;
    void pointerUp(Vec2, bool inside) override;
    // Settings: interactable, onClick ("object.action").
    void configure(ComponentSettings& s) override;
};

class Toggle : public Selectable {
public:
    Action onValueChanged;
    bool isOn() const { return on_; }
    // Fires onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { on_ = on; }
    void pointerUp(Vec2, bool inside) override;
    Kept keptAfterRelease() const override { return Kept::Keys; }
    // Space switches it.
    bool keyWhileKept(Key key) override;
    // Settings: interactable, isOn, onValueChanged.
    void configure(ComponentSettings& s) override;

private:
    bool on_ = false;
};

class Slider : public Selectable {
public:
    Action onValueChanged;
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);
    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value at a screen x within the slider's rectangle (left = minimum). The knob's centre travels
    // between points a knob's radius inside the two ends, so that the knob never reaches past the
    // rectangle onto a label beside it; a press beyond either end of that travel gives the end's value.
    float valueAt(Vec2 screenPoint) const;
    // Where the knob's centre stands, on screen, for a value.
    Vec2 screenPointFor(float value) const;
    // The knob's radius and the part of the rectangle its centre travels, for a slider drawn in `r`.
    static float knobRadius(Rect r) { return r.height * 0.45f; }
    static Rect knobTrack(Rect r);

    void pointerDown(Vec2 p) override { setValue(valueAt(p)); }
    void pointerDrag(Vec2 p) override { setValue(valueAt(p)); }
    Kept keptAfterRelease() const override { return Kept::Keys; }
    // Left and Down step it down, Right and Up up: by 1 for whole numbers, else by a tenth of the range.
    bool keyWhileKept(Key key) override;
    // Settings: interactable, minValue, maxValue, wholeNumbers, value, onValueChanged.
    void configure(ComponentSettings& s) override;

private:
    float clampValue(float v) const;
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

// A list of entries with one selected. Tapping it opens the list under it (one row per entry, each as
// high as the dropdown), or above it when the list would run past the bottom of the screen; tapping a row
// selects that entry and closes the list, tapping elsewhere closes it. While open, Up and Down move the
// selection, Enter closes the list.
class Dropdown : public Selectable {
public:
    Action onValueChanged;
    const std::vector<std::string>& options() const { return options_; }
    void clearOptions();
    void addOptions(const std::vector<std::string>& options);
    int value() const { return value_; }
    // Clamped to the entries; fires onValueChanged when it changes.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    bool isOpen() const { return open_; }
    void close() { open_ = false; }
    // The list opens above the dropdown (it would not fit under it).
    bool opensUpward() const;
    // Screen rectangle of the open list's row i.
    Rect rowScreenRect(int i) const;

    void pointerUp(Vec2 p, bool inside) override;
    Kept keptAfterRelease() const override { return Kept::List; }
    bool hitsOutsideRect(Vec2 p) const override;
    void start() override;
    // Settings: interactable, options ("a|b|c"), value, captionLabel (descendant object holding the
    // caption's label, default: the first label below), onValueChanged.
    void configure(ComponentSettings& s) override;

private:
    void refreshCaption();
    std::vector<std::string> options_;
    int value_ = 0;
    bool open_ = false;
    std::string captionObject_;
};

// Text entry. Tapping it gives it the keyboard focus; typed text (from the window's text input: keys, an
// input method or a paste) is appended up to the character limit, Backspace removes the last character,
// Enter submits and ends the entry, a tap elsewhere ends it. Its text label shows the text with a caret at
// its end while focused; the placeholder shows only while the text is empty.
class InputField : public Selectable {
public:
    Action onValueChanged;
    Action onEndEdit;
    // Enter while focused, before the entry ends (a form's "add" on Enter).
    Action onSubmit;
    int characterLimit = 0; // characters (not bytes); 0 for no limit

    const std::string& text() const { return text_; }
    // Cut to the character limit; updates the labels; fires onValueChanged when it changes.
    void setText(std::string text);
    bool focused() const { return focused_; }
    void setFocused(bool on);
    // Typed text and keys while focused.
    void typeText(std::string_view utf8);
    void backspace();
    // Enter: fires onSubmit, then ends the entry.
    void submit();

    Label* textLabel() const;
    Label* placeholderLabel() const;

    void pointerUp(Vec2, bool inside) override;
    Kept keptAfterRelease() const override { return Kept::Field; }
    void start() override;
    // Settings: interactable, text, characterLimit, textLabel and placeholder (descendant object names;
    // defaults "Text" and "Placeholder"), onValueChanged, onEndEdit, onSubmit.
    void configure(ComponentSettings& s) override;

private:
    void refreshLabels();
    std::string text_;
    bool focused_ = false;
    std::string textObject_ = "Text", placeholderObject_ = "Placeholder";
};

} // namespace engine
