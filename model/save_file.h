#pragma once
// The save file: the game state as one MS-NRBF object graph of the classes stavHry, jHraci and Hrac, and
// the file operations around it. Everything here returns its problems as values; the caller logs them.

#include "engine/nrbf/graph.h"
#include "model/stav_hry.h"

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
// language.
std::optional<std::string> checkState(const stavHry& state);

// The bytes of the save file for a state.
std::string encodeState(const stavHry& state);

// The state held by the bytes of a save file; errors carry the offset of the record at fault.
engine::nrbf::Result<stavHry> decodeState(std::string_view bytes);

// Reads and decodes one file. The error is one line that names the file, the offset and the problem.
struct ReadResult {
    std::optional<stavHry> state;
    std::string error;
};
ReadResult readStateFile(const std::filesystem::path& file);

// Replaces the file with the state without ever destroying the previous one: the bytes go to a temporary
// file in the same folder, are flushed to the disk and then renamed over the file. Returns the problem,
// or nullopt when saved; on failure the previous file is untouched and no temporary file is left.
std::optional<std::string> writeStateFile(const std::filesystem::path& file, const stavHry& state);

// Loads the state at the start of a run from the persistent data folder: deletes the obsolete file, reads
// the current one, or gives the defaults when there is none. A file that cannot be read is renamed aside
// (saveFileName + ".bad", or ".bad.1" and up when that is taken) and the defaults are used; `errors` then
// holds the one line to log. An obsolete file that cannot be deleted is reported there too.
struct LoadResult {
    stavHry state;
    bool fromFile = false;
    std::vector<std::string> errors;
};
LoadResult loadFromFolder(const std::filesystem::path& folder);

} // namespace model
