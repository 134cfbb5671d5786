#pragma once
// The review's record of the game at the table: every decision a player makes after a scoring throw (the
// throw, the dice taken, throw on or bank, the solve's figures of the best choice and of the one made) and
// what each turn banked, kept in "review.json" beside the save file so that it survives leaving the table
// and restarting. The table calls it at the three points of a turn where a decision shows: a throw has
// settled and scores, the dice are thrown again, the dice are passed.
//
// The record belongs to the game in the save: it carries the players' names and their throws so far, and a
// record that does not match the game being played (another game, a save older or newer than it) is
// dropped and a new one begun. A damaged file is set aside as "review.json.bad"; one that cannot be read at
// all is left as it is and not written over in this run.

#include "dice/optimum/review.h"

#include <filesystem>
#include <optional>
#include <string>

class TextSkript;
class jHraci;

namespace prehlad {

inline constexpr const char* fileName = "review.json";

// A throw of the current player has settled and scores: its faces and the turn's points before it.
void poHode(const TextSkript& stol, const optimum::Counts& hod, int body);
// The current player throws on (hodKockami) or passes (odovzdajKocky) with the dice selected now.
void rozhodnutie(const TextSkript& stol, bool hadzeDalej);
// The pass: the turn's banked points (0 for a turn that banked nothing).
void koniecTahu(const TextSkript& stol, int zapisane);

// The record of the game being played (read from the folder the first time, or begun).
const review::Record& zaznam();
// Reads `file`: nullopt with `chyba` set when it is missing or not a record.
std::optional<review::Record> citaj(const std::filesystem::path& file, std::string* chyba = nullptr);
// Forgets the record in memory (tests, a new data folder).
void zabudni();

// The review window of the results panel (action "otvorPrehlad"), drawn from the record of the game.
void otvor(TextSkript& stol);
bool otvorene(const TextSkript& stol);
void zavri(TextSkript& stol);

} // namespace prehlad
