#include "dice/optimum/optimum.h"

#include "dice/optimum/selections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// Why the solve may stop at a finite number of turn points
// ---------------------------------------------------------
// Turn points only grow during a turn, and they are unbounded: hot dice let a turn go on for ever. The
// solver therefore needs a level B from which banking is best in every state, so that value(t, n) = t for
// t >= B and only the states below B are unknowns.
//
// For n dice let z(n) be the chance that a throw of n dice scores nothing and g(n) the expected value of the
// largest selection that can be taken from the throw (0 on a throw that scores nothing). Take
// B = max over n of g(n) / z(n), and at least the bank minimum.
//
// Start at t >= B with any way of playing on. Let Y(k) be the turn points after k more throws while the turn
// is alive, and 0 once a throw has scored nothing; a turn that stops after k throws banks exactly Y(k),
// because the points are at least B, which is above the bank minimum. While alive at s points with n dice,
// the next throw gives E[Y(k+1)] = (1 - z(n)) s + E[v], where v is the value the player chooses to take
// (0 on a zero throw). Since v is at most the largest selection, E[v] <= g(n) <= z(n) s whenever s >= B, so
// E[Y(k+1)] <= s. Points never fall while alive, so every later state is at or above B as well: Y is a
// non-negative supermartingale. By optional stopping for non-negative supermartingales (Fatou's lemma
// covers stopping times that may be infinite; a turn that never stops ends in a zero throw with probability
// one, since every throw has a chance of at least z(6) > 0 of scoring nothing) the expected banked points of
// any way of playing on are at most Y(0) = t. Banking at once gets exactly t, so it is best.
//
// With these rules the quotients for one to six dice are about 37, 112, 312, 912, 2926 and 18492 (six dice
// score 428 on average and nothing one time in 43), so B rounds up to 18500 and the solve has 370 levels of
// turn points per residue.
//
// Two further facts keep the solve small. Every selection that allows another throw is worth at least 50
// (each of its dice is a one, a five, in a group of three or more, or part of a combination), so a state's
// value depends only on states with more points: one pass from B down to 0 solves them all, with no
// iteration. And value(t, n) never falls as t grows (playing from t + d as one would from t banks d more
// whenever the other banks, and may bank where the other could not), so of all the selections that leave
// the same number of dice only the one worth most needs to be looked at.

namespace optimum {

using rules::allowsThrow;
using rules::computerSelection;
using rules::countOf;
using rules::isZeroThrow;
using rules::selectionValue;

namespace {

constexpr int grid = 50;

double factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) {
        f *= i;
    }
    return f;
}

std::vector<Outcome> makeOutcomes(int n) {
    std::vector<Outcome> out;
    Counts c{};
    const double all = std::pow(6.0, n);
    // Face counts in lexicographic order, each multiset once with its multinomial weight.
    auto place = [&](auto&& self, int face, int left) -> void {
        if (face == 5) {
            c[5] = left;
            double ways = factorial(n);
            for (int x : c) {
                ways /= factorial(x);
            }
            out.push_back({c, ways / all});
            return;
        }
        for (int k = left; k >= 0; --k) {
            c[face] = k;
            self(self, face + 1, left - k);
        }
    };
    place(place, 0, n);
    return out;
}

using detail::forEachSelection;
using detail::nextDice;
using detail::Offer;

struct Tables {
    std::array<std::vector<Outcome>, 7> outcomes;
    std::array<std::vector<Offer>, 7> offers; // scoring outcomes only
    std::array<double, 7> zero{};
    std::array<double, 7> meanBest{}; // g(n) of the proof
};

const Tables& tables() {
    static const Tables t = [] {
        Tables t;
        for (int n = 1; n <= 6; ++n) {
            t.outcomes[n] = makeOutcomes(n);
            for (const Outcome& o : t.outcomes[n]) {
                if (isZeroThrow(o.faces, n)) {
                    t.zero[n] += o.probability;
                    continue;
                }
                Offer offer;
                offer.probability = o.probability;
                forEachSelection(o.faces, [&](const Counts& s) {
                    int v = selectionValue(s, n);
                    offer.bankValue = std::max(offer.bankValue, v);
                    if (allowsThrow(s, n)) {
                        int& best = offer.bestByTaken[static_cast<std::size_t>(countOf(s))];
                        best = std::max(best, v);
                    }
                });
                t.meanBest[n] += o.probability * offer.bankValue;
                t.offers[n].push_back(offer);
            }
        }
        return t;
    }();
    return t;
}

} // namespace

const std::vector<Outcome>& outcomes(int n) {
    return tables().outcomes[static_cast<std::size_t>(n)];
}

double zeroChance(int n) {
    return tables().zero[static_cast<std::size_t>(n)];
}

std::size_t sharedTableBytes() {
    const Tables& t = tables();
    std::size_t bytes = sizeof t;
    for (int n = 1; n <= 6; ++n) {
        bytes += t.outcomes[static_cast<std::size_t>(n)].capacity() * sizeof(Outcome);
        bytes += t.offers[static_cast<std::size_t>(n)].capacity() * sizeof(Offer);
    }
    return bytes;
}

Solver::Solver(int residue) : residue_(residue) {
    const Tables& t = tables();
    double b = bankMinimum;
    for (int n = 1; n <= 6; ++n) {
        b = std::max(b, t.meanBest[n] / t.zero[n]);
    }
    // The first level of this residue at or above the level of the proof.
    bound_ = residue_ + grid * static_cast<int>(std::ceil((b - residue_) / grid));
    const int levels = (bound_ - residue_) / grid;
    throwing_.assign(static_cast<std::size_t>(levels), {});
    for (int i = levels - 1; i >= 0; --i) {
        for (int n = 1; n <= 6; ++n) {
            throwing_[static_cast<std::size_t>(i)][static_cast<std::size_t>(n - 1)] =
                expectThrow(residue_ + grid * i, n);
        }
    }
}

double Solver::value(int points, int dice) const {
    if (points >= bound_) {
        return points;
    }
    auto i = static_cast<std::size_t>((points - residue_) / grid);
    return std::max<double>(banked(points), throwing_[i][static_cast<std::size_t>(dice - 1)]);
}

double Solver::throwing(int points, int dice) const {
    if (points < bound_) {
        return throwing_[static_cast<std::size_t>((points - residue_) / grid)]
                        [static_cast<std::size_t>(dice - 1)];
    }
    return expectThrow(points, dice);
}

double Solver::expectThrow(int points, int dice) const {
    // Every selection that allows a throw adds points, so this reads only states with more points.
    double e = 0;
    for (const Offer& o : tables().offers[static_cast<std::size_t>(dice)]) {
        double best = banked(points + o.bankValue);
        for (int taken = 1; taken <= dice; ++taken) {
            if (int v = o.bestByTaken[static_cast<std::size_t>(taken)]; v > 0) {
                best = std::max(best, value(points + v, nextDice(dice, taken)));
            }
        }
        e += o.probability * best;
    }
    return e;
}

std::size_t Solver::tableBytes() const {
    return throwing_.capacity() * sizeof(throwing_[0]);
}

Advice advise(const Solver& solver, const Counts& throwFaces, int points) {
    Advice a;
    const int n = countOf(throwFaces);
    a.bankNow = banked(points);
    if (isZeroThrow(throwFaces, n)) {
        a.zeroThrow = true;
        a.bankNow = 0;
        return a;
    }
    a.expected = a.bankNow;
    int bestDice = 7;
    constexpr double tie = 1e-9;
    forEachSelection(throwFaces, [&](const Counts& s) {
        const int taken = countOf(s);
        const int v = selectionValue(s, n);
        // Ties go to the selection of fewer dice, and between banking and throwing on to banking.
        auto better = [&](double e) {
            return e > a.expected + tie || (e > a.expected - tie && taken < bestDice);
        };
        const double bank = banked(points + v);
        if (bank > a.bankNow + tie || (bank > a.bankNow - tie && taken < countOf(a.bankSelection))) {
            a.bankNow = bank;
            a.bankSelection = s;
        }
        if (taken > 0 && better(bank)) {
            a.expected = bank;
            a.selection = s;
            a.throwOn = false;
            bestDice = taken;
        }
        if (allowsThrow(s, n)) {
            const int next = nextDice(n, taken);
            const double on = solver.value(points + v, next);
            a.throwOnExpected = std::max(a.throwOnExpected, on);
            if (on > a.expected + tie) {
                a.expected = on;
                a.selection = s;
                a.throwOn = true;
                a.diceAfter = next;
                bestDice = taken;
            }
        }
    });
    return a;
}

ComputerMove computerMove(const Counts& h, int thrown, int points) {
    // Far from the points limit and before the last round: no limit and no leader to weigh.
    return computerMove(h, thrown, points, {.pointsLimit = std::numeric_limits<std::int64_t>::max()});
}

ComputerMove computerMove(const Counts& h, int thrown, int points, const rules::ComputerTurn& game) {
    return computerMove(computerPlan(h, thrown), thrown, points, game);
}

ComputerPlan computerPlan(const Counts& h, int thrown) {
    auto of = [&](const Counts& kept) {
        return ComputerPlan::Kept{kept, selectionValue(kept, thrown), countOf(kept),
                                  allowsThrow(kept, thrown)};
    };
    ComputerPlan plan;
    const Counts kept = computerSelection(h, thrown);
    plan.first = of(kept);
    // The stop adds every five still lying to the selection.
    Counts lying = h;
    for (std::size_t f = 0; f < 6; ++f) {
        lying[f] -= kept[f];
    }
    const Counts add = rules::computerAddsAtStop(lying);
    Counts atStop = kept;
    for (std::size_t f = 0; f < 6; ++f) {
        atStop[f] += add[f];
    }
    plan.atStop = of(atStop);
    return plan;
}

ComputerMove computerMove(const ComputerPlan& plan, int thrown, int points, const rules::ComputerTurn& game) {
    auto throwsOn = [&](const ComputerPlan::Kept& k) {
        return rules::computerThrows({.turnPoints = points + k.value,
                                      .bankedPoints = game.bankedPoints,
                                      .leaderPoints = game.leaderPoints,
                                      .pointsLimit = game.pointsLimit,
                                      .lastRound = game.lastRound,
                                      .diceAside = 6 - thrown + k.count,
                                      .selected = k.count,
                                      .selectionAllowsThrow = k.allows});
    };
    const ComputerPlan::Kept* k = &plan.first;
    ComputerMove mv;
    if (!throwsOn(*k)) {
        // The stop adds to the selection; when that sets the last dice aside it decides once more.
        k = &plan.atStop;
        mv.banks = 6 - thrown + k->count != 6 || !throwsOn(*k);
    }
    mv.kept = k->selection;
    mv.gain = k->value;
    const int aside = 6 - thrown + k->count;
    if (!mv.banks) {
        mv.next = aside == 6 ? 6 : 6 - aside;
    }
    return mv;
}

namespace {

// Solves (I - M) x = r for six unknowns by Gaussian elimination with partial pivoting.
std::array<double, 6> solve6(std::array<std::array<double, 6>, 6> m, std::array<double, 6> r) {
    for (std::size_t c = 0; c < 6; ++c) {
        std::size_t p = c;
        for (std::size_t i = c + 1; i < 6; ++i) {
            if (std::abs(m[i][c]) > std::abs(m[p][c])) {
                p = i;
            }
        }
        std::swap(m[c], m[p]);
        std::swap(r[c], r[p]);
        for (std::size_t i = 0; i < 6; ++i) {
            if (i != c) {
                double f = m[i][c] / m[c][c];
                for (std::size_t j = c; j < 6; ++j) {
                    m[i][j] -= f * m[c][j];
                }
                r[i] -= f * r[c];
            }
        }
    }
    std::array<double, 6> x{};
    for (std::size_t i = 0; i < 6; ++i) {
        x[i] = r[i] / m[i][i];
    }
    return x;
}

} // namespace

double computerExpected() {
    const Tables& t = tables();
    // From the bank minimum on the computer's choices no longer depend on its points, so the expected banked
    // points of a turn from t points with n dice are linear there: a[n] t + b[n], where a[n] is the chance
    // that the turn ends in a bank and b[n] the expected points it adds on the way. Both solve a linear
    // system over the six dice counts: hot dice lead back to six.
    std::array<std::array<double, 6>, 6> m{};
    std::array<double, 6> ra{};
    for (int n = 1; n <= 6; ++n) {
        auto row = static_cast<std::size_t>(n - 1);
        m[row][row] = 1;
        for (const Outcome& o : t.outcomes[static_cast<std::size_t>(n)]) {
            if (isZeroThrow(o.faces, n)) {
                continue;
            }
            const ComputerMove mv = computerMove(o.faces, n, bankMinimum);
            if (mv.banks) {
                ra[row] += o.probability;
            } else {
                m[row][static_cast<std::size_t>(mv.next - 1)] -= o.probability;
            }
        }
    }
    const std::array<double, 6> a = solve6(m, ra);
    std::array<double, 6> rb{};
    for (int n = 1; n <= 6; ++n) {
        auto row = static_cast<std::size_t>(n - 1);
        for (const Outcome& o : t.outcomes[static_cast<std::size_t>(n)]) {
            if (isZeroThrow(o.faces, n)) {
                continue;
            }
            const ComputerMove mv = computerMove(o.faces, n, bankMinimum);
            rb[row] +=
                o.probability * (mv.banks ? mv.gain : a[static_cast<std::size_t>(mv.next - 1)] * mv.gain);
        }
    }
    const std::array<double, 6> b = solve6(m, rb);
    auto above = [&](int points, int n) {
        return a[static_cast<std::size_t>(n - 1)] * points + b[static_cast<std::size_t>(n - 1)];
    };

    // Below the bank minimum the computer always throws; its points grow by at least 50 a throw, so the
    // levels 300, 250, .., 0 solve one after the other.
    constexpr int levels = bankMinimum / grid;
    std::array<std::array<double, 6>, levels> below{};
    for (int i = levels - 1; i >= 0; --i) {
        const int points = grid * i;
        for (int n = 1; n <= 6; ++n) {
            double e = 0;
            for (const Outcome& o : t.outcomes[static_cast<std::size_t>(n)]) {
                if (isZeroThrow(o.faces, n)) {
                    continue;
                }
                const ComputerMove mv = computerMove(o.faces, n, points);
                double v = 0;
                if (!mv.banks && points + mv.gain < bankMinimum) {
                    v = below[static_cast<std::size_t>((points + mv.gain) / grid)]
                             [static_cast<std::size_t>(mv.next - 1)];
                } else {
                    v = mv.banks ? points + mv.gain : above(points + mv.gain, mv.next);
                }
                e += o.probability * v;
            }
            below[static_cast<std::size_t>(i)][static_cast<std::size_t>(n - 1)] = e;
        }
    }
    return below[0][5];
}

} // namespace optimum
