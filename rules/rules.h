#pragma once
// The rules of one throw, over face counts: what a selection is worth, whether it lets the player throw
// again, whether a throw scores at all, and the computer player's selection and its throw-or-stop decision.
//
// A throw is given by the counts of its faces and the number of dice thrown (the other 6 - thrown were set
// aside earlier in the turn). A straight, three pairs and two triples count only when all six dice of a throw
// of six are selected; otherwise every face scores by its group.

#include <array>
#include <cstdint>

namespace rules {

// Dice per face index (0 for ones .. 5 for sixes).
using Counts = std::array<int, 6>;

// The smallest turn points that can be banked.
inline constexpr int bankMinimum = 350;

int countOf(const Counts& c);

// The points of n dice (0..6) of face index `face` outside any combination.
int groupValue(int face, int n);

enum class Combination { None, Straight, ThreePairs, TwoTriples };
// The combination a whole selection of six from a throw of six makes, None otherwise.
Combination combinationOf(const Counts& selection, int thrown);

// The value of a selection from one throw of `thrown` dice.
int selectionValue(const Counts& selection, int thrown);
// The selection lets the player throw again: not empty, and no two, three, four or six in a group of one or
// two (a combination of six is always valid).
bool allowsThrow(const Counts& selection, int thrown);
// A throw of `thrown` dice that scores nothing, so no selection from it can be made to count.
bool isZeroThrow(const Counts& throwFaces, int thrown);

// The computer player's selection after a throw, by its order of preference: every one, every group of three
// or more threes, fours or sixes, four or more twos; then the fives when there are three or more of them or
// they complete six dice aside, fives and three twos when together they make three dice aside; failing all
// that, one five, else three twos. A straight or three pairs from six fresh dice: all six. Empty for a throw
// that scores nothing.
Counts computerSelection(const Counts& throwFaces, int thrown);

// What the computer player adds to its selection when it stops, from the dice still lying: every five.
Counts computerAddsAtStop(const Counts& lying);

// What the computer player weighs before it throws again or stops.
struct ComputerTurn {
    int turnPoints = 0;                // points of the turn so far, the current selection included
    std::int64_t bankedPoints = 0;     // the player's points before this turn
    std::int64_t leaderPoints = 0;     // points of the player who reached the limit (0 before that)
    std::int64_t pointsLimit = 0;      // the game's points limit
    bool lastRound = false;            // the limit is reached: this is the game's last round
    int diceAside = 0;                 // set aside earlier in the turn plus selected in this throw
    int selected = 0;                  // selected in this throw
    bool selectionAllowsThrow = false; // the current selection is valid for another throw
};
// Below the bank minimum it always throws. Past the limit and the leader it stops, unless all six dice are
// set aside; with four or five dice aside after a selection it stops too, unless it is behind the leader in
// the last round. Otherwise it throws whenever its selection allows it.
bool computerThrows(const ComputerTurn& turn);

} // namespace rules
