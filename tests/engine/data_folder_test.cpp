// The data folder: never guessed when the environment names none, and held by one run at a time through a
// lock that the kernel drops when the run dies, however it dies.

#include "engine/platform/platform.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace data_folder_test {

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets or unsets environment variables for one test and puts them back afterwards.
class Environment {
public:
    ~Environment() {
        for (auto& [name, value] : saved_) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
        platform::setDataFolder("");
        platform::releaseDataFolderLock();
    }
    void set(const std::string& name, const char* value) {
        const char* before = std::getenv(name.c_str());
        saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class Folder {
public:
    Folder()
        : path_(fs::temp_directory_path() /
                ("tambrel-folder-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

// A child process that locks the folder and reports through its exit status what it got; with `hold` it
// then waits to be killed while holding the lock.
pid_t lockInChild(const fs::path& folder, bool hold, int pipeWrite = -1) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // Its copy of the parent's lock is the parent's lock: it closes that copy (the lock stays with the
        // parent) and asks as a process of its own.
        platform::releaseDataFolderLock();
        platform::setDataFolder(folder.string());
        auto r = platform::lockDataFolder();
        if (hold) {
            char c = r.state == platform::FolderLock::Held ? 'h' : 'x';
            (void)!::write(pipeWrite, &c, 1);
            for (;;) {
                ::pause();
            }
        }
        ::_exit(static_cast<int>(r.state));
    }
    return pid;
}

int exitOf(pid_t pid) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace

TEST(DataFolder, NoFolderIsGuessedWhenTheEnvironmentNamesNone) {
    Folder base;
    struct Case {
        const char* tambrel;
        const char* xdg;
        const char* home;
        std::string expected; // empty: refused
    };
    const std::string b = base.path().string();
    const Case cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, "", "", ""},
        {"", "", nullptr, ""},
        {nullptr, nullptr, b.c_str(), b + "/.local/share/tambrel"},
        {nullptr, b.c_str(), "", b + "/tambrel"},
        {b.c_str(), nullptr, nullptr, b},
    };
    const fs::path cwd = fs::current_path();
    fs::current_path(base.path());
    for (const Case& c : cases) {
        Environment env;
        env.set("TAMBREL_DATA_DIR", c.tambrel);
        env.set("XDG_DATA_HOME", c.xdg);
        env.set("HOME", c.home);
        auto found = platform::findDataFolder();
        if (c.expected.empty()) {
            ASSERT_FALSE(found) << *found;
            EXPECT_NE(found.error().find("--data-dir"), std::string::npos) << found.error();
            EXPECT_EQ(platform::dataFolder(), "");
            EXPECT_EQ(platform::dataPath("tambrel.log"), "");
            EXPECT_EQ(platform::lockDataFolder().state, platform::FolderLock::Broken);
        } else {
            ASSERT_TRUE(found) << found.error();
            EXPECT_EQ(*found, c.expected);
        }
        // An option names the folder whatever the environment says.
        platform::setDataFolder(b + "/option");
        EXPECT_EQ(platform::findDataFolder().value(), b + "/option");
    }
    // Nothing was made in the current directory when no folder was found.
    EXPECT_FALSE(fs::exists(base.path() / "tambrel.lock"));
    EXPECT_FALSE(fs::exists(base.path() / "tambrel.log"));
    fs::current_path(cwd);
}

TEST(DataFolder, OneRunHoldsTheFolderAndAKilledRunNeverBlocksTheNext) {
    Folder folder;
    Environment env;
    platform::setDataFolder(folder.path().string());
    ASSERT_EQ(platform::lockDataFolder().state, platform::FolderLock::Held);
    EXPECT_EQ(platform::lockDataFolder().state, platform::FolderLock::Held) << "asking again";
    // Another process finds it in use and says so.
    EXPECT_EQ(exitOf(lockInChild(folder.path(), false)), static_cast<int>(platform::FolderLock::InUse));
    platform::releaseDataFolderLock();
    EXPECT_EQ(exitOf(lockInChild(folder.path(), false)), static_cast<int>(platform::FolderLock::Held));

    // A holder killed by SIGKILL: the next one takes the folder at once.
    for (int trial = 0; trial < 5; ++trial) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t holder = lockInChild(folder.path(), true, fds[1]);
        char got = 0;
        ASSERT_EQ(::read(fds[0], &got, 1), 1);
        EXPECT_EQ(got, 'h');
        auto busy = platform::lockDataFolder();
        EXPECT_EQ(busy.state, platform::FolderLock::InUse);
        EXPECT_NE(busy.message.find(folder.path().string() + " is in use"), std::string::npos)
            << busy.message;
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        ::close(fds[0]);
        ::close(fds[1]);
        EXPECT_EQ(platform::lockDataFolder().state, platform::FolderLock::Held);
        platform::releaseDataFolderLock();
    }
    // The lock file holds nothing.
    EXPECT_EQ(fs::file_size(folder.path() / "tambrel.lock"), 0u);
}

TEST(DataFolder, WhatSitsAtTheLocksNameIsNeverFollowedNorWaitedOn) {
    Environment env;
    Folder outside;
    const fs::path target = outside.path() / "target";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
    };
    const Case cases[] = {
        {"link",
         [&](const fs::path& p) {
             std::ofstream(target.string()) << "keep";
             fs::create_symlink(target, p);
         }},
        {"dangling link", [&](const fs::path& p) { fs::create_symlink(outside.path() / "missing", p); }},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        Folder folder;
        c.plant(folder.path() / "tambrel.lock");
        platform::setDataFolder(folder.path().string());
        auto r = platform::lockDataFolder();
        EXPECT_EQ(r.state, platform::FolderLock::Broken) << c.what;
        EXPECT_NE(r.message.find("tambrel.lock"), std::string::npos) << c.what << ": " << r.message;
        EXPECT_FALSE(fs::exists(outside.path() / "missing")) << c.what;
    }
    EXPECT_EQ(fs::file_size(target), 4u);

    // A folder nobody may write to: the lock file cannot be made, and the run goes on unlocked (it cannot
    // save over anything there either). One that is already there still locks, read-only.
    if (::geteuid() != 0) {
        Folder readOnly;
        fs::permissions(readOnly.path(), fs::perms::owner_read | fs::perms::owner_exec);
        platform::setDataFolder(readOnly.path().string());
        EXPECT_EQ(platform::lockDataFolder().state, platform::FolderLock::Unavailable);
        Folder withFile;
        std::ofstream((withFile.path() / "tambrel.lock").string()).close();
        fs::permissions(withFile.path() / "tambrel.lock", fs::perms::owner_read);
        fs::permissions(withFile.path(), fs::perms::owner_read | fs::perms::owner_exec);
        platform::setDataFolder(withFile.path().string());
        EXPECT_EQ(platform::lockDataFolder().state, platform::FolderLock::Held);
        EXPECT_EQ(exitOf(lockInChild(withFile.path(), false)), static_cast<int>(platform::FolderLock::InUse));
    }
}

} // namespace data_folder_test
