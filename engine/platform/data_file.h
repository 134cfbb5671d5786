#pragma once
// The one way a file of the data folder is read and written: the save file, the small settings and counts
// files, the game-services profile and the screenshots all go through here, so that a link, a pipe, a
// device, a folder, a huge or a deeply nested file planted at any of their names costs one error line and
// never a hang, a crash, a write outside the folder or a lost file.
//
// Standard library and POSIX only: the game model uses it without the engine.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// How deep the JSON documents of the data folder may nest. They need three or four levels; the cap keeps a
// crafted document from driving a recursive parser, copy or destructor into a stack overflow.
inline constexpr std::size_t maxJsonNesting = 64;

struct DataFileRead {
    enum class Status {
        Missing,    // nothing at the name
        Read,       // `bytes` holds the file
        Unreadable, // not a regular file (a link, a pipe, a folder, a device, a socket) or open/read failed
        TooLarge,   // a regular file above the cap, refused before anything was allocated for it
        TooDeep,    // a JSON document nested deeper than its cap, refused before it was parsed
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string error; // one line naming the file, for Unreadable, TooLarge and TooDeep
    // A file that was read (or sized) and is unusable: set it aside. An unreadable one is only out of reach.
    bool damaged() const { return status == Status::TooLarge || status == Status::TooDeep; }
};

// Reads a regular file of at most `maxBytes`. The name is opened without following a link and without
// waiting (a pipe at the name answers at once), and anything but a regular file is Unreadable.
DataFileRead readDataFile(const std::filesystem::path& file, std::uintmax_t maxBytes);
// The same for a JSON document, which is TooDeep when its brackets nest deeper than `maxNesting`.
DataFileRead readJsonFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                          std::size_t maxNesting = maxJsonNesting);

// The deepest nesting of [ and { outside JSON strings, counted on the raw text in one pass without
// recursion; broken text is measured as far as it goes.
std::size_t jsonNesting(std::string_view text);

// Replaces the file with `bytes` without ever leaving it half written: the bytes go to a temporary file of
// a fresh name beside it ("<name>.tmp.<pid>.<16 hex digits>", created exclusively, never through a link,
// mode 0600), are flushed to the disk and renamed over the file, and the folder is flushed. What stood at
// the name itself (a link too) is replaced, never followed. Returns the problem as a phrase without the
// file's name ("write: No space left on device"), or nullopt when written; on failure the previous file is
// untouched and no temporary file is left.
std::optional<std::string> writeDataFile(const std::filesystem::path& file, std::string_view bytes);

// Writes a file that must not exist yet, the same way, but the last step never replaces anything: when a
// file, a link or anything else stands at the name, nothing is written and `exists` is set.
struct NewFile {
    std::optional<std::string> error; // as writeDataFile's
    bool exists = false;
};
NewFile writeNewDataFile(const std::filesystem::path& file, std::string_view bytes);

// Renames what stands at the name aside as file + ".bad" (or ".bad.1" and up when that is taken), never
// replacing an earlier one. Returns the new name, or the problem.
struct SetAside {
    std::optional<std::filesystem::path> kept;
    std::string error;
};
SetAside setAside(const std::filesystem::path& file);

// Whether `name` is a temporary file that a write of any file of the data folder left behind when its
// process was killed: "<name>.tmp.<pid>.<16 hex digits>" (this writer's) or ".<name>.tmp.<pid>.<n>" (the
// small files' writer of earlier builds), with a pid of no running process or of this one (which writes only
// after it has cleaned up).
bool isStaleTemporaryName(std::string_view name);

// Removes the stale temporary files of the folder (see isStaleTemporaryName). Only regular files are
// removed: a link or a folder of such a name is neither followed nor touched. Returns one line for each that
// could not be removed.
std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& folder);

// Removes `file` when it is a regular file; a link, a folder or anything else of that name is neither
// followed nor touched. Returns the problem as a phrase ("Permission denied") or nullopt when the file was
// removed or there was none to remove.
std::optional<std::string> removeRegularFile(const std::filesystem::path& file);

} // namespace engine::platform
