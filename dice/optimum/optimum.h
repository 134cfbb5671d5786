#pragma once
// The best play of one turn, worked out exactly, and the expected points of the computer player's own rules.
//
// A turn is seen as a chain of states (turn points t, dice left to throw n). The player throws the n dice; a
// throw that scores nothing ends the turn with nothing banked; otherwise the player picks a selection of the
// thrown dice and either banks (t plus the selection's value, when that is at least the bank minimum) or,
// when the selection allows it, throws the dice that are left (all six when every die is set aside). The
// points limit and the bankruptcy rule play no part: the figures are those of a turn far from the end of the
// game, judged by its own banked points.
//
// Nothing here depends on the engine or on the dice set: the scoring and the computer player's choices are
// the rules module's.

#include "rules/rules.h"

#include <array>
#include <cstddef>
#include <vector>

namespace optimum {

using Counts = rules::Counts;
using rules::bankMinimum;

// Banked points when passing with `points` in the turn.
inline int banked(int points) {
    return points >= bankMinimum ? points : 0;
}

// One distinct outcome of throwing n dice, with its probability.
struct Outcome {
    Counts faces{};
    double probability = 0;
};
// Every distinct outcome of n dice (1..6) in a fixed order; the probabilities sum to 1.
const std::vector<Outcome>& outcomes(int n);
// The chance that n dice score nothing.
double zeroChance(int n);
// Memory held by the outcome tables that every solve shares (made on first use), in bytes.
std::size_t sharedTableBytes();

// The exact best expected banked points from any state, for turn points t with t % 50 equal to the solver's
// residue (every value a selection can have is a multiple of 50, so one residue is closed under play).
class Solver {
public:
    // Solves every state of the residue (0..49) at once.
    explicit Solver(int residue = 0);

    // Best expected banked points at t with n dice to throw (1..6), when the player may still bank instead.
    double value(int points, int dice) const;
    // The same when the player throws now (the first throw of a turn: value of throwing(0, 6)).
    double throwing(int points, int dice) const;
    // From this many turn points on, banking is best whatever the dice left (see the proof in optimum.cpp).
    int bound() const { return bound_; }
    int residue() const { return residue_; }
    // Memory held by the solved tables, in bytes.
    std::size_t tableBytes() const;

private:
    double expectThrow(int points, int dice) const;

    int residue_;
    int bound_ = 0;
    // throwing_[i][n-1]: expected banked points of throwing n dice with residue + 50 i turn points.
    std::vector<std::array<double, 6>> throwing_;
};

// The best play for one settled throw.
struct Advice {
    bool zeroThrow = false;
    Counts selection{};         // the best selection (face counts)
    bool throwOn = false;       // throw the dice that are left after it, instead of banking
    int diceAfter = 0;          // dice thrown next when throwing on (6 after hot dice)
    double expected = 0;        // expected banked points of the best choice
    Counts bankSelection{};     // the selection that banks the most now
    double bankNow = 0;         // banked points when banking after this throw
    double throwOnExpected = 0; // of the best way to throw on (0 when no selection allows it)
};
// `throwFaces` are the thrown dice (their count is the number thrown); `points` the turn points before this
// throw's selection. The solver's residue must be points % 50.
Advice advise(const Solver& solver, const Counts& throwFaces, int points);

// Where one scoring throw leads the computer player far from the points limit and before the last round:
// the dice it keeps from throw `h` of `thrown` dice with `points` in the turn before it, the points they add,
// and whether it then banks or throws how many dice. When it stops with one or two dice left it first adds
// every five still lying to its selection; if those fives use up the six dice it decides once more.
struct ComputerMove {
    Counts kept{};
    bool banks = false; // stops and banks `gain` more
    int gain = 0;
    int next = 0; // otherwise throws this many dice, `gain` more in the turn
};
// `h` must score (not a zero throw).
ComputerMove computerMove(const Counts& h, int thrown, int points);
// The same anywhere in the game: `game` gives the banked points, the leader's points, the limit and the
// last round as the table gives them to the rules (its turn and dice fields are not read).
ComputerMove computerMove(const Counts& h, int thrown, int points, const rules::ComputerTurn& game);
// What that move takes of a throw before the points and the game are weighed: the selection, and the
// selection with the fives a stop adds, each with its value, size and whether it allows a throw. Worked out
// once per throw by whatever plays many turns (the exact chances of a pairing).
struct ComputerPlan {
    struct Kept {
        Counts selection{};
        int value = 0;
        int count = 0;
        bool allows = false;
    };
    Kept first;
    Kept atStop;
};
ComputerPlan computerPlan(const Counts& h, int thrown);
ComputerMove computerMove(const ComputerPlan& plan, int thrown, int points, const rules::ComputerTurn& game);
// Exact expected banked points of one turn from six fresh dice under the computer player's rules.
double computerExpected();

} // namespace optimum
