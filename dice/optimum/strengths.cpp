#include "dice/optimum/strengths.h"

#include "dice/optimum/selections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace optimum {

using rules::allowsThrow;
using rules::countOf;
using rules::isZeroThrow;
using rules::selectionValue;

namespace {

constexpr int step = 50;          // every selection's value is a multiple of this
constexpr int largestGain = 8000; // six ones, the most one throw can add
constexpr double tie = 1e-9;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

using detail::forEachSelection;
using detail::nextDice;
using detail::Offer;

struct Offers {
    std::array<std::vector<Offer>, 7> of;
    std::array<double, 7> zero{};
};

const Offers& offers() {
    static const Offers t = [] {
        Offers t;
        for (int n = 1; n <= 6; ++n) {
            for (const Outcome& o : outcomes(n)) {
                if (isZeroThrow(o.faces, n)) {
                    t.zero[static_cast<std::size_t>(n)] += o.probability;
                    continue;
                }
                Offer offer;
                offer.probability = o.probability;
                forEachSelection(o.faces, [&](const Counts& s) {
                    const int v = selectionValue(s, n);
                    offer.bankValue = std::max(offer.bankValue, v);
                    if (allowsThrow(s, n)) {
                        int& best = offer.bestByTaken[static_cast<std::size_t>(countOf(s))];
                        best = std::max(best, v);
                    }
                });
                // Outcomes that offer the same are one entry: the solves only add their chances.
                auto& list = t.of[static_cast<std::size_t>(n)];
                auto same = std::find_if(list.begin(), list.end(), [&](const Offer& x) {
                    return x.bankValue == offer.bankValue && x.bestByTaken == offer.bestByTaken;
                });
                if (same != list.end()) {
                    same->probability += offer.probability;
                } else {
                    list.push_back(offer);
                }
            }
        }
        return t;
    }();
    return t;
}

// A turn solved for any worth of its ends: `bank[i]` is what stopping with 50 i turn points is worth (the
// caller puts the worth of a zero pass below the bank minimum), `zero` what a throw that scores nothing is
// worth. v[i][n - 1] is the best worth at 50 i points with n dice, stopping allowed; states from `levels`
// on are taken to stop.
// Beside each worth the solve keeps its slope: how it moves with the worth of a zero throw, under the
// choices it made (a zero pass below the minimum moves with it one for one, a bank above does not).
struct Turn {
    struct Worth {
        double value = 0;
        double slope = 0;
    };
    std::vector<Worth> bank;
    double zero = 0;
    int levels = 0;
    std::vector<std::array<Worth, 6>> v;

    Worth worth(int i, int n) const {
        return i >= levels ? bank[static_cast<std::size_t>(i)]
                           : v[static_cast<std::size_t>(i)][static_cast<std::size_t>(n - 1)];
    }
    double value(int i, int n) const { return worth(i, n).value; }
    Worth throwing(int i, int n) const {
        const Offers& t = offers();
        const double z = t.zero[static_cast<std::size_t>(n)];
        Worth e{z * zero, z};
        for (const Offer& o : t.of[static_cast<std::size_t>(n)]) {
            Worth best = bank[static_cast<std::size_t>(i + o.bankValue / step)];
            for (int taken = 1; taken <= n; ++taken) {
                if (int g = o.bestByTaken[static_cast<std::size_t>(taken)]; g > 0) {
                    const Worth w = worth(i + g / step, nextDice(n, taken));
                    if (w.value > best.value) {
                        best = w;
                    }
                }
            }
            e.value += o.probability * best.value;
            e.slope += o.probability * best.slope;
        }
        return e;
    }
    // bank must hold levels + largestGain / step entries.
    void solve() {
        v.assign(static_cast<std::size_t>(levels), {});
        for (int i = levels - 1; i >= 0; --i) {
            for (int n = 1; n <= 6; ++n) {
                const Worth b = bank[static_cast<std::size_t>(i)];
                const Worth t = throwing(i, n);
                v[static_cast<std::size_t>(i)][static_cast<std::size_t>(n - 1)] = t.value > b.value ? t : b;
            }
        }
    }
};

// The chance of gaining at least r more turn points (r a multiple of 50, at most `maxNeed`) with n dice,
// when at least the bank minimum is reached by then: reach[r / 50][n - 1]. Solved once.
constexpr int maxNeed = 40000;
const std::vector<std::array<double, 6>>& reachTable() {
    static const std::vector<std::array<double, 6>> r = [] {
        const int levels = maxNeed / step + 1;
        std::vector<std::array<double, 6>> t(static_cast<std::size_t>(levels));
        const Offers& of = offers();
        auto at = [&](int i, int n) {
            return i <= 0 ? 1.0 : t[static_cast<std::size_t>(i)][static_cast<std::size_t>(n - 1)];
        };
        for (int n = 1; n <= 6; ++n) {
            t[0][static_cast<std::size_t>(n - 1)] = 1;
        }
        for (int i = 1; i < levels; ++i) {
            for (int n = 1; n <= 6; ++n) {
                double e = 0;
                for (const Offer& o : of.of[static_cast<std::size_t>(n)]) {
                    double best = o.bankValue / step >= i ? 1.0 : 0.0;
                    for (int taken = 1; taken <= n && best < 1; ++taken) {
                        if (int g = o.bestByTaken[static_cast<std::size_t>(taken)]; g > 0) {
                            best = std::max(best, at(i - g / step, nextDice(n, taken)));
                        }
                    }
                    e += o.probability * best;
                }
                t[static_cast<std::size_t>(i)][static_cast<std::size_t>(n - 1)] = e;
            }
        }
        return t;
    }();
    return r;
}

// The chance that a whole turn from nothing banks at least `need` points.
double turnReach(int need) {
    return reachChance(need, 0, 6);
}

const Solver& solverFor(int residue) {
    static std::mutex m;
    static std::map<int, std::unique_ptr<Solver>> solved;
    std::lock_guard<std::mutex> lock(m);
    auto& s = solved[residue];
    if (!s) {
        s = std::make_unique<Solver>(residue);
    }
    return *s;
}

// The best of a throw's selections for a turn solved as `turn` with the turn's points before the throw:
// `forEach(f)` calls f(selection, dice taken, value, allows a throw) for each selection of the n thrown dice.
template <class ForEach> Choice bestOf(const Turn& turn, int n, int points, ForEach&& forEach) {
    Choice c;
    double bestValue = -1;
    int bestTaken = 7;
    const int i0 = points / step;
    forEach([&](const Counts& s, int taken, int v, bool allows) {
        if (taken == 0 || v == 0) {
            return;
        }
        const int i = i0 + v / step;
        const double bank = turn.bank[static_cast<std::size_t>(i)].value;
        if (bank > bestValue + tie || (bank > bestValue - tie && taken < bestTaken)) {
            bestValue = bank;
            c = {s, false};
            bestTaken = taken;
        }
        if (allows) {
            const double on = turn.value(i, nextDice(n, taken));
            if (on > bestValue + tie) {
                bestValue = on;
                c = {s, true};
                bestTaken = taken;
            }
        }
    });
    return c;
}

Choice best(const Turn& turn, const Counts& throwFaces, int points) {
    const int n = countOf(throwFaces);
    return bestOf(turn, n, points, [&](auto&& f) {
        forEachSelection(throwFaces, [&](const Counts& s) {
            const int v = selectionValue(s, n);
            f(s, countOf(s), v, allowsThrow(s, n));
        });
    });
}

// Levels a turn from `points` needs so that every state a throw from below them reaches has its bank entry.
// `extra` more bank entries past those the solve needs serve choices from turn points past `levels`: a
// choice there only banks (every state it reaches counts as a stop), so it needs nothing else.
Turn turnWith(int levels, int points, double zero, const std::function<double(int)>& worthOfBanking,
              int extra = 0) {
    Turn t;
    t.levels = std::max(levels, points / step + 1);
    t.zero = zero;
    t.bank.resize(static_cast<std::size_t>(t.levels + largestGain / step + 1 + extra));
    for (std::size_t i = 0; i < t.bank.size(); ++i) {
        const int tp = static_cast<int>(i) * step;
        t.bank[i] = tp < bankMinimum ? Turn::Worth{zero, 1} : Turn::Worth{worthOfBanking(tp), 0};
    }
    t.solve();
    return t;
}

// A rough share of the win when the game goes on with these totals and nobody ends it now: each player's
// turns still needed to reach the limit at a good player's pace, weighed as a race.
double raceShare(const std::vector<int>& totals, int seat, int limit) {
    constexpr double perTurn = 560;
    constexpr double spread = 1.5; // turns
    double all = 0;
    double mine = 0;
    for (std::size_t j = 0; j < totals.size(); ++j) {
        const double turns = std::max(0, limit - totals[j]) / perTurn;
        const double w = std::exp(-turns / spread);
        all += w;
        if (static_cast<int>(j) == seat) {
            mine = w;
        }
    }
    return all > 0 ? mine / all : 0;
}

// The chance of winning when banking takes the total to x at or above the limit (or in the last round):
// every player still to throw in this round must fail to pass x in one turn. A total that does not pass
// the best of the others does not win.
double winByEnding(const Table& g, int x) {
    double p = 1;
    for (std::size_t j = 0; j < g.totals.size(); ++j) {
        if (static_cast<int>(j) == g.seat) {
            continue;
        }
        if (g.totals[j] >= x) {
            return 0;
        }
        if (static_cast<int>(j) > g.seat) {
            p *= 1 - turnReach(x - g.totals[j] + step);
        }
    }
    return p;
}

} // namespace

std::optional<Strength> strengthFromName(std::string_view name) {
    if (name == "seed") {
        return Strength::seed;
    }
    if (name == "strong") {
        return Strength::strong;
    }
    if (name == "expert") {
        return Strength::expert;
    }
    return std::nullopt;
}

const char* nameOf(Strength s) {
    switch (s) {
    case Strength::strong:
        return "strong";
    case Strength::expert:
        return "expert";
    case Strength::seed:
        break;
    }
    return "seed";
}

Choice strongChoice(const Counts& throwFaces, int points) {
    const Advice a = advise(solverFor(points % step), throwFaces, points);
    return {a.selection, a.throwOn};
}

double reachChance(int need, int points, int dice) {
    const int r = std::max(need, bankMinimum) - points;
    if (r <= 0) {
        return 1;
    }
    const int i = (r + step - 1) / step;
    if (i >= static_cast<int>(reachTable().size())) {
        return 0;
    }
    return reachTable()[static_cast<std::size_t>(i)][static_cast<std::size_t>(dice - 1)];
}

// The solve itself, kept out of the class so that its helpers stay in this file.
struct WinSolve {
    WinTable& w;
    int k; // grid points below the limit per total

    double& cell(int seat, int ia, int ib) {
        return w.w_[(static_cast<std::size_t>(seat) * static_cast<std::size_t>(k) +
                     static_cast<std::size_t>(ia)) *
                        static_cast<std::size_t>(k) +
                    static_cast<std::size_t>(ib)];
    }

    // The turn of the mover at `seat` with totals a (its own) and b on the grid, given what a zero throw and
    // a bankruptcy leave it; returns the worth at the turn's start and its slope in the worth of a zero
    // throw.
    Turn::Worth turnStart(int seat, int a, int b, double zero, double bankruptcy) {
        const int limit = w.limit_;
        // The last round after a bank at the limit is worth playing on for: up to 2000 over it.
        const int top = seat == 0 ? limit + 2000 - a : std::max(limit - a, bankMinimum);
        const int levels = (top + step - 1) / step + 1;
        Turn t = turnWith(levels, 0, zero, [&](int tp) {
            const int x = a + tp;
            if (x >= limit) {
                return seat == 0 ? 1 - turnReach(x - b + step) : 1.0;
            }
            return 1 - w.start(1 - seat, b, x);
        });
        const double z6 = offers().zero[6];
        Turn::Worth start = t.throwing(0, 6);
        start.value += z6 * (bankruptcy - zero);
        start.slope -= z6 * (w.bankrupt_ ? 1 : 0);
        return start;
    }
};

WinTable::WinTable(int limit, bool bankrupt, int grid) : grid_(grid), limit_(limit), bankrupt_(bankrupt) {
    const double t0 = cpuSeconds();
    levels_ = (limit + grid - 1) / grid;
    const int k = levels_;
    w_.assign(static_cast<std::size_t>(2 * k * k), 0.5);
    WinSolve s{*this, k};
    // Two sweeps: a bankruptcy leads to a lower sum of totals, which the first sweep reads from its guess.
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (int sum = 2 * (k - 1); sum >= 0; --sum) {
            for (int ia = std::max(0, sum - (k - 1)); ia <= std::min(k - 1, sum); ++ia) {
                const int ib = sum - ia;
                if (ia > ib) {
                    continue; // the pair is solved together with its mirror below
                }
                // Seat 0 at (a, b) and seat 1 at (b, a) hand a zero throw to each other; seat 0 at (b, a)
                // and seat 1 at (a, b) likewise.
                for (int first : {0, 1}) {
                    const int a = (first == 0 ? ia : ib) * grid;
                    const int b = (first == 0 ? ib : ia) * grid;
                    double& x0 = s.cell(0, a / grid, b / grid);
                    double& x1 = s.cell(1, b / grid, a / grid);
                    // Newton's method on the pair: each turn's worth is piecewise linear in what a zero
                    // throw hands over, so a step with the slopes of the choices made is exact once those
                    // choices no longer change; two or three steps do.
                    for (int round = 0; round < 12; ++round) {
                        const double bank0 = bankrupt ? 1 - at(1, b / grid, 0) : 1 - x1;
                        const Turn::Worth f0 = s.turnStart(0, a, b, 1 - x1, bank0);
                        const double bank1 = bankrupt ? 1 - at(0, a / grid, 0) : 1 - x0;
                        const Turn::Worth f1 = s.turnStart(1, b, a, 1 - x0, bank1);
                        const double c = f0.slope * f1.slope;
                        const double n0 = (f0.value - f0.slope * (f1.value - x1) - c * x0) / (1 - c);
                        const double n1 = f1.value - f1.slope * (n0 - x0);
                        const double change = std::abs(n0 - x0) + std::abs(n1 - x1);
                        x0 = std::clamp(n0, 0.0, 1.0);
                        x1 = std::clamp(n1, 0.0, 1.0);
                        if (change < 1e-9) {
                            break;
                        }
                    }
                    if (ia == ib) {
                        break;
                    }
                }
            }
        }
    }
    seconds_ = cpuSeconds() - t0;
}

double WinTable::at(int seat, int ia, int ib) const {
    return w_[(static_cast<std::size_t>(seat) * static_cast<std::size_t>(levels_) +
               static_cast<std::size_t>(ia)) *
                  static_cast<std::size_t>(levels_) +
              static_cast<std::size_t>(ib)];
}

double WinTable::start(int seat, int a, int b) const {
    // Between grid points bilinearly; from the last grid point up to the limit the last one holds.
    auto split = [&](int x, int& i, double& f) {
        const double g = std::clamp(static_cast<double>(x) / grid_, 0.0, static_cast<double>(levels_ - 1));
        i = std::min(static_cast<int>(g), levels_ - 2);
        i = std::max(i, 0);
        f = levels_ > 1 ? g - i : 0;
    };
    int ia = 0;
    int ib = 0;
    double fa = 0;
    double fb = 0;
    split(a, ia, fa);
    split(b, ib, fb);
    const int ja = std::min(ia + 1, levels_ - 1);
    const int jb = std::min(ib + 1, levels_ - 1);
    return (1 - fa) * ((1 - fb) * at(seat, ia, ib) + fb * at(seat, ia, jb)) +
           fa * ((1 - fb) * at(seat, ja, ib) + fb * at(seat, ja, jb));
}

const WinTable* winTable(int limit, bool bankrupt, bool wait) {
    if (limit < 1000 || limit > 30000) {
        return nullptr;
    }
    // Each solve runs once. One asked for without waiting runs on a detached thread; its slot is never
    // freed, so a run that ends during the solve does not wait for it.
    struct Slot {
        std::mutex m;
        std::condition_variable done;
        bool started = false;
        std::unique_ptr<WinTable> table;
    };
    static std::mutex m;
    static auto* slots = new std::map<std::pair<int, bool>, std::unique_ptr<Slot>>();
    Slot* slot = nullptr;
    {
        std::lock_guard<std::mutex> lock(m);
        auto& p = (*slots)[{limit, bankrupt}];
        if (!p) {
            p = std::make_unique<Slot>();
        }
        slot = p.get();
    }
    std::unique_lock<std::mutex> lock(slot->m);
    if (!slot->started) {
        slot->started = true;
        if (wait) {
            lock.unlock();
            auto t = std::make_unique<WinTable>(limit, bankrupt);
            lock.lock();
            slot->table = std::move(t);
            slot->done.notify_all();
        } else {
            std::thread([slot, limit, bankrupt] {
                auto t = std::make_unique<WinTable>(limit, bankrupt);
                std::lock_guard<std::mutex> l(slot->m);
                slot->table = std::move(t);
                slot->done.notify_all();
            }).detach();
        }
    }
    if (wait) {
        slot->done.wait(lock, [slot] { return slot->table != nullptr; });
    }
    return slot->table.get();
}

Choice expertChoice(const Counts& throwFaces, int points, const Table& g) {
    const bool two = g.totals.size() == 2 && !g.lastRound;
    return expertChoice(throwFaces, points, g, two ? winTable(g.limit, g.bankrupt, false) : nullptr);
}

namespace {

// The turn the expert solves in the last round and, with the win table, in a game of two: solved with at
// least the levels that turn points `points` need. Nullopt in every other situation.
std::optional<Turn> expertTurn(const Table& g, const WinTable* win, int points, int extra = 0) {
    const int players = static_cast<int>(g.totals.size());
    const int me = g.totals[static_cast<std::size_t>(g.seat)];
    // Turn points past which nothing more is worth playing for in the situations below.
    auto levelsTo = [&](int turnPoints) { return turnPoints / step + 1; };
    if (g.lastRound) {
        int leader = 0;
        for (int j = 0; j < players; ++j) {
            if (j != g.seat) {
                leader = std::max(leader, g.totals[static_cast<std::size_t>(j)]);
            }
        }
        // The round ends with this turn or soon after: only passing the leader wins, and then only when
        // the players still to come cannot pass in turn.
        const int top = std::max(leader - me + 3000, bankMinimum);
        return turnWith(
            levelsTo(top), points, 0, [&](int tp) { return winByEnding(g, me + tp); }, extra);
    }
    if (players == 2 && win && win->limit() == g.limit) {
        const int other = g.totals[static_cast<std::size_t>(1 - g.seat)];
        const double zero = 1 - win->start(1 - g.seat, other, me);
        const int top = g.seat == 0 ? g.limit + 2000 - me : std::max(g.limit - me, bankMinimum);
        return turnWith(
            levelsTo(top), points, zero,
            [&](int tp) {
                const int x = me + tp;
                if (x >= g.limit) {
                    return g.seat == 0 ? 1 - turnReach(x - other + step) : 1.0;
                }
                return 1 - win->start(1 - g.seat, other, x);
            },
            extra);
    }
    return std::nullopt;
}

} // namespace

Choice expertChoice(const Counts& throwFaces, int points, const Table& g, const WinTable* win) {
    const int n = countOf(throwFaces);
    const int players = static_cast<int>(g.totals.size());
    if (players < 2 || g.seat < 0 || g.seat >= players) {
        return strongChoice(throwFaces, points);
    }
    if (const std::optional<Turn> t = expertTurn(g, win, points)) {
        return best(*t, throwFaces, points);
    }
    const int me = g.totals[static_cast<std::size_t>(g.seat)];
    auto levelsTo = [&](int turnPoints) { return turnPoints / step + 1; };
    // Can this throw's points take the total to the limit? Then ending the game now is weighed against
    // going on, in chances of winning.
    int most = 0;
    forEachSelection(throwFaces, [&](const Counts& s) { most = std::max(most, selectionValue(s, n)); });
    if (me + points + most < g.limit) {
        return strongChoice(throwFaces, points);
    }
    const double zero = raceShare(g.totals, g.seat, g.limit);
    const int top = g.limit + 3000 - me;
    const Turn t = turnWith(levelsTo(top), points, zero, [&](int tp) {
        const int x = me + tp;
        if (x >= g.limit) {
            return winByEnding(g, x);
        }
        std::vector<int> after = g.totals;
        after[static_cast<std::size_t>(g.seat)] = x;
        return raceShare(after, g.seat, g.limit);
    });
    return best(t, throwFaces, points);
}

} // namespace optimum

// ---- The exact chances of a pairing ----

namespace optimum {

namespace {

// What one turn ends in under fixed choices, from its first throw.
struct TurnEnd {
    double bankrupt = 0;      // the first throw scored nothing
    double nothing = 0;       // a later throw scored nothing, or the turn stopped below the bank minimum
    std::vector<double> bank; // bank[g / step]: the turn banked g points
};

// What a choice does to the turn: bank `gain` more, or throw `next` dice with `gain` more.
struct Move {
    int gain = 0;
    bool banks = true;
    int next = 0;
};

Move moveOf(const Choice& c, int n) {
    const int v = selectionValue(c.selection, n);
    if (c.throwOn && allowsThrow(c.selection, n)) {
        return {v, false, nextDice(n, countOf(c.selection))};
    }
    return {v, true, 0};
}

constexpr double negligible = 1e-16;

// Plays a turn forward over its states in rising turn points (every scoring throw adds at least 50).
// `choose(points, n, emit)` calls emit(chance, move) for the scoring outcomes of n dice at those points.
template <class Choose> TurnEnd playTurn(Choose&& choose, double& dropped) {
    std::vector<std::array<double, 7>> mass(1);
    mass[0][6] = 1;
    TurnEnd e;
    double lost = 0;
    for (std::size_t i = 0; i < mass.size(); ++i) {
        for (int n = 1; n <= 6; ++n) {
            const double m = mass[i][static_cast<std::size_t>(n)];
            if (m == 0) {
                continue;
            }
            if (m < negligible) {
                lost += m;
                continue;
            }
            (i == 0 ? e.bankrupt : e.nothing) += m * zeroChance(n);
            const int points = static_cast<int>(i) * step;
            choose(points, n, [&](double p, const Move& mv) {
                const double q = m * p;
                if (mv.banks) {
                    const int g = points + mv.gain;
                    if (g < bankMinimum) {
                        e.nothing += q;
                        return;
                    }
                    const auto k = static_cast<std::size_t>(g / step);
                    if (e.bank.size() <= k) {
                        e.bank.resize(k + 1);
                    }
                    e.bank[k] += q;
                    return;
                }
                const auto j = i + static_cast<std::size_t>(mv.gain / step);
                if (mass.size() <= j) {
                    mass.resize(j + 1);
                }
                mass[j][static_cast<std::size_t>(mv.next)] += q;
            });
        }
    }
    dropped = std::max(dropped, lost);
    return e;
}

// The scoring outcomes of n dice, grouped by what the expert's choice can see of them: the distinct
// (dice taken, value, allows a throw) of their selections in the order the choice walks them.
struct Group {
    double probability = 0;
    struct Pick {
        Counts selection{};
        int taken = 0;
        int value = 0;
        bool allows = false;
    };
    std::vector<Pick> picks;
};

const std::array<std::vector<Group>, 7>& groups() {
    static const std::array<std::vector<Group>, 7> all = [] {
        std::array<std::vector<Group>, 7> t;
        for (int n = 1; n <= 6; ++n) {
            for (const Outcome& o : outcomes(n)) {
                if (isZeroThrow(o.faces, n)) {
                    continue;
                }
                Group g;
                g.probability = o.probability;
                forEachSelection(o.faces, [&](const Counts& s) {
                    const Group::Pick p{s, countOf(s), selectionValue(s, n), allowsThrow(s, n)};
                    if (std::none_of(g.picks.begin(), g.picks.end(), [&](const Group::Pick& x) {
                            return x.taken == p.taken && x.value == p.value && x.allows == p.allows;
                        })) {
                        g.picks.push_back(p);
                    }
                });
                auto& list = t[static_cast<std::size_t>(n)];
                auto same = std::find_if(list.begin(), list.end(), [&](const Group& x) {
                    return std::equal(x.picks.begin(), x.picks.end(), g.picks.begin(), g.picks.end(),
                                      [](const Group::Pick& a, const Group::Pick& b) {
                                          return a.taken == b.taken && a.value == b.value &&
                                                 a.allows == b.allows;
                                      });
                });
                if (same != list.end()) {
                    same->probability += g.probability;
                } else {
                    list.push_back(std::move(g));
                }
            }
        }
        return t;
    }();
    return all;
}

// The expert's turn in the game state `g`: the turn it solves, re-solved with more levels where the turn's
// points go past them, exactly as expertChoice does for each throw.
TurnEnd expertTurnEnd(const Table& g, const WinTable* win, double& dropped) {
    // Past the solved levels a choice only banks (see turnWith); the longer bank serves it up to here.
    constexpr int extra = 400;
    const std::optional<Turn> base = expertTurn(g, win, 0, extra);
    std::map<int, Turn> longer;
    return playTurn(
        [&](int points, int n, auto&& emit) {
            const Turn* t = &*base;
            if (points / step + 1 > base->levels &&
                points / step + largestGain / step >= static_cast<int>(base->bank.size())) {
                auto it = longer.find(points);
                if (it == longer.end()) {
                    it = longer.emplace(points, *expertTurn(g, win, points)).first;
                }
                t = &it->second;
            }
            for (const Group& grp : groups()[static_cast<std::size_t>(n)]) {
                const Choice c = bestOf(*t, n, points, [&](auto&& f) {
                    for (const Group::Pick& p : grp.picks) {
                        f(p.selection, p.taken, p.value, p.allows);
                    }
                });
                emit(grp.probability, moveOf(c, n));
            }
        },
        dropped);
}

template <class MoveOf> TurnEnd turnByOutcome(MoveOf&& moveFor, double& dropped) {
    return playTurn(
        [&](int points, int n, auto&& emit) {
            for (const Outcome& o : outcomes(n)) {
                if (!isZeroThrow(o.faces, n)) {
                    emit(o.probability, moveFor(o.faces, n, points));
                }
            }
        },
        dropped);
}

TurnEnd seedTurnEnd(const rules::ComputerTurn& game, double& dropped) {
    // The seed's selections depend on the throw alone: worked out once per outcome.
    struct Planned {
        double probability;
        ComputerPlan plan;
    };
    static const std::array<std::vector<Planned>, 7> plans = [] {
        std::array<std::vector<Planned>, 7> t;
        for (int n = 1; n <= 6; ++n) {
            for (const Outcome& o : outcomes(n)) {
                if (isZeroThrow(o.faces, n)) {
                    continue;
                }
                // Throws whose selections agree in value, size and whether they allow a throw are one.
                const ComputerPlan plan = computerPlan(o.faces, n);
                auto same = [](const ComputerPlan::Kept& a, const ComputerPlan::Kept& b) {
                    return a.value == b.value && a.count == b.count && a.allows == b.allows;
                };
                auto& list = t[static_cast<std::size_t>(n)];
                auto it = std::find_if(list.begin(), list.end(), [&](const Planned& x) {
                    return same(x.plan.first, plan.first) && same(x.plan.atStop, plan.atStop);
                });
                if (it != list.end()) {
                    it->probability += o.probability;
                } else {
                    list.push_back({o.probability, plan});
                }
            }
        }
        return t;
    }();
    return playTurn(
        [&](int points, int n, auto&& emit) {
            for (const Planned& p : plans[static_cast<std::size_t>(n)]) {
                const ComputerMove mv = computerMove(p.plan, n, points, game);
                emit(p.probability, Move{mv.gain, mv.banks, mv.next});
            }
        },
        dropped);
}

TurnEnd strongTurnEnd(double& dropped) {
    return turnByOutcome(
        [](const Counts& h, int n, int points) { return moveOf(strongChoice(h, points), n); }, dropped);
}

double bankAt(const TurnEnd& e, int g) {
    const auto k = static_cast<std::size_t>(g / step);
    return g >= 0 && k < e.bank.size() ? e.bank[k] : 0;
}

} // namespace

struct Pairings::Impl {
    Impl(int l, bool r, const WinTable* w, int t)
        : limit(l), bankrupt(r), win(w), k((l + step - 1) / step), threads(std::max(1, t)) {}
    int limit;
    bool bankrupt;
    const WinTable* win;
    int k; // totals 0, 50, .. below the limit
    int threads;
    double dropped = 0;

    std::optional<TurnEnd> strong;
    std::vector<TurnEnd> seed;      // [a / step]
    std::vector<TurnEnd> expert[2]; // [seat][(a / step) * k + b / step]
    // The second seat's last turn, by the lead r it must pass: its chance to pass and to tie.
    struct Last {
        bool known = false;
        double pass = 0;
        double tie = 0;
    };
    std::map<Strength, std::vector<Last>> last;

    const TurnEnd& end(Strength s, int seat, int a, int b) {
        switch (s) {
        case Strength::strong:
            if (!strong) {
                strong = strongTurnEnd(dropped);
            }
            return *strong;
        case Strength::seed:
            if (seed.empty()) {
                for (int i = 0; i < k; ++i) {
                    seed.push_back(seedTurnEnd({.bankedPoints = i * step, .pointsLimit = limit}, dropped));
                }
            }
            return seed[static_cast<std::size_t>(a / step)];
        case Strength::expert:
            break;
        }
        auto& e = expert[seat];
        if (e.empty()) {
            e.resize(static_cast<std::size_t>(k * k));
            // The states are independent of each other: rows of own totals are shared out over threads.
            std::vector<double> lost(static_cast<std::size_t>(threads), 0);
            std::vector<std::thread> pool;
            for (int w = 0; w < threads; ++w) {
                pool.emplace_back([&, w] {
                    for (int i = w; i < k; i += threads) {
                        for (int j = 0; j < k; ++j) {
                            Table g;
                            g.totals = seat == 0 ? std::vector<int>{i * step, j * step}
                                                 : std::vector<int>{j * step, i * step};
                            g.seat = seat;
                            g.limit = limit;
                            g.bankrupt = bankrupt;
                            e[static_cast<std::size_t>(i * k + j)] =
                                expertTurnEnd(g, win, lost[static_cast<std::size_t>(w)]);
                        }
                    }
                });
            }
            for (std::thread& t : pool) {
                t.join();
            }
            for (double l : lost) {
                dropped = std::max(dropped, l);
            }
        }
        return e[static_cast<std::size_t>((a / step) * k + b / step)];
    }

    // The second seat with `own` points in the last round, the first at own + r.
    Last lastTurn(Strength s, int r) {
        auto& list = last[s];
        const auto i = static_cast<std::size_t>(r / step);
        if (list.size() <= i) {
            list.resize(i + 1);
        }
        if (list[i].known) {
            return list[i];
        }
        // The choices depend only on the lead (see expertChoice and rules::computerThrows); any totals
        // with that lead and the first at the limit or past it serve.
        const int own = std::max(0, limit - r);
        const int leader = own + r;
        TurnEnd e;
        if (s == Strength::strong) {
            e = end(s, 1, own, leader);
        } else if (s == Strength::seed) {
            e = seedTurnEnd(
                {.bankedPoints = own, .leaderPoints = leader, .pointsLimit = limit, .lastRound = true},
                dropped);
        } else {
            Table g;
            g.totals = {leader, own};
            g.seat = 1;
            g.limit = limit;
            g.bankrupt = bankrupt;
            g.lastRound = true;
            e = expertTurnEnd(g, win, dropped);
        }
        Last l{true, 0, bankAt(e, r)};
        for (std::size_t j = static_cast<std::size_t>(r / step) + 1; j < e.bank.size(); ++j) {
            l.pass += e.bank[j];
        }
        list[i] = l;
        return l;
    }
};

Pairings::Pairings(int limit, bool bankrupt, const WinTable* win, int threads)
    : impl_(std::make_unique<Impl>(limit, bankrupt, win, threads)) {}

Pairings::~Pairings() = default;

double Pairings::dropped() const {
    return impl_->dropped;
}

PairingChances Pairings::play(Strength first, Strength second) {
    Impl& im = *impl_;
    const int k = im.k;
    const int limit = im.limit;
    // x: the first seat wins, y: a tie; per mover [seat][(own / step) * k + other / step] at a turn's start.
    std::vector<double> x[2], y[2];
    for (int s = 0; s < 2; ++s) {
        x[s].assign(static_cast<std::size_t>(k * k), 0.5);
        y[s].assign(static_cast<std::size_t>(k * k), 0);
    }
    auto at = [&](int ia, int ib) { return static_cast<std::size_t>(ia * k + ib); };
    // Make every turn's end first, so that the sweeps only add.
    for (int ia = 0; ia < k; ++ia) {
        for (int ib = 0; ib < k; ++ib) {
            (void)im.end(first, 0, ia * step, ib * step);
            (void)im.end(second, 1, ia * step, ib * step);
        }
    }
    for (int sweep = 0; sweep < 1000; ++sweep) {
        double change = 0;
        for (int sum = 2 * (k - 1); sum >= 0; --sum) {
            for (int ia = std::max(0, sum - (k - 1)); ia <= std::min(k - 1, sum); ++ia) {
                // The first seat to move with a against b, and the second with b against a: a zero throw
                // of one hands the turn to the other.
                const int ib = sum - ia;
                const int a = ia * step;
                const int b = ib * step;
                const TurnEnd& e0 = im.end(first, 0, a, b);
                const TurnEnd& e1 = im.end(second, 1, b, a);
                double c0x = 0, c0y = 0, c1x = 0, c1y = 0;
                for (std::size_t gi = 0; gi < e0.bank.size(); ++gi) {
                    const double p = e0.bank[gi];
                    if (p == 0) {
                        continue;
                    }
                    const int to = a + static_cast<int>(gi) * step;
                    if (to >= limit) {
                        const Impl::Last l = im.lastTurn(second, to - b);
                        c0x += p * (1 - l.pass - l.tie);
                        c0y += p * l.tie;
                    } else {
                        c0x += p * x[1][at(ib, to / step)];
                        c0y += p * y[1][at(ib, to / step)];
                    }
                }
                for (std::size_t gi = 0; gi < e1.bank.size(); ++gi) {
                    const double p = e1.bank[gi];
                    const int to = b + static_cast<int>(gi) * step;
                    if (p == 0 || to >= limit) {
                        continue; // the second seat ends the game past the first: a loss for the first
                    }
                    c1x += p * x[0][at(ia, to / step)];
                    c1y += p * y[0][at(ia, to / step)];
                }
                // A bankruptcy leaves the mover nothing, without the rule it is a zero throw like any other.
                double z0 = e0.nothing, z1 = e1.nothing;
                if (im.bankrupt) {
                    c0x += e0.bankrupt * x[1][at(ib, 0)];
                    c0y += e0.bankrupt * y[1][at(ib, 0)];
                    c1x += e1.bankrupt * x[0][at(ia, 0)];
                    c1y += e1.bankrupt * y[0][at(ia, 0)];
                } else {
                    z0 += e0.bankrupt;
                    z1 += e1.bankrupt;
                }
                // x0 = c0 + z0 x1, x1 = c1 + z1 x0.
                const double d = 1 - z0 * z1;
                const double nx0 = (c0x + z0 * c1x) / d;
                const double ny0 = (c0y + z0 * c1y) / d;
                const double nx1 = c1x + z1 * nx0;
                const double ny1 = c1y + z1 * ny0;
                change =
                    std::max({change, std::abs(nx0 - x[0][at(ia, ib)]), std::abs(nx1 - x[1][at(ib, ia)])});
                x[0][at(ia, ib)] = nx0;
                y[0][at(ia, ib)] = ny0;
                x[1][at(ib, ia)] = nx1;
                y[1][at(ib, ia)] = ny1;
            }
        }
        if (change < 1e-13) {
            break;
        }
    }
    PairingChances c;
    c.first = x[0][at(0, 0)];
    c.tie = y[0][at(0, 0)];
    c.second = 1 - c.first - c.tie;
    return c;
}

} // namespace optimum
