#include "engine/platform/data_file.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The web build's C library has no renameat2. A page is one process with one thread, so a look before the
// rename is as safe there as the flag that refuses a taken name.
#define RENAME_NOREPLACE 1
static int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned) {
    struct stat st {};
    if (::fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromDir, from, toDir, to);
}
#endif

namespace engine::platform {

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

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// "<name>.tmp.<pid>.<16 hex digits>": the pid tells a leftover of a process that is gone from the file of one
// that is writing now, and the random part makes a name that nothing planted beforehand can stand at.
std::string newTemporaryName(const std::string& fileName) {
    static std::mt19937_64 random(std::random_device{}());
    char hex[17];
    auto [end, ec] = std::to_chars(hex, hex + 16, random() | (std::uint64_t{1} << 63), 16);
    (void)ec;
    return fileName + ".tmp." + std::to_string(::getpid()) + "." + std::string(hex, end);
}

bool allOf(std::string_view s, bool (*ok)(char)) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (!ok(c)) {
            return false;
        }
    }
    return true;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLowerHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

bool processIsGone(std::string_view digits) {
    long pid = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
        return false;
    }
    // A name with this process's own pid is a leftover of an earlier process that had the same pid: this
    // one cleans up before it writes.
    return pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Splits "<rest>.tmp.<pid>.<tail>" from the end; false when `name` is not of that shape.
bool splitTemporary(std::string_view name, std::string_view& rest, std::string_view& pid,
                    std::string_view& tail) {
    const auto lastDot = name.rfind('.');
    if (lastDot == std::string_view::npos || lastDot == 0) {
        return false;
    }
    tail = name.substr(lastDot + 1);
    const auto pidDot = name.rfind('.', lastDot - 1);
    if (pidDot == std::string_view::npos) {
        return false;
    }
    pid = name.substr(pidDot + 1, lastDot - pidDot - 1);
    constexpr std::string_view marker = ".tmp";
    if (pidDot < marker.size() || name.substr(pidDot - marker.size(), marker.size()) != marker) {
        return false;
    }
    rest = name.substr(0, pidDot - marker.size());
    return !rest.empty() && allOf(pid, isDigit);
}

std::optional<std::string> writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return "write: " + errnoText(n < 0 ? errno : ENOSPC);
        }
        done += static_cast<std::size_t>(n);
    }
    int synced;
    while ((synced = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    if (synced != 0) {
        return "fsync: " + errnoText(errno);
    }
    return std::nullopt;
}

enum class Replace { Yes, No };

NewFile writeThroughTemporary(const std::filesystem::path& file, std::string_view bytes, Replace replace) {
    NewFile result;
    const std::string fileName = file.filename().string();
    const std::filesystem::path folder = folderOf(file);
    // Everything is done relative to the folder opened once, so that the temporary file and the rename are in
    // the same folder whatever happens to the path meanwhile.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        result.error = "cannot open the folder " + folder.string() + ": " + errnoText(errno);
        return result;
    }
    // A link, a folder or a file planted at any temporary name is never followed, reused or written through:
    // it only costs another name.
    std::string temp;
    Fd out;
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temp = newTemporaryName(fileName);
        out =
            Fd(::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0 && errno != EEXIST) {
            result.error =
                "cannot create the temporary file " + (folder / temp).string() + ": " + errnoText(errno);
            return result;
        }
    }
    if (out.get() < 0) {
        result.error = "no free name for a temporary file in " + folder.string();
        return result;
    }
    auto fail = [&](std::string what) {
        out.reset();
        ::unlinkat(dir.get(), temp.c_str(), 0);
        result.error = std::move(what);
        return result;
    };
    if (auto e = writeAll(out.get(), bytes)) {
        return fail(*e);
    }
    if (int error = out.reset(); error != 0) {
        return fail("close: " + errnoText(error));
    }
    if (replace == Replace::Yes) {
        if (::renameat(dir.get(), temp.c_str(), dir.get(), fileName.c_str()) != 0) {
            return fail("rename: " + errnoText(errno));
        }
    } else if (::renameat2(dir.get(), temp.c_str(), dir.get(), fileName.c_str(), RENAME_NOREPLACE) != 0) {
        // A file system without the flag still refuses a hard link onto a taken name.
        if (errno == EINVAL || errno == ENOSYS) {
            if (::linkat(dir.get(), temp.c_str(), dir.get(), fileName.c_str(), 0) != 0) {
                result.exists = errno == EEXIST;
                return fail("link: " + errnoText(errno));
            }
            ::unlinkat(dir.get(), temp.c_str(), 0);
        } else {
            result.exists = errno == EEXIST;
            return fail("rename: " + errnoText(errno));
        }
    }
    // The rename reaches the disk only with its folder; without this a crash soon after could bring back the
    // previous file. Folders that cannot be synced (EINVAL) keep the rename anyway.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EINTR) {
        result.error =
            "written, but the folder " + folder.string() + " could not be flushed: " + errnoText(errno);
    }
#ifdef __EMSCRIPTEN__
    // In a browser the folder is in memory until the page copies it to its persistent storage.
    EM_ASM({
        if (Module.tambrelPersist)
            Module.tambrelPersist();
    });
#endif
    return result;
}

} // namespace

DataFileRead readDataFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    DataFileRead r;
    auto unreadable = [&](const std::string& why) {
        r.status = DataFileRead::Status::Unreadable;
        r.error = file.string() + ": " + why;
        r.bytes.clear();
        return r;
    };
    // Non-blocking, so that a pipe planted at the name does not hang the start; regular files ignore it.
    Fd in(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) {
        if (errno == ENOENT) {
            return r;
        }
        return unreadable(errno == ELOOP ? "a link, which is not followed"
                                         : "cannot open: " + errnoText(errno));
    }
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) {
        return unreadable("cannot read: " + errnoText(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return unreadable(S_ISDIR(st.st_mode) ? "a folder, not a regular file" : "not a regular file");
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        r.status = DataFileRead::Status::TooLarge;
        r.error = file.string() + ": file of " + std::to_string(size) + " bytes is larger than the " +
                  std::to_string(maxBytes) + " bytes this file may have";
        return r;
    }
    // One byte more than the file's size tells a file that grew since the fstat.
    r.bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t done = 0;
    while (done < r.bytes.size()) {
        ssize_t n = ::read(in.get(), r.bytes.data() + done, r.bytes.size() - done);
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
    if (done > size) {
        r.status = DataFileRead::Status::TooLarge;
        r.error = file.string() + ": grew while it was read";
        r.bytes.clear();
        return r;
    }
    r.bytes.resize(done);
    r.status = DataFileRead::Status::Read;
    return r;
}

DataFileRead readJsonFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                          std::size_t maxNesting) {
    DataFileRead r = readDataFile(file, maxBytes);
    if (r.status == DataFileRead::Status::Read) {
        if (std::size_t depth = jsonNesting(r.bytes); depth > maxNesting) {
            r.status = DataFileRead::Status::TooDeep;
            r.error = file.string() + ": nested more than " + std::to_string(maxNesting) + " levels deep";
            r.bytes.clear();
        }
    }
    return r;
}

std::size_t jsonNesting(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<std::string> writeDataFile(const std::filesystem::path& file, std::string_view bytes) {
    return writeThroughTemporary(file, bytes, Replace::Yes).error;
}

NewFile writeNewDataFile(const std::filesystem::path& file, std::string_view bytes) {
    return writeThroughTemporary(file, bytes, Replace::No);
}

SetAside setAside(const std::filesystem::path& file) {
    const std::filesystem::path folder = folderOf(file);
    const std::string name = file.filename().string();
    int error = 0;
    for (int n = 0; n < 1000; ++n) {
        const std::string aside = name + ".bad" + (n == 0 ? std::string() : "." + std::to_string(n));
        // Never over an earlier file set aside: that one may be the player's only copy.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, (folder / aside).c_str(), RENAME_NOREPLACE) == 0) {
            return {folder / aside, {}};
        }
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // No such flag on this file system: look first, then rename.
            struct stat st {};
            if (::lstat((folder / aside).c_str(), &st) == 0) {
                continue;
            }
            if (::rename(file.c_str(), (folder / aside).c_str()) == 0) {
                return {folder / aside, {}};
            }
            error = errno;
        }
        if (error != EEXIST) {
            break;
        }
    }
    return {std::nullopt, errnoText(error)};
}

bool isStaleTemporaryName(std::string_view name) {
    std::string_view rest, pid, tail;
    if (!splitTemporary(name, rest, pid, tail)) {
        return false;
    }
    const bool ours = tail.size() == 16 && allOf(tail, isLowerHex);
    const bool earlierSmallFile = name.front() == '.' && rest.size() > 1 && allOf(tail, isDigit);
    return (ours || earlierSmallFile) && processIsGone(pid);
}

std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> errors;
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return errors; // no folder, no leftovers; a folder that cannot be read fails the loads themselves
    }
    DIR* d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        return errors;
    }
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        if (isStaleTemporaryName(e->d_name)) {
            stale.emplace_back(e->d_name);
        }
    }
    for (const auto& name : stale) {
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

std::optional<std::string> removeRegularFile(const std::filesystem::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(file.c_str()) != 0 &&
        errno != ENOENT) {
        return std::string(std::strerror(errno));
    }
    return std::nullopt;
}

} // namespace engine::platform
