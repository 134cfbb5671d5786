#pragma once
// Pieces shared by the solve of a turn (optimum.cpp) and the solves behind the stronger computer players
// (strengths.cpp).

#include "rules/rules.h"

#include <array>
#include <cstddef>

namespace optimum::detail {

// Calls f(selection) for every sub-multiset of `faces`, the empty one included.
template <class F> void forEachSelection(const rules::Counts& faces, F&& f) {
    rules::Counts s{};
    auto walk = [&](auto&& self, int face) -> void {
        if (face == 6) {
            f(static_cast<const rules::Counts&>(s));
            return;
        }
        for (int k = 0; k <= faces[static_cast<std::size_t>(face)]; ++k) {
            s[static_cast<std::size_t>(face)] = k;
            self(self, face + 1);
        }
        s[static_cast<std::size_t>(face)] = 0;
    };
    walk(walk, 0);
}

// The dice of the next throw after taking `taken` of `dice`: all six again when every die scored.
inline int nextDice(int dice, int taken) {
    return taken == dice ? 6 : dice - taken;
}

// A scoring outcome of n dice reduced to what a solve over turn points needs: the most it can bank, and per
// number of dice taken the most a selection that allows another throw is worth (0: none). Taking the most
// valuable selection of each size is enough wherever more turn points are never worse.
struct Offer {
    double probability = 0;
    int bankValue = 0;
    std::array<int, 7> bestByTaken{};
};

} // namespace optimum::detail
