#include "dice/optimum/strengths.h"
#include "tests/support/faces.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

using optimum::Counts;

using tambrel_test::countsOf;

// Reach chances worked out by hand: one die from 300 reaches 350 on a one or a five (1/3); a total already
// there needs nothing; the minimum holds even for a smaller need; nothing reaches past every throw's reach.
TEST(Strengths, ReachChanceByHand) {
    EXPECT_NEAR(optimum::reachChance(350, 300, 1), 1.0 / 3, 1e-12);
    EXPECT_EQ(optimum::reachChance(400, 400, 2), 1.0);
    EXPECT_EQ(optimum::reachChance(50, 0, 6), optimum::reachChance(350, 0, 6));
    EXPECT_EQ(optimum::reachChance(1000000, 0, 6), 0.0);
    // More to reach is never likelier.
    for (int need = 350; need < 5000; need += 50) {
        EXPECT_GE(optimum::reachChance(need, 0, 6), optimum::reachChance(need + 50, 0, 6)) << need;
    }
}

// "strong" takes the exact turn optimum: with 1, 5 and four junk dice from nothing it keeps only the one
// and throws five dice; with 1500 in the turn and one die left after a five it banks.
TEST(Strengths, StrongFollowsTheTurnSolve) {
    const optimum::Choice c = optimum::strongChoice(countsOf({1, 5, 2, 3, 4, 4}), 0);
    EXPECT_EQ(c.selection, countsOf({1}));
    EXPECT_TRUE(c.throwOn);
    const optimum::Choice b = optimum::strongChoice(countsOf({5, 2}), 1500);
    EXPECT_EQ(b.selection, countsOf({5}));
    EXPECT_FALSE(b.throwOn);
}

// In the last round the expert throws on while its total would not pass the leader's, and banks once it
// would; the points player takes the safe bank far from the end.
TEST(Strengths, ExpertInTheLastRoundPlaysToPassTheLeader) {
    optimum::Table t;
    t.totals = {10400, 9000};
    t.seat = 1;
    t.limit = 10000;
    t.lastRound = true;
    // 1000 in the turn, four dice thrown: banking would leave it 400 short, so it throws on.
    optimum::Choice c = optimum::expertChoice(countsOf({1, 2, 3, 4}), 900, t, nullptr);
    EXPECT_TRUE(c.throwOn);
    EXPECT_EQ(c.selection, countsOf({1}));
    // With 1500 banked it would pass: it banks.
    c = optimum::expertChoice(countsOf({1, 2, 3, 4}), 1400, t, nullptr);
    EXPECT_FALSE(c.throwOn);
    // The points player banks 1000 with three dice left after the one.
    EXPECT_FALSE(optimum::strongChoice(countsOf({1, 2, 3, 4}), 900).throwOn);
}

// The solve of a two-player game on a short limit: neither seat is far ahead at the start, a total near the
// limit against nothing is far ahead, every chance is one, and a bank that takes the last seat to the limit,
// which wins at once, is taken where the points player throws on.
TEST(Strengths, WinTableOfAShortGame) {
    const optimum::WinTable w(2000, true);
    EXPECT_NEAR(w.start(0, 0, 0), 0.5, 0.1);
    EXPECT_GT(w.start(0, 1750, 0), 0.8);
    EXPECT_GT(w.start(1, 1750, 0), 0.8);
    EXPECT_LT(w.start(0, 0, 1750), 0.2);
    for (int seat : {0, 1}) {
        for (int a = 0; a < 2000; a += 250) {
            for (int b = 0; b < 2000; b += 250) {
                const double p = w.start(seat, a, b);
                EXPECT_GE(p, 0.0);
                EXPECT_LE(p, 1.0);
                EXPECT_LE(w.start(seat, a, b + 250), p + 1e-9) << "more for the other is never better";
            }
        }
    }
    optimum::Table t;
    t.totals = {500, 1600};
    t.seat = 1;
    t.limit = 2000;
    const Counts straight = countsOf({1, 2, 3, 4, 5, 6});
    const optimum::Choice c = optimum::expertChoice(straight, 0, t, &w);
    EXPECT_EQ(c.selection, straight);
    EXPECT_FALSE(c.throwOn);
    EXPECT_TRUE(optimum::strongChoice(straight, 0).throwOn);
}

// Two players of fixed strengths to `limit`, played throw by throw with drawn dice: an account of the game
// of its own (seat order, the bank minimum, bankruptcy, the last round, ties) to hold the exact chances to.
struct Drawn {
    double first = 0;
    double tie = 0;
};
Drawn drawnGames(optimum::Strength s0, optimum::Strength s1, int limit, int games, std::mt19937& rng) {
    std::uniform_int_distribution<int> die(0, 5);
    Drawn d;
    for (int g = 0; g < games; ++g) {
        int total[2] = {0, 0};
        bool lastRound = false;
        int leader = 0;
        for (int seat = 0;; seat = 1 - seat) {
            if (seat == 0 && lastRound) {
                break;
            }
            const optimum::Strength s = seat == 0 ? s0 : s1;
            int points = 0;
            int n = 6;
            for (bool first = true;; first = false) {
                Counts h{};
                for (int i = 0; i < n; ++i) {
                    ++h[static_cast<std::size_t>(die(rng))];
                }
                if (rules::isZeroThrow(h, n)) {
                    points = 0;
                    if (first) {
                        total[seat] = 0;
                    }
                    break;
                }
                int gain = 0;
                bool banks = true;
                int next = 0;
                if (s == optimum::Strength::seed) {
                    const optimum::ComputerMove mv = optimum::computerMove(h, n, points,
                                                                           {.bankedPoints = total[seat],
                                                                            .leaderPoints = leader,
                                                                            .pointsLimit = limit,
                                                                            .lastRound = lastRound});
                    gain = mv.gain;
                    banks = mv.banks;
                    next = mv.next;
                } else {
                    const optimum::Choice c = optimum::strongChoice(h, points);
                    gain = rules::selectionValue(c.selection, n);
                    banks = !(c.throwOn && rules::allowsThrow(c.selection, n));
                    const int taken = rules::countOf(c.selection);
                    next = taken == n ? 6 : n - taken;
                }
                points += gain;
                if (banks) {
                    break;
                }
                n = next;
            }
            total[seat] += points >= rules::bankMinimum ? points : 0;
            if (!lastRound && total[seat] >= limit) {
                lastRound = true;
                leader = total[seat];
            }
            if (seat == 1 && lastRound) {
                break;
            }
        }
        d.first += total[0] > total[1] ? 1 : 0;
        d.tie += total[0] == total[1] ? 1 : 0;
    }
    d.first /= games;
    d.tie /= games;
    return d;
}

// The exact chances of a pairing match games drawn throw by throw with the same choices (within four
// standard errors), and they add up.
TEST(Strengths, PairingChancesMatchDrawnGames) {
    constexpr int limit = 1000;
    optimum::Pairings p(limit, true, nullptr);
    std::mt19937 rng(5);
    for (auto [s0, s1] : {std::pair{optimum::Strength::strong, optimum::Strength::seed},
                          std::pair{optimum::Strength::seed, optimum::Strength::strong}}) {
        const optimum::PairingChances c = p.play(s0, s1);
        EXPECT_NEAR(c.first + c.second + c.tie, 1.0, 1e-9);
        constexpr int games = 3000;
        const Drawn d = drawnGames(s0, s1, limit, games, rng);
        const double se = std::sqrt(c.first * (1 - c.first) / games);
        EXPECT_NEAR(d.first, c.first, 4 * se) << optimum::nameOf(s0) << " first";
        EXPECT_NEAR(d.tie, c.tie, 4 * std::sqrt(c.tie / games) + 1e-3);
    }
    EXPECT_LT(p.dropped(), 1e-12);
}

// The expert against itself plays the game its win table solves: on a table of 50-point steps (no
// interpolation) the exact chance of the first seat (a tie is its win there) is the table's own figure.
TEST(Strengths, ExpertAgainstItselfIsItsWinTable) {
    constexpr int limit = 600;
    const optimum::WinTable w(limit, true, 50);
    optimum::Pairings p(limit, true, &w, 2);
    const optimum::PairingChances c = p.play(optimum::Strength::expert, optimum::Strength::expert);
    EXPECT_NEAR(c.first + c.tie, w.start(0, 0, 0), 1e-3);
}

TEST(Strengths, NamesRoundTrip) {
    for (optimum::Strength s :
         {optimum::Strength::seed, optimum::Strength::strong, optimum::Strength::expert}) {
        EXPECT_EQ(optimum::strengthFromName(optimum::nameOf(s)), s);
    }
    EXPECT_FALSE(optimum::strengthFromName("Strong").has_value());
}

} // namespace
