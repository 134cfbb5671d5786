#pragma once
// Whether a person sees hints at the table: the dice of the best selection marked after each throw and the
// advice on the info line. Off until the player turns it on in the settings. Kept in a small JSON file of
// its own in the data folder (the save file is not touched), read the first time it is asked for.

#include "dice/optimum/strengths.h"

#include <filesystem>

namespace hints {

inline constexpr const char* fileName = "hints.json";

// The choice for this data folder: read once, then kept in memory; off when there is no file, no folder,
// or a file that cannot be used (one error line): a damaged one is set aside as fileName + ".bad", one that
// cannot be read at all (a link, a pipe, a folder) is left as it is and not written over in this run.
bool on(const std::filesystem::path& folder);
// Stores the choice in memory and in the file (atomically). A failure to write, or a file that must not be
// written over, is logged as an error and fails the run's exit status.
void set(const std::filesystem::path& folder, bool on);
// The strength of the computer players, kept in the same file beside the hints ("computer": "strong" or
// "expert"; the seed's player when it is absent or names none of them). Read and kept like the hints; the
// file's other entries are kept as they are when either is written.
optimum::Strength strength(const std::filesystem::path& folder);
void setStrength(const std::filesystem::path& folder, optimum::Strength s);
// Forgets the choice in memory, so the next call reads the folder again (tests).
void forget();

} // namespace hints
