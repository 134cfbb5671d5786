#include "dice/optimum/strengths.h"
#include "tests/support/faces.h"

#include <gtest/gtest.h>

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

TEST(Strengths, NamesRoundTrip) {
    for (optimum::Strength s :
         {optimum::Strength::seed, optimum::Strength::strong, optimum::Strength::expert}) {
        EXPECT_EQ(optimum::strengthFromName(optimum::nameOf(s)), s);
    }
    EXPECT_FALSE(optimum::strengthFromName("Strong").has_value());
}

} // namespace
