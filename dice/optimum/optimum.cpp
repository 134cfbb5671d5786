#include "dice/optimum/optimum.h"

#include <algorithm>
#include <cmath>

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

namespace {

constexpr std::array<int, 6> triple = {1000, 200, 300, 400, 500, 600};
constexpr int grid = 50;

int groupValue(int face, int n) {
    if (n >= 3) {
        return triple[face] << (n - 3);
    }
    if (face == 0) {
        return 100 * n;
    }
    if (face == 4) {
        return 50 * n;
    }
    return 0;
}

int facesWith(const Counts& c, int n) {
    return static_cast<int>(std::count(c.begin(), c.end(), n));
}

// The value of a whole selection of six as a combination, or 0 when it is none.
int combination(const Counts& c) {
    if (facesWith(c, 1) == 6) {
        return 2000;
    }
    if (facesWith(c, 2) == 3) {
        return 1500;
    }
    if (facesWith(c, 3) == 2) {
        return 2500;
    }
    return 0;
}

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

// Calls f(selection) for every sub-multiset of `faces`, the empty one included.
template <class F> void forEachSelection(const Counts& faces, F&& f) {
    Counts s{};
    auto walk = [&](auto&& self, int face) -> void {
        if (face == 6) {
            f(static_cast<const Counts&>(s));
            return;
        }
        for (int k = 0; k <= faces[face]; ++k) {
            s[face] = k;
            self(self, face + 1);
        }
        s[face] = 0;
    };
    walk(walk, 0);
}

// What a throw offers, reduced to what the solve needs: the largest value that can be banked, and per number
// of dice taken the largest value of a selection that allows another throw (0 when there is none).
struct Offer {
    double probability = 0;
    int bankValue = 0;
    std::array<int, 7> bestByTaken{};
};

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

int nextDice(int dice, int taken) {
    return taken == dice ? 6 : dice - taken;
}

} // namespace

int countOf(const Counts& c) {
    int n = 0;
    for (int x : c) {
        n += x;
    }
    return n;
}

int selectionValue(const Counts& selection, int thrown) {
    if (thrown == 6 && countOf(selection) == 6) {
        if (int v = combination(selection); v > 0) {
            return v;
        }
    }
    int v = 0;
    for (int f = 0; f < 6; ++f) {
        v += groupValue(f, selection[static_cast<std::size_t>(f)]);
    }
    return v;
}

bool allowsThrow(const Counts& selection, int thrown) {
    if (thrown == 6 && countOf(selection) == 6 && combination(selection) > 0) {
        return true;
    }
    if (countOf(selection) == 0) {
        return false;
    }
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
    return !(thrown == 6 && facesWith(throwFaces, 2) == 3);
}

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

Counts computerSelection(const Counts& h, int thrown) {
    Counts sel{};
    if (isZeroThrow(h, thrown)) {
        return sel;
    }
    // A straight or three pairs among six fresh dice: all six.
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

namespace {

// Where one scoring throw leads the computer, once it has at least the bank minimum after its selection.
struct ComputerMove {
    bool banks = false; // stops and banks `gain` more
    int gain = 0;
    int next = 0; // otherwise throws this many dice, `gain` more in the turn
};

// The computer's move after its selection from throw `h` of n dice when the turn then holds at least the bank
// minimum: with one or two dice left it stops, first adding every five still lying; if those fives use up
// the six dice it throws all six again instead. With three or more dice left, or none, it throws on.
ComputerMove computerMove(const Counts& h, int n, const Counts& sel) {
    const int aside = 6 - n + countOf(sel);
    if (aside == 4 || aside == 5) {
        Counts all = sel;
        all[4] = h[4];
        const int gain = selectionValue(all, n);
        if (6 - n + countOf(all) == 6) {
            return {false, gain, 6};
        }
        return {true, gain, 0};
    }
    return {false, selectionValue(sel, n), aside == 6 ? 6 : 6 - aside};
}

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
            ComputerMove mv = computerMove(o.faces, n, computerSelection(o.faces, n));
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
            ComputerMove mv = computerMove(o.faces, n, computerSelection(o.faces, n));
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
                const Counts sel = computerSelection(o.faces, n);
                const int after = points + selectionValue(sel, n);
                double v = 0;
                if (after < bankMinimum) {
                    const int aside = 6 - n + countOf(sel);
                    v = below[static_cast<std::size_t>(after / grid)]
                             [static_cast<std::size_t>((aside == 6 ? 6 : 6 - aside) - 1)];
                } else {
                    ComputerMove mv = computerMove(o.faces, n, sel);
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
