#pragma once
// Hints at the table, for a person who turned them on in the settings: after a throw of theirs settles and
// scores, a mark lies on the felt in front of each die of the best selection (by the exact solve of a turn,
// dice/optimum), and the info line says in words whether to throw on or bank, with the points each choice
// comes to on average. The marks
// go away by themselves as soon as the dice are thrown again or handed to the next player. With hints off
// nothing of this runs.

#include "engine/core/component.h"

#include <array>

class TextSkript;

namespace engine {
class GameObject;
}

class Rada : public engine::Component {
public:
    // The table's call after every settled throw (person or computer).
    static void poHode(TextSkript& stol);

    // The dice marked now, by index, and the mark of each; for tests.
    std::array<bool, 6> oznacene() const;
    engine::GameObject* znacka(int i) const {
        return i >= 0 && i < 6 ? znacky_[static_cast<std::size_t>(i)] : nullptr;
    }

    // Hides the marks once their throw is over: a die without a settled face (a new throw) or the dice no
    // longer accepting selection (a zero throw, the next player).
    void update() override;

private:
    static Rada* pre(TextSkript& stol);

    TextSkript* stol_ = nullptr;
    std::array<engine::GameObject*, 6> znacky_{};
};
