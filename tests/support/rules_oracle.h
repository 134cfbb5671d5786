#pragma once
// The rules of the game read straight from their tables, for the tests to hold the game's own rules
// against: nothing here calls the game's code, so a fault in the rules module cannot hide in both.

#include <array>

namespace rules_oracle {

// Dice per face index (0 for ones .. 5 for sixes).
using Counts = std::array<int, 6>;

struct Value {
    int points = 0;
    // The selection lets the player throw again.
    bool valid = false;
};

// The points of dice kept from one throw; the combinations of six count when all six dice were thrown.
inline Value byTheRules(const Counts& count, bool allSixThrown) {
    static constexpr int table[6][7] = {
        {0, 100, 200, 1000, 2000, 4000, 8000}, {0, 0, 0, 200, 400, 800, 1600},
        {0, 0, 0, 300, 600, 1200, 2400},       {0, 0, 0, 400, 800, 1600, 3200},
        {0, 50, 100, 500, 1000, 2000, 4000},   {0, 0, 0, 600, 1200, 2400, 4800},
    };
    int dice = 0;
    int singles = 0;
    int pairs = 0;
    int triples = 0;
    for (int c : count) {
        dice += c;
        singles += c == 1;
        pairs += c == 2;
        triples += c == 3;
    }
    if (allSixThrown && dice == 6 && (singles == 6 || pairs == 3 || triples == 2)) {
        return {singles == 6 ? 2000 : pairs == 3 ? 1500 : 2500, true};
    }
    Value v{0, dice > 0};
    for (int f = 0; f < 6; ++f) {
        v.points += table[f][count[f]];
        if ((f == 1 || f == 2 || f == 3 || f == 5) && (count[f] == 1 || count[f] == 2)) {
            v.valid = false;
        }
    }
    return v;
}

// One throw of the computer player far from the points limit, from its throw-or-bank test: below 350 it
// throws; with one or two dice left it adds the fives still lying and banks, unless they use up the six
// dice; otherwise it throws. `selection` is what it took from throw `h` of `n` dice; `points` and `n` become
// the turn's points and the dice thrown next. Whether it throws on.
inline bool computerThrowsOn(const Counts& h, Counts selection, int& points, int& n) {
    const bool six = n == 6;
    int dice = 0;
    for (int c : selection) {
        dice += c;
    }
    int aside = 6 - n + dice;
    points += byTheRules(selection, six).points;
    if (points >= 350 && (aside == 4 || aside == 5)) {
        points -= byTheRules(selection, six).points;
        aside += h[4] - selection[4];
        selection[4] = h[4];
        points += byTheRules(selection, six).points;
        if (aside != 6) {
            return false;
        }
    }
    n = aside == 6 ? 6 : 6 - aside;
    return true;
}

} // namespace rules_oracle
