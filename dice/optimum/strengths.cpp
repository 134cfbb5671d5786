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

// The best of a throw's selections for a turn solved as `turn` with the turn's points before the throw.
Choice best(const Turn& turn, const Counts& throwFaces, int points) {
    const int n = countOf(throwFaces);
    Choice c;
    double bestValue = -1;
    int bestTaken = 7;
    const int i0 = points / step;
    forEachSelection(throwFaces, [&](const Counts& s) {
        const int taken = countOf(s);
        const int v = selectionValue(s, n);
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
        if (allowsThrow(s, n)) {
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

// Levels a turn from `points` needs so that every state a throw from below them reaches has its bank entry.
Turn turnWith(int levels, int points, double zero, const std::function<double(int)>& worthOfBanking) {
    Turn t;
    t.levels = std::max(levels, points / step + 1);
    t.zero = zero;
    t.bank.resize(static_cast<std::size_t>(t.levels + largestGain / step + 1));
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

Choice expertChoice(const Counts& throwFaces, int points, const Table& g, const WinTable* win) {
    const int n = countOf(throwFaces);
    const int players = static_cast<int>(g.totals.size());
    if (players < 2 || g.seat < 0 || g.seat >= players) {
        return strongChoice(throwFaces, points);
    }
    const int me = g.totals[static_cast<std::size_t>(g.seat)];
    int leader = 0;
    for (int j = 0; j < players; ++j) {
        if (j != g.seat) {
            leader = std::max(leader, g.totals[static_cast<std::size_t>(j)]);
        }
    }
    // Turn points past which nothing more is worth playing for in the situations below.
    auto levelsTo = [&](int turnPoints) { return turnPoints / step + 1; };

    if (g.lastRound) {
        // The round ends with this turn or soon after: only passing the leader wins, and then only when
        // the players still to come cannot pass in turn.
        const int top = std::max(leader - me + 3000, bankMinimum);
        const Turn t = turnWith(levelsTo(top), points, 0, [&](int tp) { return winByEnding(g, me + tp); });
        return best(t, throwFaces, points);
    }
    if (players == 2 && win && win->limit() == g.limit) {
        const int other = g.totals[static_cast<std::size_t>(1 - g.seat)];
        const double zero = 1 - win->start(1 - g.seat, other, me);
        const int top = g.seat == 0 ? g.limit + 2000 - me : std::max(g.limit - me, bankMinimum);
        const Turn t = turnWith(levelsTo(top), points, zero, [&](int tp) {
            const int x = me + tp;
            if (x >= g.limit) {
                return g.seat == 0 ? 1 - turnReach(x - other + step) : 1.0;
            }
            return 1 - win->start(1 - g.seat, other, x);
        });
        return best(t, throwFaces, points);
    }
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
