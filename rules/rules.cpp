/*
 * Scores dice selections and drives the computer player's choices with pure functions over six
 * face counts, so no state is shared and no call order is needed. A selection is first tested as a
 * combination of six, and only when that fails is it summed face by face. The computer's pick uses
 * the same zero-throw test as the rules, while its throw-or-stop decision works from totals the
 * caller has already gathered.
 */
#include "rules/rules.h"

#include <algorithm>

namespace rules {

namespace {

// Three of a kind per face index; each further die of the face doubles it.
constexpr std::array<int, 6> triple = {1000, 200, 300, 400, 500, 600};

int facesWith(const Counts& c, int n) {
    return static_cast<int>(std::count(c.begin(), c.end(), n));
}

int combinationValue(Combination c) {
    switch (c) {
    case Combination::Straight:
        return 2000;
    case Combination::ThreePairs:
        return 1500;
    case Combination::TwoTriples:
        return 2500;
    case Combination::None:
        break;
    }
    return 0;
}

} // namespace

int countOf(const Counts& c) {
    int n = 0;
    for (int x : c) {
        n += x;
    }
    return n;
}

int groupValue(int face, int n) {
    if (n >= 3) {
        // Each die past three shifts left once: four ones give 1000 << 1 = 2000, six fives 500 <<
        // 3 = 4000.
        return triple[static_cast<std::size_t>(face)] << (n - 3);
    }
    if (face == 0) {
        return 100 * n;
    }
    if (face == 4) {
        return 50 * n;
    }
    return 0;
}

Combination combinationOf(const Counts& selection, int thrown) {
    if (thrown != 6 || countOf(selection) != 6) {
        return Combination::None;
    }
    if (facesWith(selection, 1) == 6) {
        return Combination::Straight;
    }
    if (facesWith(selection, 2) == 3) {
        return Combination::ThreePairs;
    }
    if (facesWith(selection, 3) == 2) {
        return Combination::TwoTriples;
    }
    return Combination::None;
}

int selectionValue(const Counts& selection, int thrown) {
    // A combination replaces the group sum: triples of ones and twos give 2500, not 1000 + 200.
    if (int v = combinationValue(combinationOf(selection, thrown)); v > 0) {
        return v;
    }
    int v = 0;
    for (int f = 0; f < 6; ++f) {
        v += groupValue(f, selection[static_cast<std::size_t>(f)]);
    }
    return v;
}

bool allowsThrow(const Counts& selection, int thrown) {
    if (combinationOf(selection, thrown) != Combination::None) {
        return true;
    }
    if (countOf(selection) == 0) {
        return false;
    }
    // Ones and fives are left out because they score singly.
    for (int f : {1, 2, 3, 5}) {
        int n = selection[static_cast<std::size_t>(f)];
        if (n == 1 || n == 2) {
            return false;
        }
    }
    return true;
}

bool isZeroThrow(const Counts& throwFaces, int thrown) {
    if (throwFaces[0] > 0 || throwFaces[4] > 0) {
        return false;
    }
    for (int x : throwFaces) {
        if (x > 2) {
            return false;
        }
    }
    // Three pairs without ones or fives still score; a straight has already left through its one.
    return !(thrown == 6 && facesWith(throwFaces, 2) == 3);
}

Counts computerSelection(const Counts& h, int thrown) {
    Counts sel{};
    if (isZeroThrow(h, thrown)) {
        return sel;
    }
    // Taken whole before the picks below, which would keep only the one of a straight, 100 points
    // instead of 2000.
    if (thrown == 6 && (facesWith(h, 1) == 6 || facesWith(h, 2) == 3)) {
        return h;
    }
    sel[0] = h[0];
    for (int f : {2, 3, 5}) {
        if (h[static_cast<std::size_t>(f)] >= 3) {
            sel[static_cast<std::size_t>(f)] = h[static_cast<std::size_t>(f)];
        }
    }
    if (h[1] >= 4) {
        sel[1] = h[1];
    }
    const bool took = countOf(sel) > 0;
    // Counts dice from earlier throws plus those picked so far, before any fives or a lone triple
    // of twos.
    const int aside = 6 - thrown + countOf(sel);
    const int fives = h[4];
    if (fives >= 3 || fives + aside == 6) {
        sel[4] = fives;
    } else if (h[1] == 3 && fives + aside == 3) {
        sel[4] = fives;
        sel[1] = 3;
    } else if (took) {
    } else if (fives >= 1) {
        sel[4] = 1;
    } else if (h[1] >= 3) {
        sel[1] = h[1];
    }
    return sel;
}

Counts computerAddsAtStop(const Counts& lying) {
    Counts add{};
    add[4] = lying[4];
    return add;
}

bool computerThrows(const ComputerTurn& s) {
    // What the player would have banked after this turn.
    const std::int64_t total = s.turnPoints + s.bankedPoints;
    const int u = s.diceAside;
    if (s.turnPoints < bankMinimum) {
        return true;
    }
    // Both comparisons are strict, so merely equalling the leader or the limit does not stop the
    // turn here.
    if (total > s.leaderPoints && total > s.pointsLimit && u != 6) {
        return false;
    }
    // In the last round a tie with the leader is enough to stop here.
    if (u >= 4 && (!s.lastRound || total >= s.leaderPoints) && s.selected != 0 && u != 6) {
        return false;
    }
    return s.selectionAllowsThrow;
}

} // namespace rules
