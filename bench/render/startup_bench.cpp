// The game's executable from process start to its first frame on screen (goal: at most 400 ms), started as a
// player starts it, and its peak resident memory over a few seconds at the table (goal: at most 150 MB). It
// runs in the X display named by DISPLAY when there is one, offscreen otherwise. The data folder is its own,
// so the table opens with a new game of two persons.
//
//   build/release/bench/render/startup_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Run {
    double firstFrameMs = -1;
    double peakRssMb = 0;
    bool ok = false;
};

Run runGame(int frames) {
    Run r;
    int fds[2];
    if (pipe(fds) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        dup2(fds[1], 1);
        close(fds[0]);
        std::string frameArg = std::to_string(frames);
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            execl(TAMBREL_EXE, TAMBREL_EXE, "--data-dir", "/tmp/tambrel-startup-bench", "--frames", frameArg.c_str(),
                  nullptr);
        else
            execl(TAMBREL_EXE, TAMBREL_EXE, "--offscreen", "--data-dir", "/tmp/tambrel-startup-bench", "--frames",
                  frameArg.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    auto at = out.find("first frame after ");
    if (at != std::string::npos) r.firstFrameMs = std::atof(out.c_str() + at + 18);
    return r;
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
        Run r = runGame(300); // five seconds at the table
        if (!r.ok) {
            state.SkipWithError("the game did not run");
            break;
        }
        peak = std::max(peak, r.peakRssMb);
    }
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_PeakResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
