/*
 * Turns queued pointer and key events into the state that the game polls during a frame. A frame
 * takes the queue with takeQueued, clears the one-frame state with beginFrame, then hands the
 * events to apply in order. Held keys and the pointer's position carry over from frame to frame.
 */
#include "engine/input/input.h"

#include "engine/core/context.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

Key keyFromName(std::string_view name) {
    static const std::pair<std::string_view, Key> names[] = {
        {"escape", Key::Escape},       {"back", Key::Escape},   {"enter", Key::Enter}, {"return", Key::Enter},
        {"backspace", Key::Backspace}, {"delete", Key::Delete}, {"tab", Key::Tab},     {"space", Key::Space},
        {"left", Key::Left},           {"right", Key::Right},   {"up", Key::Up},       {"down", Key::Down},
        {"home", Key::Home},           {"end", Key::End},
    };
    // Tools write key names in either case ("Escape", "escape"); the names are ASCII.
    auto same = [](std::string_view a, std::string_view b) {
        // The four-iterator form of std::equal also compares lengths, so "esc" does not match
        // "escape".
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            return lower(x) == lower(y);
        });
    };
    for (const auto& [n, k] : names) {
        if (same(n, name)) {
            return k;
        }
    }
    return Key::Unknown;
}

std::vector<InputEvent> Input::takeQueued() {
    std::vector<InputEvent> events;
    // The swap leaves the queue empty, so an event pushed while these are handled waits for the
    // next call.
    events.swap(queue_);
    return events;
}

void Input::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    path_.clear();
    // Starting from the old position makes the first move of the frame a segment rather than a
    // lone point.
    if (pointerPresent_) {
        path_.push_back(pointer_);
    }
}

void Input::apply(const InputEvent& e) {
    const bool pointer = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp ||
                         e.type == InputEvent::Type::PointerMove;
    if (pointer) {
        // A finger that lands was nowhere before: its path begins where it touches.
        if (!pointerPresent_ || (e.touch && e.type == InputEvent::Type::PointerDown && !pointerHeld_)) {
            path_.clear();
        }
        // A repeated position adds no point: a press and release both at (5, 5) leave one point
        // there.
        if (path_.empty() || !(path_.back() == e.position)) {
            path_.push_back(e.position);
        }
    }
    switch (e.type) {
    case InputEvent::Type::PointerDown:
        pointer_ = e.position;
        pointerHeld_ = true;
        pointerPresent_ = true;
        break;
    case InputEvent::Type::PointerUp:
        pointer_ = e.position;
        pointerHeld_ = false;
        if (e.touch) {
            pointerPresent_ = false;
        }
        break;
    case InputEvent::Type::PointerMove:
        pointer_ = e.position;
        pointerPresent_ = true;
        break;
    case InputEvent::Type::KeyDown:
        // Only a change from up to down counts, so a repeated KeyDown for a held key is not a new
        // press. A press and release within one frame set both down_ and up_, although held_ ends
        // false.
        if (!held_[index(e.key)]) {
            down_[index(e.key)] = true;
        }
        held_[index(e.key)] = true;
        break;
    case InputEvent::Type::KeyUp:
        if (held_[index(e.key)]) {
            up_[index(e.key)] = true;
        }
        held_[index(e.key)] = false;
        break;
    // Text changes no state here; it is found only in the event itself.
    case InputEvent::Type::Text:
        break;
    }
}

Input& input() {
    assert(AppContext::current() && "no App is running");
    return AppContext::current()->owned<Input>();
}

} // namespace engine
