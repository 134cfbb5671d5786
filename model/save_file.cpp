// The save file on disk: reading, the atomic save, and the load at the start of a run.
#include "model/save_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace model {

namespace {

// Files bigger than this are not read into memory; no game produces one.
constexpr std::uintmax_t maxFileSize = std::uintmax_t{1} << 30;

std::string errnoText() {
    return std::strerror(errno);
}

} // namespace

ReadResult readStateFile(const std::filesystem::path& file) {
    ReadResult result;
    auto fail = [&](const std::string& why) {
        result.error = file.string() + ": " + why;
        return result;
    };
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        return fail(ec.message());
    }
    if (size > maxFileSize) {
        return fail("file of " + std::to_string(size) + " bytes is too large");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return fail("cannot open: " + errnoText());
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        return fail("read error");
    }
    auto state = decodeState(bytes);
    if (!state) {
        return fail("offset " + std::to_string(state.error().offset) + ": " + state.error().reason);
    }
    result.state = std::move(state.value());
    return result;
}

std::optional<std::string> writeStateFile(const std::filesystem::path& file, const stavHry& state) {
    const std::string bytes = encodeState(state);
    std::filesystem::path temp = file;
    temp += ".tmp";
    auto fail = [&](const std::string& what, int fd) -> std::optional<std::string> {
        std::string message = "cannot save " + file.string() + ": " + what + ": " + errnoText();
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        return message;
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail("cannot create " + temp.string(), -1);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail("write", fd);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        return fail("fsync", fd);
    }
    if (::close(fd) != 0) {
        return fail("close", -1);
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        return fail("rename", -1);
    }
    // The folder is not synced after the rename: a crash just after it leaves either the old or the new
    // file, each complete, and a second flush would double the time the player waits at quit.
    return std::nullopt;
}

LoadResult loadFromFolder(const std::filesystem::path& folder) {
    LoadResult result;
    std::error_code ec;
    std::filesystem::path obsolete = folder / obsoleteSaveFileName;
    if (std::filesystem::exists(obsolete, ec) && !std::filesystem::remove(obsolete, ec) && ec) {
        result.errors.push_back("cannot delete the obsolete save file " + obsolete.string() + ": " +
                                ec.message());
    }

    std::filesystem::path file = folder / saveFileName;
    auto status = std::filesystem::symlink_status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return result;
    }
    ReadResult read =
        ec ? ReadResult{std::nullopt, file.string() + ": " + ec.message()} : readStateFile(file);
    if (read.state) {
        result.state = std::move(*read.state);
        result.fromFile = true;
        return result;
    }

    // Keep what cannot be read: the player may still want it, and the next save must not overwrite it.
    std::filesystem::path aside = file;
    aside += ".bad";
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = file;
        aside += ".bad." + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    std::string kept =
        ec ? "it could not be renamed aside (" + ec.message() + ")" : "kept it as " + aside.string();
    result.errors.push_back("cannot read save file " + read.error + "; " + kept +
                            " and started with the defaults");
    return result;
}

} // namespace model
