/*
 * Reads a small file whole under a byte cap, replaces one through a temporary file and a rename,
 * and moves a damaged one to a free name. Descriptors sit in a small owning wrapper, so every
 * early return closes them. Writing runs in a fixed order: open the folder, create the temporary
 * file in it, write, flush, close, rename, flush the folder. Reading and writing share only the
 * wrapper and the errno text helper, while setting aside works on paths alone.
 */
#include "engine/services/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::services {

namespace {

// Owns one descriptor, with -1 for none. Moving leaves -1 in the source, so two wrappers never
// close the same descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    // Closes; the close's error, or 0.
    int reset() {
        int error = 0;
        if (fd_ >= 0 && ::close(fd_) != 0) {
            error = errno;
        }
        // Forgotten even when the close failed, so a second reset() or the destructor does
        // nothing.
        fd_ = -1;
        return error;
    }

private:
    int fd_;
};

std::string errnoText(int error) {
    return std::strerror(error);
}

// The process id separates processes running side by side and the counter separates calls within
// one: in process 42, "a.txt" gives ".a.txt.tmp.42.0", then ".a.txt.tmp.42.1".
std::string temporaryName(const std::string& fileName) {
    static std::atomic<unsigned> counter{0};
    return "." + fileName + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

} // namespace

FileRead readSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileRead r;
    Fd in(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0) {
        if (errno == ENOENT) {
            // Still at its default status, Missing: absence is an answer of its own, without an
            // error text.
            return r;
        }
        r.status = FileRead::Status::Unreadable;
        r.error = file.string() + ": " + errnoText(errno);
        return r;
    }
    struct stat st {};
    // Asks the open descriptor and not the path, so the answer holds for the very file that is
    // read below.
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::Unreadable;
        r.error = file.string() + ": not a regular file";
        return r;
    }
    // The cap itself is allowed: with maxBytes 10, a file of 10 bytes passes and one of 11 is
    // refused before any read.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r.status = FileRead::Status::TooLarge;
        r.error = file.string() + ": " + std::to_string(st.st_size) + " bytes, more than the " +
                  std::to_string(maxBytes) + " such a file may have";
        return r;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(in.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            r.status = FileRead::Status::Unreadable;
            r.error = file.string() + ": " + errnoText(errno);
            return r;
        }
        if (n == 0) {
            break;
        }
        r.text.append(buf, static_cast<std::size_t>(n));
        // The file can grow after fstat, so the cap is checked again per chunk; the text
        // overshoots it by at most one buffer.
        if (r.text.size() > maxBytes) {
            r.status = FileRead::Status::TooLarge;
            r.error = file.string() + ": grew past " + std::to_string(maxBytes) + " bytes while read";
            return r;
        }
    }
    r.status = FileRead::Status::Read;
    return r;
}

std::optional<std::string> writeFileAtomically(const std::filesystem::path& file, const std::string& text) {
    const std::string prefix = "cannot write " + file.string() + ": ";
    const std::string fileName = file.filename().string();
    // A bare file name has an empty parent path, which open() would reject.
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        return prefix + "cannot open the folder " + folder.string() + ": " + errnoText(errno);
    }
    // A name that nothing can stand at yet: whatever is planted at a name only costs another name.
    std::string temp;
    Fd out;
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temp = temporaryName(fileName);
        // O_EXCL makes an existing name fail with EEXIST, which leads to the next name. Both
        // wrappers in this assignment hold -1 when openat fails, so no close disturbs errno before
        // the test below.
        out =
            Fd(::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0 && errno != EEXIST) {
            return prefix + "cannot create a temporary file in " + folder.string() + ": " + errnoText(errno);
        }
    }
    if (out.get() < 0) {
        return prefix + "no free name for a temporary file in " + folder.string();
    }
    // Takes the error by value, since the close and unlink here may overwrite errno.
    auto fail = [&](const std::string& what, int error) -> std::optional<std::string> {
        out.reset();
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return prefix + what + ": " + errnoText(error);
    };
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(out.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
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
    // Closed before the rename, because an error that shows up only at close must still leave the
    // old file in place.
    if (int error = out.reset(); error != 0) {
        return fail("close", error);
    }
    if (::renameat(dir.get(), temp.c_str(), dir.get(), fileName.c_str()) != 0) {
        return fail("rename", errno);
    }
    // The rename reaches the disk only with its folder.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EINTR) {
        return prefix + "written, but the folder " + folder.string() +
               " could not be flushed: " + errnoText(errno);
    }
    return std::nullopt;
}

SetAside setAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path aside = file;
    aside += ".bad";
    // symlink_status does not follow links, so a dangling link counts as taken too. With ".bad"
    // and ".bad.1" present, the loop ends at ".bad.2".
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)) && n < 1000; ++n) {
        aside = file;
        aside += ".bad." + std::to_string(n);
    }
    // Sets ec afresh, so nothing left by the probing above counts as a failure.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        return {std::nullopt, ec.message()};
    }
    return {aside, {}};
}

} // namespace engine::services
