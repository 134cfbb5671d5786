#include "dice/die.h"
#include "dice/dieces.h"
#include "dice/optimum/optimum.h"
#include "tests/support/faces.h"
#include "tests/support/rules_oracle.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using optimum::Counts;

using tambrel_test::countsOf;

// The rules' scoring must be the dice set's and the table's: every throw of one to six dice, every
// selection from it, tapped die by die into the real dice set with the other dice set aside.
TEST(OptimumScoring, AgreesWithTheDiceSetOnEveryThrowAndSelection) {
    std::array<Die, 6> dice;
    int checked = 0;
    for (int n = 1; n <= 6; ++n) {
        for (const optimum::Outcome& o : optimum::outcomes(n)) {
            // The thrown dice in slots 0..n-1 in face order; the others lie aside showing a six.
            std::vector<int> faces;
            for (int f = 0; f < 6; ++f) {
                faces.insert(faces.end(), static_cast<std::size_t>(o.faces[static_cast<std::size_t>(f)]), f);
            }
            int bestValue = 0;
            for (unsigned mask = 0; mask < (1u << n); ++mask) {
                Dieces set(nullptr, nullptr, nullptr);
                Counts sel{};
                for (int i = 0; i < 6; ++i) {
                    set.k[i] = &dice[i];
                    dice[i].ustalenaHodnotaKocky = i < n ? faces[static_cast<std::size_t>(i)] : 5;
                    dice[i].isEnabled = i < n;
                    dice[i].isSelected = i >= n;
                }
                set.jePovolenySelect = true;
                for (int i = 0; i < n; ++i) {
                    if (mask & (1u << i)) {
                        set.SpracujSelekt(i);
                        ++sel[static_cast<std::size_t>(faces[static_cast<std::size_t>(i)])];
                    }
                }
                ASSERT_EQ(set.bodyAktualHodu, rules::selectionValue(sel, n)) << "n " << n << " mask " << mask;
                ASSERT_EQ(set.jePovolenyHod, rules::allowsThrow(sel, n)) << "n " << n << " mask " << mask;
                const rules_oracle::Value byTable = rules_oracle::byTheRules(sel, n == 6);
                ASSERT_EQ(set.bodyAktualHodu, byTable.points) << "n " << n << " mask " << mask;
                ASSERT_EQ(set.jePovolenyHod, byTable.valid) << "n " << n << " mask " << mask;
                bestValue = std::max(bestValue, set.bodyAktualHodu);
                ++checked;
            }
            // A zero throw is one from which no selection scores.
            EXPECT_EQ(rules::isZeroThrow(o.faces, n), bestValue == 0);
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(OptimumOutcomes, ZeroChancesAreTheCountedOnes) {
    // No one or five, no face three times, and with six dice not three pairs: counted by hand.
    const std::array<double, 7> zero = {
        0, 4.0 / 6, 16.0 / 36, 60.0 / 216, 204.0 / 1296, 600.0 / 7776, 1080.0 / 46656};
    for (int n = 1; n <= 6; ++n) {
        double sum = 0;
        for (const optimum::Outcome& o : optimum::outcomes(n)) {
            sum += o.probability;
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << n;
        EXPECT_NEAR(optimum::zeroChance(n), zero[static_cast<std::size_t>(n)], 1e-12) << n;
    }
}

class OptimumSolve : public ::testing::Test {
protected:
    static const optimum::Solver& solver() {
        static const optimum::Solver s;
        return s;
    }
};

TEST_F(OptimumSolve, SmallCasesWorkedByHand) {
    const optimum::Solver& s = solver();
    // One die left with 300 points: 300 cannot be banked, so the die is thrown; a one (400) or a five (350)
    // sets all six aside, and the turn goes on from there with six dice or banks; anything else loses.
    EXPECT_DOUBLE_EQ(s.value(300, 1), (s.value(400, 6) + s.value(350, 6)) / 6);
    EXPECT_GT(s.value(300, 1), (400 + 350) / 6.0);
    // With 1000 points and one die the same throw is worth far less than the 1000 in hand.
    EXPECT_DOUBLE_EQ(s.throwing(1000, 1), (s.value(1100, 6) + s.value(1050, 6)) / 6);
    EXPECT_LT(s.throwing(1000, 1), 1000);
    EXPECT_DOUBLE_EQ(s.value(1000, 1), 1000);
    // Nothing below the bank minimum can be banked: with two dice and 0 points the value is all risk.
    EXPECT_DOUBLE_EQ(s.value(0, 2), s.throwing(0, 2));

    // Six ones: 8000, all six set aside; with six fresh dice the 8000 are worth risking.
    optimum::Advice a = optimum::advise(s, countsOf({1, 1, 1, 1, 1, 1}), 0);
    EXPECT_EQ(a.selection, countsOf({1, 1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(a.bankNow, 8000);
    EXPECT_TRUE(a.throwOn);
    EXPECT_EQ(a.diceAfter, 6);
    EXPECT_DOUBLE_EQ(a.expected, s.value(8000, 6));
    EXPECT_GT(a.expected, 8000);
    // Far past the bound banking always wins.
    a = optimum::advise(s, countsOf({1, 1, 1, 1, 1, 1}), 20000);
    EXPECT_FALSE(a.throwOn);
    EXPECT_DOUBLE_EQ(a.expected, 28000);
}

TEST_F(OptimumSolve, ValuesBehaveAsTheProofSays) {
    const optimum::Solver& s = solver();
    const int b = s.bound();
    EXPECT_GT(b, 15000);
    EXPECT_LT(b, 30000);
    for (int n = 1; n <= 6; ++n) {
        // At the bound throwing on is no better than banking, and the value never falls as points grow.
        EXPECT_LE(s.throwing(b, n), b + 1e-9) << n;
        for (int t = 50; t <= b; t += 50) {
            EXPECT_GE(s.value(t, n), s.value(t - 50, n) - 1e-9) << t << " " << n;
        }
    }
    // Other residues solve the same way: 30 points more than a level of residue 0 is worth at least as much.
    const optimum::Solver odd(30);
    EXPECT_GE(odd.value(330, 3), s.value(300, 3));
    EXPECT_DOUBLE_EQ(odd.value(30 + 50 * 100, 1), 30 + 50 * 100);
}

// Plays whole turns with random dice under a policy and returns the mean banked points.
template <class Policy> double simulate(int turns, Policy policy) {
    std::mt19937_64 rng(20261224);
    std::uniform_int_distribution<int> face(0, 5);
    double sum = 0;
    for (int turn = 0; turn < turns; ++turn) {
        int points = 0;
        int n = 6;
        while (true) {
            Counts h{};
            for (int i = 0; i < n; ++i) {
                ++h[static_cast<std::size_t>(face(rng))];
            }
            if (rules::isZeroThrow(h, n)) {
                break;
            }
            if (!policy(h, points, n)) {
                sum += points;
                break;
            }
        }
    }
    return sum / turns;
}

TEST_F(OptimumSolve, ExpectedTurnsMatchPlayedTurns) {
    const optimum::Solver& s = solver();
    const double best = s.throwing(0, 6);
    const double computer = optimum::computerExpected();
    EXPECT_LT(computer, best);
    EXPECT_GT(computer, 0.5 * best);

    // The standard deviation of a turn's points is below 1500, so 100000 turns put the mean within 20 of the
    // exact figure at far beyond four standard errors.
    const double bestPlayed = simulate(100000, [&](const Counts& h, int& points, int& n) {
        optimum::Advice a = optimum::advise(s, h, points);
        points += rules::selectionValue(a.selection, n);
        n = a.diceAfter;
        return a.throwOn;
    });
    EXPECT_NEAR(bestPlayed, best, 20);

    // The computer's rules restated from its throw-or-bank test.
    const double computerPlayed = simulate(100000, [](const Counts& h, int& points, int& n) {
        return rules_oracle::computerThrowsOn(h, rules::computerSelection(h, n), points, n);
    });
    EXPECT_NEAR(computerPlayed, computer, 20);
}

struct ComputerCase {
    std::vector<int> thrown; // face values
    std::vector<int> takes;
};

TEST(OptimumComputer, TakesDiceInItsOrderOfPreference) {
    const std::vector<ComputerCase> cases = {
        {{1, 1, 5, 5, 3, 4}, {1, 1}},             // the fives stay: four aside would not complete six
        {{5, 3, 4, 6, 2, 2}, {5}},                // one five, five dice thrown on
        {{2, 2, 2, 3, 4, 6}, {2, 2, 2}},          // the three twos
        {{1, 1, 1, 2, 2, 2}, {1, 1, 1, 2, 2, 2}}, // the ones, then the twos that complete six
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}, // a straight
        {{2, 2, 3, 3, 6, 6}, {2, 2, 3, 3, 6, 6}}, // three pairs
        {{2, 2, 2, 5, 5, 5}, {5, 5, 5}},          // fives come first and the twos are left
        {{1, 2, 2, 2, 5, 5}, {1, 2, 2, 2, 5, 5}}, // the one, then fives and twos complete six
        {{4, 4, 4, 4, 5, 3}, {4, 4, 4, 4}},       // a group taken, the single five left
        {{1, 5}, {1, 5}},                         // the five completes six
        {{2, 3, 4, 6, 6, 3}, {}},                 // nothing scores
    };
    for (const ComputerCase& c : cases) {
        const int n = static_cast<int>(c.thrown.size());
        EXPECT_EQ(rules::computerSelection(countsOf(c.thrown), n), countsOf(c.takes))
            << ::testing::PrintToString(c.thrown);
    }
}

} // namespace
