#pragma once
// A small file of the data folder kept whole on the disk: read with a size cap, replaced atomically, and set
// aside when it is damaged, the way the save file is.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::services {

struct FileRead {
    enum class Status { Missing, Read, Unreadable, TooLarge } status = Status::Missing;
    std::string text;
    std::string error; // for Unreadable and TooLarge: one line naming the file
};
// Reads a regular file of at most `maxBytes`; a link is not followed (it is Unreadable).
FileRead readSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces the file with `text` without ever leaving it half written: the text goes to a temporary file of a
// fresh name beside it (created exclusively, never through a link, mode 0600), is flushed to the disk and
// renamed over the file, and the folder is flushed. Returns the problem, or nullopt when written; on failure
// the previous file is untouched and no temporary file is left.
std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, const std::string& text);

// Renames a damaged file aside as file + ".bad" (or ".bad.1" and up when that is taken). Returns the new
// name, or the problem.
struct SetAside {
    std::optional<std::filesystem::path> kept;
    std::string error;
};
SetAside setAside(const std::filesystem::path& file);

} // namespace engine::services
