#pragma once
// The review of a game: every decision a player made after a scoring throw, judged by the exact solve of a
// turn, and what it adds up to for each player.
//
// A decision is the throw (its faces), the turn's points before it, the dice taken and whether the player
// threw on or banked. Its figures are the expected banked points of the turn from there: of the best choice
// and of the choice made (the solve's value after the choice, with best play after it). What a decision
// gives away is the difference; a player's luck is what their turns banked against what their own choices
// would bank on average, which is the best play's figure for a whole turn less what they gave away.
//
// Nothing here depends on the engine beyond its JSON documents; the record reads and writes itself as JSON.

#include "dice/optimum/optimum.h"
#include "engine/platform/json.h"

#include <optional>
#include <string>
#include <vector>

namespace review {

struct Decision {
    int player = 0; // seat
    int turn = 0;   // the player's own turn number, from 1
    optimum::Counts thrown{};
    int points = 0; // turn points before this throw's selection
    optimum::Counts taken{};
    bool throwOn = false;
    double best = 0; // expected banked points of the best choice
    double made = 0; // of the choice made
    double givenAway() const { return best - made; }
};

// The figures of one decision. `taken` must be a selection from `thrown` (a throw that scores).
Decision judge(int player, int turn, const optimum::Counts& thrown, int points, const optimum::Counts& taken,
               bool throwOn);

struct Record {
    // Which game of the save the record belongs to: the players' names in seat order and the game's start
    // mark (its round number and each player's total when the record began).
    std::vector<std::string> names;
    std::string game;
    std::vector<Decision> decisions;
    std::vector<int> turns;  // turns played, per seat
    std::vector<int> banked; // points banked by them, per seat
};

struct PlayerSummary {
    std::string name;
    int decisions = 0;
    int bestChosen = 0;
    double givenAway = 0;
    std::vector<Decision> costliest; // at most three, costliest first
    int turns = 0;
    int banked = 0;
    double expected = 0; // what their own choices would bank on average
    double luck = 0;     // banked - expected
};

std::vector<PlayerSummary> summarize(const Record& r);

// A decision counts as the best when it gives away less than this.
inline constexpr double bestTolerance = 1e-6;

engine::json::Value toJson(const Record& r);
// nullopt when the JSON is not a record (a missing or mistyped field, faces out of range, seats past names).
std::optional<Record> fromJson(const engine::json::View& j);

engine::json::Value toJson(const std::vector<PlayerSummary>& s);
// The summaries as a few lines of text each, in English (the tool's output).
std::string text(const std::vector<PlayerSummary>& s);
// "1 1 5 . . ." style: the thrown dice by face, the taken ones marked.
std::string diceText(const Decision& d);

} // namespace review
