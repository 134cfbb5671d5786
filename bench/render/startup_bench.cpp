// The game's executable from process start to its first frame on screen (goal: at most 400 ms), started as a
// player starts it, so at the main menu; the same beside a bare SDL + OpenGL window that clears and presents
// one frame, measured in alternation in the same run (goal: the menu at most 1.5 times the bare window); the
// peak resident memory over a few seconds at the table (goal: at most 150 MB); and the share of one core that
// the main menu takes while nobody touches it (goal: at most 2 %). It runs in the X display named by DISPLAY
// when there is one, offscreen otherwise (the idle figure needs a display: offscreen, nobody waits for
// input). The data folder is its own, so the menu opens on a first run and the table on a new game of two
// persons.
//
//   build/release/bench/render/startup_bench

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    double firstFrameMs =
        -1; // the program's own figure, from its process start (in the kernel's 10 ms ticks)
    double firstFrameSeenMs =
        -1;                // from the fork to the first-frame line arriving here, to a fraction of a ms
    double processMs = -1; // from the fork to the exit
    double peakRssMb = 0;
    bool ok = false;
};

bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs `exe` with `args` (and --offscreen without a display) to its end, reading its output.
Run runProgram(const char* exe, std::vector<std::string> args) {
    Run r;
    if (!haveDisplay())
        args.insert(args.begin(), "--offscreen");
    int fds[2];
    if (pipe(fds) != 0)
        return r;
    const double start = nowMs();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        dup2(fds[1], 1);
        close(fds[0]);
        std::vector<char*> argv{const_cast<char*>(exe)};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe, argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
        out.append(buf, static_cast<std::size_t>(n));
        if (r.firstFrameSeenMs < 0 && out.find("first frame after ") != std::string::npos)
            r.firstFrameSeenMs = nowMs() - start;
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.processMs = nowMs() - start;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    auto at = out.find("first frame after ");
    if (at != std::string::npos)
        r.firstFrameMs = std::atof(out.c_str() + at + 18);
    return r;
}

// The game as a player starts it, with its own data folder, for `frames` frames.
Run runGame(int frames, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--data-dir", "/tmp/tambrel-startup-bench", "--frames",
                                  std::to_string(frames)};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(TAMBREL_EXE, args);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Run r = runGame(3);
        if (!r.ok || r.firstFrameMs < 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(r.firstFrameMs / 1000.0);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PeakResidentMemory(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        Run r = runGame(300, {"--scene", "hlScena"}); // five seconds at the table
        if (!r.ok) {
            state.SkipWithError("the game did not run");
            break;
        }
        peak = std::max(peak, r.peakRssMb);
    }
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_PeakResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

// The main menu's first frame beside the bare window's, in alternating runs so that a machine whose speed
// drifts moves both. Both end right after their first frame, so the whole process is compared as well.
void BM_MenuOverBareWindow(benchmark::State& state) {
    std::vector<double> menuFrame, bareFrame, menuProcess, bareProcess;
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            Run bare = runProgram(BARE_WINDOW_EXE, {});
            Run menu = runGame(1);
            if (!bare.ok || !menu.ok || bare.firstFrameSeenMs < 0 || menu.firstFrameSeenMs < 0) {
                state.SkipWithError("a program did not start");
                return;
            }
            bareFrame.push_back(bare.firstFrameSeenMs);
            menuFrame.push_back(menu.firstFrameSeenMs);
            bareProcess.push_back(bare.processMs);
            menuProcess.push_back(menu.processMs);
        }
    }
    state.counters["bare_first_frame_ms"] = median(bareFrame);
    state.counters["menu_first_frame_ms"] = median(menuFrame);
    state.counters["first_frame_ratio"] = median(menuFrame) / median(bareFrame);
    state.counters["bare_process_ms"] = median(bareProcess);
    state.counters["menu_process_ms"] = median(menuProcess);
    state.counters["process_ratio"] = median(menuProcess) / median(bareProcess);
}
BENCHMARK(BM_MenuOverBareWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// CPU seconds of a process so far, from /proc (user and system time).
double cpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // After the name: the state is field 3; utime and stime are fields 14 and 15.
    std::size_t at = close + 2;
    for (int field = 3; field < 14 && at != std::string::npos; ++field)
        at = stat.find(' ', at) + 1;
    char* end = nullptr;
    const double utime = std::strtod(stat.c_str() + at, &end);
    const double stime = std::strtod(end, nullptr);
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The main menu left alone in its window: the share of one core it takes once it has settled.
void BM_MenuIdleCpu(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("needs a display (DISPLAY): offscreen, the window never waits for input");
        return;
    }
    double share = 0;
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(TAMBREL_EXE, TAMBREL_EXE, "--data-dir", "/tmp/tambrel-startup-bench", nullptr);
            _exit(127);
        }
        usleep(2000000); // start-up and the first frames
        const double c0 = cpuSeconds(pid), t0 = nowMs();
        usleep(10000000);
        const double c1 = cpuSeconds(pid), t1 = nowMs();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (c0 < 0 || c1 < 0) {
            state.SkipWithError("the game did not run");
            return;
        }
        share = (c1 - c0) / ((t1 - t0) / 1000.0) * 100.0;
    }
    state.counters["idle_cpu_percent"] = share;
}
BENCHMARK(BM_MenuIdleCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
