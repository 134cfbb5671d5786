#pragma once
// The real game executable in a real window, driven by real X events through xdotool, and the PNG
// screenshots it writes. Window tests run where scripts/test has started an Xvfb server and named it in
// TAMBREL_TEST_DISPLAY; a test that moves the pointer or types starts an X server of its own (OwnDisplay).
// A test builds with TAMBREL_EXE, TAMBREL_RESOURCES_DIR and TAMBREL_GENERATED_RESOURCES_DIR defined.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tambrel_test {

namespace fs = std::filesystem;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                   3];
    }
    // Pixels in the box for which `pred(r, g, b)` holds.
    template <class P> int count(int x0, int y0, int x1, int y1, P pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = at(x, y);
                n += pred(p[0], p[1], p[2]) ? 1 : 0;
            }
        }
        return n;
    }
};

inline Image loadImage(const fs::path& path) {
    Image img;
    int n = 0;
    unsigned char* p = stbi_load(path.string().c_str(), &img.w, &img.h, &n, 3);
    if (p) {
        img.px.assign(p, p + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3);
        stbi_image_free(p);
    }
    return img;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The X display of the tests, or null when there is none (the test then skips).
inline const char* testDisplay() {
    const char* d = std::getenv("TAMBREL_TEST_DISPLAY");
    return d && *d ? d : nullptr;
}

// An Xvfb server of the test's own, as large as the shared one, for as long as the test holds it. X has one
// pointer and one keyboard focus a server: tests that click and type on a shared server had to run one at a
// time, and on a server of their own they run beside the others. Where no display is wanted (no
// TAMBREL_TEST_DISPLAY) it starts nothing; where Xvfb does not start, the shared server is used.
class OwnDisplay {
public:
    OwnDisplay() {
        if (!testDisplay()) {
            return;
        }
        int ends[2];
        if (::pipe(ends) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, 1);
                ::dup2(quiet, 2);
            }
            const std::string fd = std::to_string(ends[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        // The server writes its display's number once it takes connections.
        std::string number;
        pollfd p{ends[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pid_ > 0 && number.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline && ::poll(&p, 1, 200) >= 0) {
            char c[16];
            if ((p.revents & POLLIN) != 0) {
                const ssize_t n = ::read(ends[0], c, sizeof c);
                if (n <= 0) {
                    break;
                }
                number.append(c, static_cast<std::size_t>(n));
            } else if ((p.revents & (POLLHUP | POLLERR)) != 0) {
                break;
            }
        }
        ::close(ends[0]);
        number = number.substr(0, number.find('\n'));
        if (!number.empty()) {
            name_ = ":" + number;
        } else {
            stop();
        }
    }
    ~OwnDisplay() { stop(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // The display to use, or null when there is none (the test then skips).
    const char* name() const { return name_.empty() ? testDisplay() : name_.c_str(); }

private:
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string name_;
};

// The game in its window with its data in `dir`, stopped with SIGTERM (a quit that saves) when the test is
// done with it. `args` are added to the command line.
class XGame {
public:
    XGame(const std::string& display, const fs::path& dir, const std::string& args = "")
        : display_(display), dir_(dir) {
        const std::string resources =
            std::string(TAMBREL_RESOURCES_DIR) + ":" + TAMBREL_GENERATED_RESOURCES_DIR;
        std::string cmd = "env DISPLAY=" + display + " SDL_AUDIODRIVER=dummy TAMBREL_RESOURCES_PATH='" +
                          resources + "' XDG_DATA_HOME='" + dir.string() + "' '" + TAMBREL_EXE +
                          "' --data-dir '" + dir.string() + "' " + args + " > '" +
                          (dir / "out.txt").string() + "' 2>&1 & echo $! > '" + (dir / "pid").string() + "'";
        if (std::system(cmd.c_str()) != 0) {
            return;
        }
        for (int i = 0; i < 50 && pid_.empty(); ++i) {
            sleepMs(20);
            pid_ = readFile(dir / "pid");
        }
        pid_ = pid_.substr(0, pid_.find('\n'));
    }
    ~XGame() { stop(); }
    XGame(const XGame&) = delete;
    XGame& operator=(const XGame&) = delete;

    bool started() const { return !pid_.empty(); }
    // A sanitizer build on two busy cores takes several seconds to its first frame; a minute is the point
    // where it no longer is slow but stuck.
    bool waitForFirstFrame() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (output().find("first frame") != std::string::npos) {
                return true;
            }
            sleepMs(20);
        }
        return false;
    }
    // xdotool on the game's own window (found by its process); true when it ran.
    bool xdotool(const std::string& args) const {
        std::string cmd = "DISPLAY=" + display_ + " timeout 20 xdotool search --sync --pid " + pid_ +
                          " --name Tambrel " + args + " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }
    bool click(int x, int y) const {
        return xdotool("mousemove --window %1 --sync " + std::to_string(x) + " " + std::to_string(y)) &&
               (sleepMs(60), xdotool("click --window %1 1"));
    }
    // The pointer slides from (x0, y) to (x1, y) in `steps` moves, as a finger sweeping across.
    bool sweep(int x0, int x1, int y, int steps) const {
        for (int i = 0; i <= steps; ++i) {
            int x = x0 + (x1 - x0) * i / steps;
            if (!xdotool("mousemove --window %1 --sync " + std::to_string(x) + " " + std::to_string(y))) {
                return false;
            }
            sleepMs(15);
        }
        return true;
    }
    // F12 until the n-th screenshot exists (a busy machine can lose a key); its path.
    fs::path screenshot(int n) const {
        const fs::path shot = dir_ / ("tambrel-screenshot-" + std::to_string(n) + ".png");
        for (int attempt = 0; attempt < 4 && !fs::exists(shot); ++attempt) {
            if (!xdotool("key --window %1 F12")) {
                break;
            }
            for (int i = 0; i < 100 && !fs::exists(shot); ++i) {
                sleepMs(20);
            }
        }
        sleepMs(150);
        return shot;
    }
    bool stop() {
        if (pid_.empty()) {
            return true;
        }
        std::system(("kill -TERM " + pid_ + " 2>/dev/null").c_str());
        bool gone = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!gone && std::chrono::steady_clock::now() < deadline) {
            sleepMs(20);
            gone = std::system(("kill -0 " + pid_ + " 2>/dev/null").c_str()) != 0;
        }
        pid_.clear();
        return gone;
    }
    std::string output() const { return readFile(dir_ / "out.txt"); }

private:
    std::string display_;
    fs::path dir_;
    std::string pid_;
};

} // namespace tambrel_test
