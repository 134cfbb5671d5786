/*
 * Finds the data folder, locks it against a second run, and answers small questions about the
 * version, quitting and the back key. The folder is worked out again at each call from the stored
 * choice and the environment, so setDataFolder affects only later calls. dataFolder also tries to
 * create it, and dataPath and lockDataFolder build on that. The lock is one process-wide
 * descriptor, kept until it is released or another folder is to be locked.
 */
#include "engine/platform/platform.h"

#include "engine/core/context.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TAMBREL_VERSION
#define TAMBREL_VERSION "0.0.0"
#endif

namespace engine::platform {

namespace {
std::string& chosenFolder() {
    static std::string folder;
    return folder;
}

// A variable that is set but empty counts as unset, so the search goes on to the next one.
const char* nonEmpty(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

// The lock's file descriptor and the folder it holds; -1 while nothing is held.
struct HeldLock {
    int fd = -1;
    std::string folder;
};
HeldLock& heldLock() {
    static HeldLock lock;
    return lock;
}

constexpr const char* kLockFileName = "tambrel.lock";
} // namespace

void setDataFolder(std::string folder) {
    chosenFolder() = std::move(folder);
}

Result<std::string> findDataFolder() {
    std::string folder = chosenFolder();
    if (folder.empty()) {
        if (const char* env = nonEmpty("TAMBREL_DATA_DIR")) {
            // Taken as it is, while the two below add a subfolder: XDG_DATA_HOME=/x gives
            // /x/tambrel.
            folder = env;
        } else if (const char* xdg = nonEmpty("XDG_DATA_HOME")) {
            folder = xdg;
            folder += "/tambrel";
        } else if (const char* home = nonEmpty("HOME")) {
            folder = home;
            folder += "/.local/share/tambrel";
        } else {
            return Error{"no data folder: neither XDG_DATA_HOME nor HOME names one; give the folder for the "
                         "saved game with --data-dir DIR or TAMBREL_DATA_DIR"};
        }
    }
    // "/a/b//" becomes "/a/b", but "/" stays. lockDataFolder compares folders as text, so the
    // spelling matters.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string dataFolder() {
    auto found = findDataFolder();
    if (!found) {
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(*found, ec);
    return *found;
}

std::string dataPath(const std::string& fileName) {
    std::string path = dataFolder();
    if (path.empty()) {
        // An empty folder must not become "/" plus the name, which would be a path at the root.
        return path;
    }
    path += '/';
    path += fileName;
    return path;
}

FolderLockResult lockDataFolder() {
    const std::string folder = dataFolder();
    if (folder.empty()) {
        return {FolderLock::Broken, findDataFolder().error()};
    }
    HeldLock& held = heldLock();
    // Opening and locking the file again would fail: flock treats a second open of it as a rival
    // even within one process.
    if (held.fd >= 0 && held.folder == folder) {
        return {};
    }
    // The old folder's lock goes first, so a failure below leaves none held.
    releaseDataFolderLock();
    const std::string path = folder + "/" + kLockFileName;
    // No link is followed (a planted one would lock, or create, a file elsewhere) and nothing blocks (a
    // FIFO at the name would hold the start for ever). A lock file that cannot be written, but is there,
    // still locks: flock needs no write access.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | flags);
    }
    if (fd < 0) {
        const int e = errno;
        const std::string why = std::strerror(e);
        if (e == EACCES || e == EROFS || e == ENOENT || e == ENOSPC || e == EDQUOT) {
            return {FolderLock::Unavailable, "cannot make the lock file " + path + " (" + why +
                                                 "): this run cannot tell whether another one uses the "
                                                 "data folder"};
        }
        if (e == ELOOP) {
            return {FolderLock::Broken, "the lock file " + path + " is a link; remove it to start the game"};
        }
        return {FolderLock::Broken, "cannot open the lock file " + path + ": " + why};
    }
    struct stat st {};
    // Checks the file that was opened, not the name, which could be replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {FolderLock::Broken,
                "the lock file " + path + " is not a plain file; remove it to start the game"};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            return {FolderLock::InUse, "the data folder " + folder +
                                           " is in use by another run of the game; close that one first"};
        }
        return {FolderLock::Unavailable,
                "cannot lock " + path + " (" + std::strerror(e) +
                    "): this run cannot tell whether another one uses the data folder"};
    }
    // The lock lasts as long as this descriptor stays open, so it ends with the process even after
    // a crash; the file's mere presence means nothing.
    held = {fd, folder};
    return {};
}

// Closing drops the lock. The file stays: if it were unlinked, two runs could hold locks on
// different files of the same name.
void releaseDataFolderLock() {
    HeldLock& held = heldLock();
    if (held.fd >= 0) {
        ::close(held.fd);
    }
    held = {};
}

std::string versionText() {
    return TAMBREL_VERSION;
}

void quit() {
    // Without an app the call does nothing.
    if (hasApp()) {
        AppContext::current()->quit();
    }
}

bool hasBackKey() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

} // namespace engine::platform
