/*
 * Checks the dice statistics from the tally of single throws up to the file that keeps them, and
 * the hints file that lives in the same folder. Both modules remember what they have read, so the
 * tests call forget() to play the end of a run and make the next call read the disk again. Damaged
 * files, a planted link and failing writes are made on purpose, and the tests look at the log, the
 * files left behind and the exit status. The last test checks the chi-square verdict on whether
 * the dice look fair.
 */
#include "dice/counts/dice_counts.h"
#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/gui/notice.h"
#include "menus/hints.h"
#include "model/jhraci.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using rules::Counts;

// Gives each test an empty folder of its own. The process id and the test name in the path keep
// parallel runs apart. Only the counts are forgotten here, so tests that touch the hints call
// hints::forget() themselves.
class CountsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tambrel-counts-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Without this, counts remembered from an earlier test would be used in place of this
        // folder's file.
        counts::forget();
    }
    void TearDown() override {
        counts::forget();
        // With an error code remove_all reports a failure instead of throwing, so cleaning up
        // cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path file() const { return folder / counts::fileName; }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::filesystem::path& p, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on return.
        std::ofstream(p, std::ios::binary) << text;
    }

    std::filesystem::path folder;
};

// A game in which player i has made throwsMade[i] throws. These counters are how the counts tell
// whether a throw belongs to the saved game or starts a new one.
jHraci players(std::vector<int> throwsMade) {
    jHraci h;
    for (int t : throwsMade) {
        h.pridajHraca("P" + std::to_string(h.pocHracov), 0);
        // pocHracov has already grown by the player just added, so the last index is one less.
        h.getHrac(h.pocHracov - 1).pocHodov = t;
    }
    return h;
}

TEST(CountsTally, CountsFacesThrowsAndZeroThrowsByDiceThrown) {
    counts::Tally t;
    // A throw is given as six counts, where index i holds the number of dice showing i + 1. The
    // throws and zeroThrows arrays are indexed by dice thrown minus one, so this six-dice throw
    // lands at index 5 of both.
    t.add({0, 2, 2, 1, 0, 1}); // 2 2 3 3 4 6: nothing scores
    t.add({0, 2, 2, 0, 0, 2}); // three pairs score
    t.add({0, 1, 1, 0, 0, 0}); // two dice, nothing
    t.add({1, 0, 0, 0, 0, 0}); // one die, a one
    EXPECT_EQ(t.faces, (std::array<std::int64_t, 6>{1, 5, 5, 1, 0, 3}));
    EXPECT_EQ(t.throws, (std::array<std::int64_t, 6>{1, 1, 0, 0, 0, 2}));
    EXPECT_EQ(t.zeroThrows, (std::array<std::int64_t, 6>{0, 1, 0, 0, 0, 1}));
    // 6 + 6 + 2 + 1 dice.
    EXPECT_EQ(t.dice(), 15);
}

TEST_F(CountsFolder, CountsSurviveAQuitAndANewGameStartsItsOwn) {
    counts::recordThrow(folder, {1, 1, 1, 1, 1, 1}, players({1, 0}));
    counts::recordThrow(folder, {0, 0, 3, 0, 0, 0}, players({2, 0}));
    counts::forget(); // the run ends; the next one reads the file
    counts::Record r = counts::current(folder);
    EXPECT_EQ(r.game.dice(), 9);
    EXPECT_EQ(r.all.dice(), 9);
    EXPECT_EQ(r.gameMark, 2);
    // The temporary file used for writing must not outlive a successful write.
    EXPECT_FALSE(std::filesystem::exists(folder / (std::string(counts::fileName) + ".tmp")));

    counts::recordThrow(folder, {0, 2, 0, 0, 0, 0}, players({2, 1})); // the same game goes on
    EXPECT_EQ(counts::current(folder).game.dice(), 11);
    // The record still holds the old game's 11 dice. It is the players' counters, back at zero,
    // that keep them from being shown for the new game.
    EXPECT_EQ(counts::thisGame(counts::current(folder), players({0, 0})).dice(), 0)
        << "a new game, no throw yet";
    EXPECT_EQ(counts::thisGame(counts::current(folder), players({2, 1})).dice(), 11);
    // One throw made is less than the saved mark, so the game's tally starts again at 1 die while
    // the total goes on: 9 + 2 + 1 = 12.
    counts::recordThrow(folder, {0, 0, 0, 1, 0, 0}, players({1, 0})); // counters back at the start: new game
    r = counts::current(folder);
    EXPECT_EQ(r.game.dice(), 1);
    EXPECT_EQ(r.game.zeroThrows[0], 1);
    EXPECT_EQ(r.all.dice(), 12);
}

TEST_F(CountsFolder, ADamagedFileIsSetAsideWithOneErrorLine) {
    counts::Record good;
    good.all.add({0, 0, 0, 0, 0, 1});
    const std::string valid = counts::encode(good);
    struct Case {
        const char* name;
        std::string text;
    };
    // Each of the last three texts is well-formed JSON with one rule broken. The negative count
    // still adds up, -1 + 1 = 0 dice for no throws; the next has two faces for a single one-die
    // throw; in the last each tally is sound by itself, but the game holds a die that the total
    // lacks.
    const std::vector<Case> cases = {
        {"cut short", valid.substr(0, valid.size() / 2)},
        {"not JSON", "\x01\x02garbage"},
        {"a negative count",
         R"({"version":1,"gameMark":0,"game":{"faces":[0,0,0,0,0,0],"throws":[0,0,0,0,0,0],
          "zeroThrows":[0,0,0,0,0,0]},"all":{"faces":[-1,0,0,0,0,1],"throws":[0,0,0,0,0,0],"zeroThrows":[0,0,0,0,0,0]}})"},
        {"faces that do not add up",
         R"({"version":1,"gameMark":0,"game":{"faces":[0,0,0,0,0,0],"throws":[0,0,0,0,0,0],
          "zeroThrows":[0,0,0,0,0,0]},"all":{"faces":[0,0,0,0,0,2],"throws":[1,0,0,0,0,0],"zeroThrows":[1,0,0,0,0,0]}})"},
        {"a game larger than all games",
         R"({"version":1,"gameMark":0,"game":{"faces":[0,0,0,0,0,1],"throws":[1,0,0,0,0,0],
          "zeroThrows":[1,0,0,0,0,0]},"all":{"faces":[0,0,0,0,0,0],"throws":[0,0,0,0,0,0],"zeroThrows":[0,0,0,0,0,0]}})"},
    };
    // Shows that the undamaged text is accepted, so the cases below fail because of their damage.
    EXPECT_TRUE(counts::decode(valid).record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round, or the record remembered from the round before would hide the
        // damaged file.
        counts::forget();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        write(file(), c.text);
        engine::LogCapture log;
        counts::recordThrow(folder, {1, 0, 0, 0, 0, 0}, players({1}));
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(read(folder / (std::string(counts::fileName) + ".bad")), c.text) << "kept for the player";
        // Reading from disk again proves that the new count was written and not just held in
        // memory.
        counts::forget();
        EXPECT_EQ(counts::current(folder).all.dice(), 1) << "counting started again";
    }
}

TEST_F(CountsFolder, TheTemporaryFileIsNeverWrittenThroughALink) {
    const std::filesystem::path victim = folder / "victim";
    write(victim, "keep me");
    std::filesystem::create_symlink(victim, folder / (std::string(counts::fileName) + ".tmp"));
    counts::Record r;
    r.all.add({0, 0, 0, 0, 1, 0});
    // The result is false on success: the record reads back equal below. The link at the temporary
    // name must be replaced, not followed, or the victim's text would be overwritten.
    EXPECT_FALSE(counts::writeFile(file(), r));
    EXPECT_EQ(read(victim), "keep me");
    EXPECT_EQ(counts::readFile(file()).record, r);
}

TEST_F(CountsFolder, TheHintsSettingIsOffUntilTurnedOnAndSurvivesARun) {
    hints::forget();
    EXPECT_FALSE(hints::on(folder));
    hints::set(folder, true);
    hints::forget();
    EXPECT_TRUE(hints::on(folder));
    // The closing brace is missing, so this cannot be parsed.
    write(folder / hints::fileName, "{\"hints\": 1");
    hints::forget();
    engine::LogCapture log;
    EXPECT_FALSE(hints::on(folder)) << "an unreadable file leaves hints off";
    EXPECT_EQ(log.errorCount(), 1);
    hints::forget();
}

// The computer players' strength lives in the hints file beside the hints: the seed's player without an
// entry, kept across a run, the file's other entries (and a name this version does not know) kept as they
// are, and an entry that is not a name makes the file damaged like any other fault.
TEST_F(CountsFolder, TheComputerStrengthSharesTheHintsFileAndKeepsItsOtherEntries) {
    const std::filesystem::path f = folder / hints::fileName;
    write(f, "{\"hints\": true, \"later\": [1, 2]}");
    hints::forget();
    EXPECT_EQ(hints::strength(folder), optimum::Strength::seed);
    hints::setStrength(folder, optimum::Strength::expert);
    // The file is rewritten whole: compact, keys in alphabetical order, a newline at the end, and
    // the unknown entry carried along.
    EXPECT_EQ(read(f), "{\"computer\":\"expert\",\"hints\":true,\"later\":[1,2]}\n");
    hints::forget();
    EXPECT_EQ(hints::strength(folder), optimum::Strength::expert);
    EXPECT_TRUE(hints::on(folder));
    // The seed player is the default, so choosing it removes the entry instead of writing a name.
    hints::setStrength(folder, optimum::Strength::seed);
    EXPECT_EQ(read(f), "{\"hints\":true,\"later\":[1,2]}\n");

    // An unknown name plays as the seed player, yet it survives when the hints are changed and the
    // file is rewritten.
    write(f, "{\"hints\": false, \"computer\": \"grandmaster\"}");
    hints::forget();
    EXPECT_EQ(hints::strength(folder), optimum::Strength::seed);
    hints::set(folder, true);
    EXPECT_EQ(read(f), "{\"computer\":\"grandmaster\",\"hints\":true}\n");

    write(f, "{\"hints\": true, \"computer\": 2}");
    hints::forget();
    engine::LogCapture log;
    EXPECT_EQ(hints::strength(folder), optimum::Strength::seed);
    // The file says true, but the faulty entry beside it makes the whole file count as damaged.
    // Two settings are asked for and still only one error is logged.
    EXPECT_FALSE(hints::on(folder));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(read(folder / (std::string(hints::fileName) + ".bad")), "{\"hints\": true, \"computer\": 2}");
    hints::forget();
}

// A hints setting or counts that could not be written are an error line and fail the run's exit status.
TEST_F(CountsFolder, AFailedWriteIsAnErrorAndFailsTheRun) {
    for (bool hintsFile : {true, false}) {
        SCOPED_TRACE(hintsFile ? "hints" : "counts");
        engine::Runner run(1.0f / 50, engine::Vec2{1280, 720});
        hints::forget();
        counts::forget();
        engine::LogCapture log;
        {
            // Files written meanwhile stop at one byte (EFBIG), which holds for root too.
            rlimit saved{};
            ::getrlimit(RLIMIT_FSIZE, &saved);
            // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error
            // the code can report.
            auto previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = saved;
            // Only the soft limit is lowered, since a process without privileges could not raise
            // the hard one again. The limit holds for the whole process, so it is lifted before
            // any check prints its result.
            limit.rlim_cur = 1;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (hintsFile) {
                hints::set(folder, true);
            } else {
                counts::recordThrow(folder, {1, 0, 0, 0, 0, 0}, players({1}));
            }
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        }
        // An ASSERT, because back() on an empty list of lines would be undefined.
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.lines().back().text.find(folder.string()), std::string::npos)
            << log.lines().back().text;
        EXPECT_EQ(run.app().exitStatus(), 1);
        EXPECT_NE(engine::gui::noticeShown().find("could not be kept"), std::string::npos)
            << "the player is told";
        // Neither a partly written file nor its temporary may remain.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0) << "nothing is left";
    }
    hints::forget();
}

TEST(CountsCheck, VerdictOnFairAndUnfairDice) {
    struct Case {
        std::array<std::int64_t, 6> faces;
        counts::Verdict verdict;
    };
    // The rows close in on the limit from both sides. With 1000 expected per face, 900 and 1100
    // give 2 × 100² / 1000 = 20, which still passes, while 880 and 1120 give 2 × 120² / 1000 =
    // 28.8, which does not. The last row has only 18 dice, too few for a verdict.
    const std::vector<Case> cases = {
        {{1000, 1000, 1000, 1000, 1000, 1000}, counts::Verdict::NothingUnusual},
        {{980, 1030, 1010, 960, 1040, 980}, counts::Verdict::NothingUnusual},   // chi2 4.5, p 0.48
        {{1000, 1000, 1000, 1000, 1000, 1200}, counts::Verdict::Unusual},       // chi2 33, p < 1e-5
        {{900, 1000, 1000, 1000, 1000, 1100}, counts::Verdict::NothingUnusual}, // chi2 20, p 0.0012
        {{880, 1000, 1000, 1000, 1000, 1120}, counts::Verdict::Unusual},        // chi2 28.8, p 0.00003
        {{3, 2, 5, 4, 1, 3}, counts::Verdict::TooFew},
    };
    for (const Case& c : cases) {
        counts::Tally t;
        // Only the faces are filled in; the verdict must not depend on the throw counts, which
        // stay at zero.
        t.faces = c.faces;
        counts::FaceCheck check = counts::checkFaces(t);
        EXPECT_EQ(check.verdict, c.verdict) << check.chi2 << " " << check.p;
    }
    // The closed form against known quantiles of chi-square with five degrees of freedom.
    EXPECT_NEAR(counts::chiSquareP5(11.0705), 0.05, 1e-4);
    EXPECT_NEAR(counts::chiSquareP5(20.515), 0.001, 1e-5);
    // Counts that match the expectation exactly have a probability of one.
    EXPECT_DOUBLE_EQ(counts::chiSquareP5(0), 1.0);
}

} // namespace
