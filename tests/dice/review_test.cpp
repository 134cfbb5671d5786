#include "dice/optimum/review.h"
#include "tests/support/faces.h"

#include <gtest/gtest.h>

namespace {

using optimum::Counts;

using tambrel_test::countsOf;

// A short game whose every decision is known. Ada keeps a one and a five from her first throw and throws
// four dice (the solve keeps the one alone and throws five), then banks 1550 with a five from two dice;
// Bob keeps three ones and throws three dice, then banks 1200. Each figure is read from the solve's
// states by hand: the value of throwing on from the turn points and dice left after the choice, or the
// points banked.
TEST(Review, AScriptedGameGivesTheCostsOfTheSolve) {
    const optimum::Solver s;
    review::Record r;
    r.names = {"Ada", "Bob"};
    r.game = "test";
    r.turns = {1, 1};
    r.banked = {1550, 1200};
    r.decisions = {
        review::judge(0, 1, countsOf({1, 5, 2, 3, 4, 4}), 0, countsOf({1, 5}), true),
        review::judge(0, 1, countsOf({5, 2}), 1500, countsOf({5}), false),
        review::judge(1, 1, countsOf({1, 1, 1, 2, 3, 4}), 0, countsOf({1, 1, 1}), true),
        review::judge(1, 1, countsOf({1, 2, 6}), 1100, countsOf({1}), false),
    };
    const double adaBest = s.value(100, 5);
    const double adaMade = s.value(150, 4);
    EXPECT_DOUBLE_EQ(r.decisions[0].best, adaBest);
    EXPECT_DOUBLE_EQ(r.decisions[0].made, adaMade);
    EXPECT_GT(adaBest - adaMade, 0);
    EXPECT_DOUBLE_EQ(r.decisions[1].made, 1550);
    EXPECT_DOUBLE_EQ(r.decisions[1].best, std::max(1550.0, s.value(1550, 1)));
    EXPECT_DOUBLE_EQ(r.decisions[2].made, s.value(1000, 3));
    EXPECT_DOUBLE_EQ(r.decisions[3].made, 1200);

    const std::vector<review::PlayerSummary> sum = review::summarize(r);
    ASSERT_EQ(sum.size(), 2u);
    const double turn = s.throwing(0, 6);
    for (std::size_t p = 0; p < 2; ++p) {
        double given = 0;
        int best = 0;
        for (const review::Decision& d : r.decisions) {
            if (d.player == static_cast<int>(p)) {
                given += d.best - d.made;
                best += d.best - d.made < review::bestTolerance ? 1 : 0;
            }
        }
        EXPECT_NEAR(sum[p].givenAway, given, 1e-9);
        EXPECT_EQ(sum[p].decisions, 2);
        EXPECT_EQ(sum[p].bestChosen, best);
        EXPECT_NEAR(sum[p].expected, turn - given, 1e-9);
        EXPECT_NEAR(sum[p].luck, r.banked[p] - (turn - given), 1e-9);
    }
    ASSERT_FALSE(sum[0].costliest.empty());
    EXPECT_NEAR(sum[0].costliest[0].givenAway(), adaBest - adaMade, 1e-9);
    EXPECT_EQ(review::diceText(sum[0].costliest[0]), "[1] 2 3 4 4 [5]");

    // The record reads back as it was written; a record that is not one is refused.
    const std::optional<review::Record> back = review::fromJson(review::toJson(r));
    ASSERT_TRUE(back);
    EXPECT_EQ(review::toJson(*back), review::toJson(r));
    review::Record pastTheNames = r;
    pastTheNames.decisions[0].player = 2;
    EXPECT_FALSE(review::fromJson(review::toJson(pastTheNames)));
    EXPECT_FALSE(review::fromJson(engine::json::Value::parse("{\"names\": 1}")));
}

// A player who always takes the tips' choice gives away nothing, on every throw of six fresh dice and of
// three dice with 400 in the turn.
TEST(Review, FollowingTheTipsGivesAwayNothing) {
    review::Record r;
    r.names = {"Tips"};
    r.turns = {0};
    r.banked = {0};
    const optimum::Solver s;
    for (auto [dice, points] : {std::pair{6, 0}, std::pair{3, 400}}) {
        for (const optimum::Outcome& o : optimum::outcomes(dice)) {
            const optimum::Advice a = optimum::advise(s, o.faces, points);
            if (a.zeroThrow) {
                continue;
            }
            r.decisions.push_back(review::judge(0, 1, o.faces, points, a.selection, a.throwOn));
        }
    }
    const review::PlayerSummary p = review::summarize(r)[0];
    EXPECT_GT(p.decisions, 400);
    EXPECT_EQ(p.bestChosen, p.decisions);
    EXPECT_NEAR(p.givenAway, 0, 1e-9);
    EXPECT_TRUE(p.costliest.empty());
}

} // namespace
