// Timed sequences: eager start, waits in game time and in frames, time scale 0, several at once, and
// their end with the component that owns them.

#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "tests/engine/probe.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace sequence_test {

using namespace engine;

namespace {

struct Steps : Component {
    std::vector<std::string> log;
    int* alive = nullptr;

    Sequence countFrames(std::string tag, int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back(tag + std::to_string(i));
            co_await nextFrame();
        }
        log.push_back(tag + " done");
    }
    Sequence waitThenMark(float seconds, std::string tag) {
        log.push_back(tag + " begin");
        co_await waitSeconds(seconds);
        log.push_back(tag + " end@" + std::to_string(time().frameCount));
    }
    // Counts how many of these are alive through a guard destroyed with the coroutine frame.
    struct Counter {
        int* n;
        explicit Counter(int* c) : n(c) { ++*n; }
        ~Counter() { --*n; }
    };
    Sequence forever() {
        Counter c(alive);
        for (;;) {
            co_await waitSeconds(1);
        }
    }
    Sequence startsAnother() {
        co_await nextFrame();
        startSequence(countFrames("inner", 1));
    }
};

class SequenceTest : public ::testing::Test {
protected:
    SequenceTest() {
        auto scene = std::make_unique<Scene>("s");
        steps = scene->createObject("o")->addComponent<Steps>();
        runner.app().setScene(std::move(scene));
    }
    Runner runner{1.0f / 50};
    Steps* steps = nullptr;
};

} // namespace

TEST_F(SequenceTest, StartingRunsAtOnceUpToTheFirstWait) {
    steps->startSequence(steps->countFrames("a", 3));
    EXPECT_EQ(steps->log, (std::vector<std::string>{"a0"}));
    runner.frames(1);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"a0", "a1"}));
    runner.frames(5);
    EXPECT_EQ(steps->log.back(), "a done");
    EXPECT_EQ(steps->runningSequences(), 0u);
}

TEST_F(SequenceTest, WaitsCountGameTime) {
    long long begin = time().frameCount;
    steps->startSequence(steps->waitThenMark(0.5f, "w"));
    runner.frames(30);
    // 0.5 s at 50 frames per second: 25 frames after the one it started in.
    EXPECT_EQ(steps->log.back(), "w end@" + std::to_string(begin + 25));

    // A wait shorter than a frame still lasts one frame.
    steps->log.clear();
    begin = time().frameCount;
    steps->startSequence(steps->waitThenMark(0.001f, "short"));
    runner.frames(1);
    EXPECT_EQ(steps->log.back(), "short end@" + std::to_string(begin + 1));
}

TEST_F(SequenceTest, TimeScaleZeroHoldsGameWaitsButNotFrameWaits) {
    steps->startSequence(steps->waitThenMark(0.1f, "w"));
    steps->startSequence(steps->countFrames("f", 3));
    runner.app().time().timeScale = 0;
    runner.frames(100);
    EXPECT_EQ(steps->log.back(), "f done"); // frame waits went on, the game-time wait did not
    EXPECT_EQ(runner.app().time().time, 0.0);
    EXPECT_EQ(runner.app().time().deltaTime, 0.0f);
    EXPECT_GT(runner.app().time().unscaledTime, 1.9);

    runner.app().time().timeScale = 1;
    runner.frames(10);
    EXPECT_NEAR(runner.app().time().time, 0.2, 1e-6);
    // It goes on where it stood: 0.1 s after the pause ended, five frames.
    EXPECT_EQ(steps->log.back(), "w end@105");
}

TEST_F(SequenceTest, SeveralRunSideBySideOnOneComponent) {
    steps->startSequence(steps->countFrames("a", 2));
    steps->startSequence(steps->countFrames("b", 2));
    steps->startSequence(steps->startsAnother());
    EXPECT_EQ(steps->runningSequences(), 3u);
    runner.frames(1);
    EXPECT_EQ(steps->log, (std::vector<std::string>{"a0", "b0", "a1", "b1", "inner0"}));
    runner.frames(3);
    EXPECT_EQ(std::count(steps->log.begin(), steps->log.end(), "inner done"), 1);
    EXPECT_EQ(steps->runningSequences(), 0u);
}

TEST_F(SequenceTest, SequencesEndWithTheirOwner) {
    int alive = 0;
    steps->alive = &alive;
    steps->startSequence(steps->forever());
    steps->startSequence(steps->forever());
    EXPECT_EQ(alive, 2);
    runner.frames(3);
    // Replacing the scene destroys the component, and its sequences mid-wait.
    runner.app().setScene(std::make_unique<Scene>("empty"));
    EXPECT_EQ(alive, 0);

    // A sequence nobody took ends when dropped.
    Steps standalone;
    standalone.alive = &alive;
    {
        Sequence s = standalone.forever();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

} // namespace sequence_test
