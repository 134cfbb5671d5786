#pragma once
// Pointer and keys. Events come from the window's driver (SDL) or are injected by a test or a script;
// both push the same InputEvent values, so an injected tap takes the path of a real one. Pointer
// coordinates are screen pixels, origin top-left, y down.

#include "engine/core/math.h"
#include "engine/core/utf8.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Key {
    Unknown,
    Escape, // the back key
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Count
};

// "escape" (also "back"), "enter" (also "return"), "backspace", "delete", "tab", "space", "left",
// "right", "up", "down", "home", "end"; Key::Unknown for anything else.
Key keyFromName(std::string_view name);

struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text };
    Type type = Type::PointerMove;
    Vec2 position{}; // pointer events
    Key key = Key::Unknown;
    std::string text; // Text: typed by the user, always valid UTF-8 (see textInput)
    // A touch leaves the screen with its release, so nothing is hovered after it; a mouse stays where it
    // was released and goes on hovering there.
    bool touch = false;

    static InputEvent pointerDown(Vec2 p, bool touch = false) {
        return {Type::PointerDown, p, Key::Unknown, {}, touch};
    }
    static InputEvent pointerUp(Vec2 p, bool touch = false) {
        return {Type::PointerUp, p, Key::Unknown, {}, touch};
    }
    static InputEvent pointerMove(Vec2 p, bool touch = false) {
        return {Type::PointerMove, p, Key::Unknown, {}, touch};
    }
    static InputEvent keyDown(Key k) { return {Type::KeyDown, {}, k, {}, false}; }
    static InputEvent keyUp(Key k) { return {Type::KeyUp, {}, k, {}, false}; }
    // Text from the window (keys, an input method, a paste) or a script, with its invalid UTF-8 sequences
    // dropped: every way text enters the game goes through here, so what follows never sees broken bytes.
    static InputEvent textInput(std::string_view t) {
        return {Type::Text, {}, Key::Unknown, dropInvalidUtf8(t), false};
    }
};

class Input {
public:
    // Queues an event for the next frame.
    void push(InputEvent event) { queue_.push_back(std::move(event)); }

    // Held at this frame (after this frame's events).
    bool key(Key k) const { return held_[index(k)]; }
    // Went down or up during this frame's events.
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }

    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    // The pointer has been seen (a mouse is always somewhere once moved; a touch only while down).
    bool pointerPresent() const { return pointerPresent_; }
    // The points the pointer went through during this frame's events, in order, starting from where it was
    // at the end of the last frame when it was present then. A new touch starts its own path. A fast swipe
    // crosses what lies between two of them, so hover follows the segments, not only the last point.
    const std::vector<Vec2>& pointerPath() const { return path_; }
    // Screen pixels per second over this frame's path (zero for a pointer at rest); set by the App, which
    // knows the frame's time.
    Vec2 pointerVelocity() const { return velocity_; }
    void setPointerVelocity(Vec2 v) { velocity_ = v; }

    // Engine internals: the App takes this frame's events and updates the state event by event.
    std::vector<InputEvent> takeQueued();
    void beginFrame();
    void apply(const InputEvent& event);
    bool hasQueued() const { return !queue_.empty(); }

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    std::vector<InputEvent> queue_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{}, down_{}, up_{};
    Vec2 pointer_{};
    std::vector<Vec2> path_;
    Vec2 velocity_{};
    bool pointerHeld_ = false;
    bool pointerPresent_ = false;
};

// The input of the running App.
Input& input();

} // namespace engine
