#pragma once
// The choices of the stronger computer players, apart from the table that carries them out: after a
// scoring throw, which dice to take and whether to throw on or bank.
//
// "strong" plays the exact best turn for points (the solve of optimum.h). "expert" plays to win the game:
// - in the last round it throws on until its total passes the leader's, taking the dice that give the best
//   chance of getting there in this turn (an exact solve of that chance);
// - when banking now would reach the points limit it weighs the win that banking makes likely against what
//   each player still to come in the round can still throw;
// - with two players every choice comes from a solve of the chance of winning the whole game (WinTable);
// - elsewhere it plays as "strong".
//
// Nothing here depends on the engine.

#include "dice/optimum/optimum.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace optimum {

enum class Strength { seed, strong, expert };

// "seed", "strong", "expert" and back; nullopt for any other name.
std::optional<Strength> strengthFromName(std::string_view name);
const char* nameOf(Strength s);

// One choice after a scoring throw: the dice to take (face counts) and whether to throw the rest after them.
struct Choice {
    Counts selection{};
    bool throwOn = false;
};

// What the expert sees of the game when it chooses.
struct Table {
    std::vector<int> totals; // banked totals in seat order
    int seat = 0;            // the player who chooses
    int limit = 10000;       // the points limit
    bool bankrupt = true;    // a first throw that scores nothing loses the whole total
    bool lastRound = false;  // someone has reached the limit: the round is played to its end
};

// The exact turn optimum for points; `points` are the turn's points before this throw's selection. The
// throw must score.
Choice strongChoice(const Counts& throwFaces, int points);

// The chance that a turn at `points` turn points with `dice` to throw (6 at the start of a turn) ends
// banking at least `need` turn points (never fewer than the bank minimum), played for exactly that.
double reachChance(int need, int points, int dice);

// The chance of winning a two-player game, solved for one points limit and bankruptcy rule.
//
// State at the start of a turn: the mover's seat (0 or 1), the mover's total a and the other's total b.
// Totals are taken on a grid of `grid` points (250): W is solved at the grid points and read between them
// by bilinear interpolation. From each grid state the turn itself is solved exactly in its own points and
// dice left, with what banking at t leads to (the other's turn at (b, a + t), or the other's last turn when
// a + t reaches the limit, which the other wins by an exact reach chance) and what a zero throw leads to
// (the other's turn at (b, a), or at (b, 0) after a bankruptcy). The states of one sum a + b depend on
// each other only through a zero throw, so they are solved by value iteration, sums from high to low.
class WinTable {
public:
    static constexpr int defaultGrid = 250;
    // `grid` a multiple of 50 of at most 350 (a bank then always reaches a higher sum of totals).
    WinTable(int limit, bool bankrupt, int grid = defaultGrid);
    // The chance that the mover at seat `seat` with total a against b wins, at the start of its turn.
    double start(int seat, int a, int b) const;
    int limit() const { return limit_; }
    bool bankrupt() const { return bankrupt_; }
    // The solve's own cost, for the notes: seconds of CPU it took.
    double seconds() const { return seconds_; }

private:
    double at(int seat, int ia, int ib) const;
    int grid_ = defaultGrid;
    int levels_ = 0; // grid points below the limit per total
    int limit_;
    bool bankrupt_;
    double seconds_ = 0;
    std::vector<double> w_; // [seat][ia][ib]
    friend struct WinSolve;
};

// The table for this limit and rule, solved on first use and kept for the run; null for limits outside
// 1000..30000 (the expert then plays without it). The solve of a 10000 limit takes about 20 s of CPU in a
// release build, so the game asks with `wait` false: the first call starts the solve on a thread of its
// own and every call returns null until it is done (the expert plays without it meanwhile).
const WinTable* winTable(int limit, bool bankrupt, bool wait = true);

// The expert's choice; the throw must score. It uses the win table when it is ready and does not wait.
Choice expertChoice(const Counts& throwFaces, int points, const Table& table);

// The same choice with the win table given (tests, tools); null plays without it.
Choice expertChoice(const Counts& throwFaces, int points, const Table& table, const WinTable* win);

// The exact chances of a two-player game between two strengths, each making exactly the choices it makes at
// the table, with the dice's exact chances in place of the physics.
//
// A turn under fixed choices is played forward over its states (turn points, dice to throw): what it ends
// in (a bankruptcy, nothing, or a bank of g points) for each state at its start, the mover's total and the
// other's on the 50-point steps every total keeps to. The game is then a linear system over those states:
// a bank leads to a higher sum of totals, a zero throw to the other's turn at the same sum and a bankruptcy
// to a lower one; it is solved by sweeps from high sums to low, each pair of turns that a zero throw links
// solved together, until no chance moves by 1e-13. The last turn of the second seat after the first reached
// the limit is played out exactly for the lead it has to pass. Only states of a turn whose chance is below
// 1e-16 are left out; `dropped` says how much chance they held at most in one turn.
struct PairingChances {
    double first = 0;  // the first seat wins
    double second = 0; // the second seat wins
    double tie = 0;    // both end on the same total (both win)
};

class Pairings {
public:
    // `win` is the expert's win table for this limit and rule (null: the expert plays without one). The
    // expert's turns are played out on `threads` threads.
    Pairings(int limit, bool bankrupt, const WinTable* win, int threads = 1);
    ~Pairings();
    Pairings(const Pairings&) = delete;
    Pairings& operator=(const Pairings&) = delete;
    // `first` at seat 0 (who throws first) against `second` at seat 1.
    PairingChances play(Strength first, Strength second);
    double dropped() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace optimum
