#pragma once
// Counts of the dice thrown at the table, so that a player can check the dice against the odds: the faces of
// every die thrown, and per number of dice thrown how many throws there were and how many scored nothing.
// They are kept for the game being played and for all games on this device, in a JSON file of their own in
// the data folder; the save file is not touched.
//
// A new game is told by the players' throw counters: within a game their sum only grows (every throw adds
// one before it settles), and a new game starts them at zero again. A run that ended without saving the game
// can bring back an older game state with a smaller sum; its throws are then counted as a new game, while
// the counts of all games stay right.

#include "rules/rules.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class jHraci;

namespace counts {

inline constexpr const char* fileName = "dice_counts.json";

struct Tally {
    std::array<std::int64_t, 6> faces{};      // dice thrown, per face index
    std::array<std::int64_t, 6> throws{};     // throws, per number of dice thrown (index n - 1)
    std::array<std::int64_t, 6> zeroThrows{}; // of those, throws that scored nothing

    // Counts one settled throw; `thrown` holds its dice per face (1 to 6 dice).
    void add(const rules::Counts& thrown);
    std::int64_t dice() const;
    bool operator==(const Tally&) const = default;
};

struct Record {
    Tally game;
    Tally all;
    std::int64_t gameMark = 0; // the players' throw counters summed at the last throw counted in `game`
    bool operator==(const Record&) const = default;
};

std::string encode(const Record& record);
// The record in a file's text, or the reason it is unusable: not JSON, a member missing or of the wrong
// shape, a negative or huge count, or counts that cannot belong together (more zero throws than throws,
// faces that do not add up to the dice thrown, one game holding more than all games).
struct Decoded {
    std::optional<Record> record;
    std::string error;
};
Decoded decode(std::string_view text);

// Reads one file (engine::platform::readJsonFile: no link followed, a size and a nesting cap); the error
// names the file. `unreadable`, when given, tells a file that could not be read at all (a link, a pipe, a
// folder, no permission) from one that was read and is damaged.
Decoded readFile(const std::filesystem::path& file);
Decoded readFile(const std::filesystem::path& file, bool* unreadable);
// Replaces the file without ever leaving it half written: the text goes to a new temporary file beside it
// (created exclusively, never through a symbolic link), is flushed to the disk and renamed over the file.
std::optional<std::string> writeFile(const std::filesystem::path& file, const Record& record);
// The same for any text; `what` names the file's content in the error.
std::optional<std::string> writeAtomically(const std::filesystem::path& file, const std::string& text,
                                           const std::string& what);

// The record of a data folder: empty when there is no file; a damaged file is renamed aside (fileName +
// ".bad", or ".bad.1" and up) and counting starts again, with the one line to log in `error`. A file that
// cannot be read at all is left where it is, with `mustNotOverwrite` set.
struct Loaded {
    Record record;
    std::string error;
    bool mustNotOverwrite = false;
};
Loaded loadFromFolder(const std::filesystem::path& folder);

// The table's one call per settled throw: counts it into the record of the data folder (read on the first
// call, and again when the folder changes) and writes the file. An empty folder keeps the counts in memory
// only. Problems are logged as error lines and fail the run's exit status; the game goes on.
void recordThrow(const std::filesystem::path& folder, const rules::Counts& thrown, const jHraci& players);
// The counts of the game the players are in: the record's game, or nothing yet when their throw counters
// have fallen below the record's mark (a new game that has not settled a throw).
Tally thisGame(const Record& record, const jHraci& players);
// The counts as recordThrow keeps them (read from the folder if they were not yet).
const Record& current(const std::filesystem::path& folder);
// Forgets the record in memory, so the next call reads the folder again (tests, a quit).
void forget();

// The chi-square test of the faces against a fair die, and the player's verdict.
enum class Verdict { TooFew, NothingUnusual, Unusual };
struct FaceCheck {
    std::array<double, 6> share{}; // of the dice thrown, per face
    double chi2 = 0;
    double p = 1;
    Verdict verdict = Verdict::TooFew;
};
// Below five expected dice per face the test says nothing and the verdict is TooFew; otherwise a p-value
// below 0.001 is Unusual. The bar is strict because a player looks again and again: at 0.05 one fair look in
// twenty would cry foul.
FaceCheck checkFaces(const Tally& tally);
// Upper tail of the chi-square distribution with five degrees of freedom.
double chiSquareP5(double x);

} // namespace counts
