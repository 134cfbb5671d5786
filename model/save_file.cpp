// The save file on disk: reading, the atomic save, and the load at the start of a run.
#include "model/save_file.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace model {

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    // Closes now; returns the error of close, or 0.
    int reset() {
        int error = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) {
            error = errno;
        }
        fd_ = -1;
        return error;
    }

private:
    int fd_;
};

// The temporary files of a save are "<file name>.tmp.<pid>.<16 hex digits>": the pid tells a leftover of a
// process that is gone from the file of one that is saving now. "<file name>.tmp" is the fixed name that
// earlier builds used.
std::string temporaryPrefix(const std::string& fileName) {
    return fileName + ".tmp";
}

std::string newTemporaryName(const std::string& fileName) {
    static std::mt19937_64 random(std::random_device{}());
    char hex[17];
    auto [end, ec] = std::to_chars(hex, hex + 16, random() | (std::uint64_t{1} << 63), 16);
    (void)ec;
    return temporaryPrefix(fileName) + "." + std::to_string(::getpid()) + "." + std::string(hex, end);
}

// Whether `name` is a temporary file of `fileName` that no running process is writing.
bool isStaleTemporary(const std::string& name, const std::string& fileName) {
    const std::string prefix = temporaryPrefix(fileName);
    if (name == prefix) {
        return true;
    }
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 ||
        name[prefix.size()] != '.') {
        return false;
    }
    const char* p = name.data() + prefix.size() + 1;
    const char* last = name.data() + name.size();
    long pid = 0;
    auto [afterPid, ec] = std::from_chars(p, last, pid);
    if (ec != std::errc() || afterPid == p || pid <= 0 || afterPid == last || *afterPid != '.') {
        return false;
    }
    const char* hex = afterPid + 1;
    if (last - hex != 16) {
        return false;
    }
    for (const char* c = hex; c != last; ++c) {
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f'))) {
            return false;
        }
    }
    // This process saves only after the load that calls this, so a name with its own pid is a leftover of
    // an earlier process that had the same pid.
    return pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

} // namespace

ReadResult readStateFile(const std::filesystem::path& file) {
    ReadResult result;
    auto unreadable = [&](const std::string& why) {
        result.error = file.string() + ": " + why;
        result.unreadable = true;
        return result;
    };
    // Non-blocking, so that a pipe planted at the name does not hang the start; regular files ignore it.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        return unreadable("cannot open: " + errnoText(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return unreadable("cannot read: " + errnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return unreadable("not a regular file");
    }
    auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxSaveFileSize) {
        result.error = file.string() + ": file of " + std::to_string(size) + " bytes is larger than the " +
                       std::to_string(maxSaveFileSize) + " bytes a save file may have";
        return result;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return unreadable("cannot read: " + errnoText(errno));
        }
        if (n == 0) {
            break; // shorter than it was a moment ago; what was read is judged as it is
        }
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    auto state = decodeState(bytes);
    if (!state) {
        // The reason may quote names from the file; control characters in them must not break the line.
        std::string reason = state.error().reason;
        for (char& c : reason) {
            c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
        result.error = file.string() + ": offset " + std::to_string(state.error().offset) + ": " + reason;
        return result;
    }
    result.state = std::move(state.value());
    return result;
}

std::optional<std::string> writeStateFile(const std::filesystem::path& file, const stavHry& state) {
    const std::string bytes = encodeState(state);
    const std::string prefix = "cannot save " + file.string() + ": ";
    if (bytes.size() > maxSaveFileSize) {
        return prefix + "the state takes " + std::to_string(bytes.size()) + " bytes, more than the " +
               std::to_string(maxSaveFileSize) + " bytes a save file may have";
    }
    const std::string fileName = file.filename().string();
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    // Everything is done relative to the folder opened once, so that the temporary file and the rename are
    // in the same folder whatever happens to the path meanwhile.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        return prefix + "cannot open the folder " + folder.string() + ": " + errnoText(errno);
    }

    // A fresh name that nothing can stand at yet: a link, a folder or a file planted at any name is never
    // followed, reused or written through, it only costs another name.
    std::string temp;
    Fd out;
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temp = newTemporaryName(fileName);
        out =
            Fd(::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0 && errno != EEXIST) {
            return prefix + "cannot create the temporary file " + (folder / temp).string() + ": " +
                   errnoText(errno);
        }
    }
    if (out.get() < 0) {
        return prefix + "no free name for a temporary file in " + folder.string();
    }
    auto fail = [&](const std::string& what, int error) -> std::optional<std::string> {
        out.reset();
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return prefix + what + ": " + errnoText(error);
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(out.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return fail("write", n < 0 ? errno : ENOSPC);
        }
        done += static_cast<std::size_t>(n);
    }
    int synced;
    while ((synced = ::fsync(out.get())) != 0 && errno == EINTR) {
    }
    if (synced != 0) {
        return fail("fsync", errno);
    }
    if (int error = out.reset(); error != 0) {
        return fail("close", error);
    }
    if (::renameat(dir.get(), temp.c_str(), dir.get(), fileName.c_str()) != 0) {
        return fail("rename", errno);
    }
    // The rename itself reaches the disk only with the folder; without this a crash soon after the quit
    // could bring back the previous save. Folders that cannot be synced (EINVAL) keep the rename anyway.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EINTR) {
        return prefix + "saved, but the folder " + folder.string() +
               " could not be flushed: " + errnoText(errno);
    }
    return std::nullopt;
}

std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& file) {
    std::vector<std::string> errors;
    const std::string fileName = file.filename().string();
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return errors; // no folder, no leftovers; a folder that cannot be read fails the load itself
    }
    DIR* d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return errors;
    }
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        if (isStaleTemporary(e->d_name, fileName)) {
            stale.emplace_back(e->d_name);
        }
    }
    for (const auto& name : stale) {
        // Only regular files: a link is not followed and neither it nor a folder of that name is touched.
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        if (::unlinkat(dirFd, name.c_str(), 0) != 0 && errno != ENOENT) {
            errors.push_back("cannot remove the leftover temporary file " + (folder / name).string() + ": " +
                             errnoText(errno));
        }
    }
    ::closedir(d); // closes dirFd too
    return errors;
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
    for (auto& line : removeStaleTemporaryFiles(file)) {
        result.errors.push_back(std::move(line));
    }
    auto status = std::filesystem::symlink_status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return result;
    }
    ReadResult read =
        ec ? ReadResult{std::nullopt, file.string() + ": " + ec.message(), true} : readStateFile(file);
    if (read.state) {
        result.state = std::move(*read.state);
        result.fromFile = true;
        return result;
    }
    if (read.unreadable) {
        // Not damaged, only out of reach for now: the player's game stays where it is, and saving the
        // defaults over it at quit would destroy it.
        result.mustNotOverwrite = true;
        result.errors.push_back("cannot read save file " + read.error +
                                "; it is left as it is, the game starts with the defaults and this run will "
                                "not save over it");
        return result;
    }

    // Keep what cannot be used: the player may still want it, and the next save must not overwrite it.
    std::filesystem::path aside = file;
    aside += ".bad";
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) {
        aside = file;
        aside += ".bad." + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    // A file that could not be set aside is not saved over either.
    result.mustNotOverwrite = static_cast<bool>(ec);
    std::string kept =
        ec ? "it could not be renamed aside (" + ec.message() + ") and this run will not save over it"
           : "kept it as " + aside.string();
    result.errors.push_back("cannot read save file " + read.error + "; " + kept +
                            " and started with the defaults");
    return result;
}

} // namespace model
