#pragma once
// The save file: the game state as one MS-NRBF object graph of the classes stavHry, jHraci and Hrac, and
// the file operations around it. Everything here returns its problems as values; the caller logs them.

#include "engine/nrbf/graph.h"
#include "engine/nrbf/reader.h"
#include "model/stav_hry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

inline constexpr const char* saveFileName = "stavhry18.dat";
inline constexpr const char* obsoleteSaveFileName = "stavhry17.dat";
// The library the three classes belong to. Readers match classes by name only, whatever library a file names.
inline constexpr const char* libraryName = "Tambrel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The graph of a state with every member typed as the save file records it.
engine::nrbf::Graph toGraph(const stavHry& state);

// Maps a graph to a state by class and member names, checking the type of every member and the
// invariants the game relies on (see checkState). Every member must be present and no other may be.
// The error's offset is 0; decodeState replaces it with the offset of the object at fault.
engine::nrbf::Result<stavHry> fromGraph(const engine::nrbf::Graph& graph);

// What makes a state unusable by the game, or nullopt: a player count outside 0..10, filled slots that are
// not exactly the first pocHracov, a current player or signed-in slot outside the roster, an unknown
// language, a player type other than 0 and 1, negative points or counters, a round outside
// 1..stavHry::maxCisloKola, a points limit below 1, a computer pace outside 0..6 seconds or a graphics
// quality outside 0..2 (NaN and infinities included). The text names the member at fault.
std::optional<std::string> checkState(const stavHry& state);

// The bytes of the save file for a state.
std::string encodeState(const stavHry& state);

// The largest save file that is read or written. The log makes up nearly all of a file; a game would have
// to run for months to log this much.
inline constexpr std::uintmax_t maxSaveFileSize = std::uintmax_t{64} << 20;

// What the reader may take for a save file of `size` bytes: the few dozen objects of a state, and memory
// within a small multiple of the file, whatever the bytes say.
engine::nrbf::ReadLimits saveReadLimits(std::size_t size);

// The state held by the bytes of a save file, read within saveReadLimits; errors carry the offset of the
// record at fault.
engine::nrbf::Result<stavHry> decodeState(std::string_view bytes);

// Reads and decodes one file. The error is one line that names the file, the offset and the problem.
// `unreadable` tells a file that could not be read at all (permission denied, an I/O error, not a regular
// file) from one that was read and is damaged.
struct ReadResult {
    std::optional<stavHry> state;
    std::string error;
    bool unreadable = false;
};
ReadResult readStateFile(const std::filesystem::path& file);

// Replaces the file with the state without ever destroying the previous one, by the data folder's one
// writer (engine::platform::writeDataFile): the bytes go to a temporary file of a fresh name in the same
// folder (created exclusively, never through a link, mode 0600), are flushed to the disk and then renamed
// over the file, and the folder is flushed. Returns the problem, or nullopt when saved; on failure the
// previous file is untouched and no temporary file is left. A state whose file would pass maxSaveFileSize is
// refused.
std::optional<std::string> writeStateFile(const std::filesystem::path& file, const stavHry& state);

// Removes the temporary files that writes of any file of `file`'s folder left behind when their process was
// killed (engine::platform::removeStaleTemporaryFiles), and the fixed temporary name of early saves: regular
// files only, links and folders are never followed or removed. Returns one line for each that could not be
// removed.
std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& file);

// Loads the state at the start of a run from the persistent data folder: deletes the obsolete file, removes
// leftover temporary files, reads the current file, or gives the defaults when there is none. A damaged
// file is renamed aside (saveFileName + ".bad", or ".bad.1" and up when that is taken) and the defaults are
// used; a file that cannot be read at all is left where it is, with the defaults and `mustNotOverwrite`
// set. `errors` then holds the one line to log. An obsolete or leftover file that cannot be deleted is
// reported there too.
struct LoadResult {
    stavHry state;
    bool fromFile = false;
    // The save file is still there but was not loaded: saving the state of this run would destroy it.
    bool mustNotOverwrite = false;
    std::vector<std::string> errors;
};
LoadResult loadFromFolder(const std::filesystem::path& folder);

} // namespace model
