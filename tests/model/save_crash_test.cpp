// The save file under SIGKILL: a child process saves one state after another through the real save code
// and is killed at a random moment, again and again; each time, the next start must load the last save that
// was finished (or the one under way, when its rename was done), exactly as it was written, and leave no
// temporary file behind.

#include "model/save_file.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The state of generation `g`: big enough that a save takes a while, so that kills fall inside one, and
// marked by its round so that the generation on disk can be told.
stavHry generation(std::int32_t g) {
    static const stavHry big = model_test::bigLog(1 << 20);
    stavHry s = big;
    s.cisloKola = g;
    s.hraci.hraci[0]->body = g * 50;
    return s;
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool temporaryFileIn(const std::filesystem::path& dir) {
    const std::string prefix = std::string(model::saveFileName) + ".tmp";
    for (const std::string& name : namesIn(dir)) {
        if (name.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Saves generations first, first + 1, ... until killed, writing each one's number to `done` once its save
// has returned.
[[noreturn]] void saveUntilKilled(const std::filesystem::path& file, std::int32_t first, int done) {
    for (std::int32_t g = first;; ++g) {
        if (model::writeStateFile(file, generation(g))) {
            ::_exit(3);
        }
        if (::write(done, &g, sizeof g) != sizeof g) {
            ::_exit(4);
        }
    }
}

TEST(SaveCrash, AKillAtAnyMomentKeepsTheLastSaveAndLeavesNothingBehind) {
    model_test::TempFolder dir;
    const auto file = dir / model::saveFileName;
    std::int32_t onDisk = 1;
    ASSERT_FALSE(model::writeStateFile(file, generation(onDisk)));

    // How long a save takes here, so that the kills spread over a few of them.
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(model::writeStateFile(file, generation(onDisk)));
    }
    const auto save = std::max<Clock::duration>((Clock::now() - start) / 3, std::chrono::microseconds(200));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<Clock::rep> delay(0, (save * 4).count());
    int rounds = 0, duringASave = 0;
    const auto budget = Clock::now() + std::chrono::seconds(2);
    while (rounds < 300 && Clock::now() < budget) {
        ++rounds;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(rounds));
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            saveUntilKilled(file, onDisk + 1, pipe[1]);
        }
        ::close(pipe[1]);
        std::this_thread::sleep_for(Clock::duration(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself: " << status;

        std::int32_t finished = onDisk, g = 0;
        while (::read(pipe[0], &g, sizeof g) == sizeof g) {
            finished = g;
        }
        ::close(pipe[0]);
        duringASave += temporaryFileIn(dir.path()) ? 1 : 0;

        model::LoadResult next = model::loadFromFolder(dir.path());
        ASSERT_TRUE(next.errors.empty()) << next.errors.front();
        ASSERT_TRUE(next.fromFile) << "the save is gone";
        EXPECT_FALSE(next.mustNotOverwrite);
        // The save under way at the kill may have been renamed into place before it could say so.
        ASSERT_TRUE(next.state.cisloKola == finished || next.state.cisloKola == finished + 1)
            << "loaded generation " << next.state.cisloKola << ", the last finished save was " << finished;
        ASSERT_TRUE(next.state == generation(next.state.cisloKola))
            << "the loaded save is not what was written";
        ASSERT_EQ(namesIn(dir.path()), std::vector<std::string>{model::saveFileName}) << "left behind";
        onDisk = next.state.cisloKola;
    }
    EXPECT_GT(duringASave, 0) << "no kill of " << rounds << " fell inside a save";
    std::cout << rounds << " kills, " << duringASave << " inside a save, the last generation on disk "
              << onDisk << "\n";
}

} // namespace
