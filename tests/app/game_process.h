#pragma once
// The tambrel executable started as a user starts it, in the background, with its output in a file.

#include "tests/model/temp_folder.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace app_test {

namespace fs = std::filesystem;
using model_test::readBytes;

// The game started in the background with its output in out.txt; `shell` runs before it in the same shell.
class Game {
public:
    Game(const model_test::TempFolder& dir, const std::string& args, const std::string& shell = "",
         const std::string& outName = "out.txt")
        : out_(dir / outName) {
        fs::remove(out_); // a run before this one must not answer waitFor
        std::string command = shell + " exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '" +
                              TAMBREL_EXE + "' --data-dir '" + dir.path().string() + "' " + args + " > '" +
                              out_.string() + "' 2>&1";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until the output holds `text`; false after ten seconds or when the game is gone.
    // A minute: a sanitizer build on two busy cores is slow to its first frame, not stuck.
    bool waitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (readBytes(out_).find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void signal(int s) { ::kill(pid_, s); }
    // The exit status, or -1 when the game did not exit of its own (a signal killed it).
    int wait() {
        int raw = 0;
        ::waitpid(pid_, &raw, 0);
        waited_ = true;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
    }
    bool exited() {
        if (waited_) {
            return true;
        }
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
            waited_ = true;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            return true;
        }
        return false;
    }
    int status() const { return status_; }
    std::string output() const { return readBytes(out_); }

private:
    fs::path out_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = -1;
};

} // namespace app_test
