#include "engine/app/app.h"
#include "engine/core/log.h"
#include "menus/nastavenia.h"
#include "model/save_file.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class NastaveniaTest : public ::testing::Test {
protected:
    void SetUp() override { nastavenia::priecinokDat() = dir.path(); }
    BehHry beh; // every test is a run of its own
    model_test::TempFolder dir;
};

TEST_F(NastaveniaTest, SavesOnRequestAndLoadsOnlyOncePerRun) {
    engine::LogCapture log;
    nastavenia::nacitajStavHry();
    ASSERT_TRUE(nastavenia::varStavHry());
    EXPECT_TRUE(*nastavenia::varStavHry() == stavHry());
    EXPECT_EQ(nastavenia::cestaStavHry(), dir / "stavhry18.dat");

    *nastavenia::varStavHry() = model_test::threePlayers();
    nastavenia::ulozStavHry();
    EXPECT_TRUE(std::filesystem::exists(dir / "stavhry18.dat"));

    // Back at the main menu within the run: the state in memory stays, the file is not read again.
    nastavenia::varStavHry()->cisloKola = 99;
    nastavenia::nacitajStavHry();
    EXPECT_EQ(nastavenia::varStavHry()->cisloKola, 99);

    // The next run reads what was saved.
    nastavenia::varStavHry().reset();
    nastavenia::nacitajStavHry();
    EXPECT_TRUE(*nastavenia::varStavHry() == model_test::threePlayers());
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(NastaveniaTest, AnUnreadableFileIsLoggedAsOneLineAndTheGameStartsFresh) {
    model_test::writeBytes(dir / "stavhry18.dat",
                           model::encodeState(model_test::threePlayers()).substr(0, 100));
    engine::LogCapture log;
    nastavenia::nacitajStavHry();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_NE(log.lines()[0].text.find((dir / "stavhry18.dat").string()), std::string::npos);
    EXPECT_TRUE(*nastavenia::varStavHry() == stavHry());
    EXPECT_TRUE(std::filesystem::exists(dir / "stavhry18.dat.bad"));
}

TEST_F(NastaveniaTest, AFileThatMayNotBeReadIsNeitherSetAsideNorSavedOver) {
    namespace fs = std::filesystem;
    const std::string saved = model::encodeState(model_test::threePlayers());
    model_test::writeBytes(dir / "stavhry18.dat", saved);
    fs::permissions(dir / "stavhry18.dat", fs::perms::none);
    // The folder is open to everyone: only the file's own permission keeps the game from it.
    fs::permissions(dir.path(), fs::perms::all);
    pid_t child = ::fork();
    if (child == 0) {
        // Root reads any file; the run is then that of an ordinary user.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(77);
        }
        engine::LogCapture log;
        nastavenia::nacitajStavHry();
        if (log.errorCount() != 1 || log.lines()[0].text.find("Permission denied") == std::string::npos ||
            log.lines()[0].text.find("left as it is") == std::string::npos) {
            ::_exit(1);
        }
        if (!nastavenia::ulozenieZablokovane() || !(*nastavenia::varStavHry() == stavHry())) {
            ::_exit(2);
        }
        engine::App app;
        nastavenia::ulozStavHry(); // at quit: the run that could not save says so, and fails
        ::_exit(log.errorCount() == 2 && log.lines()[1].text.find("the game is not saved") == 0 &&
                        app.exitStatus() == 1
                    ? 0
                    : 3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(dir / "stavhry18.dat", fs::perms::owner_read | fs::perms::owner_write);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot run as an unprivileged user";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(model_test::readBytes(dir / "stavhry18.dat"), saved);
    EXPECT_FALSE(fs::exists(dir / "stavhry18.dat.bad"));
}

TEST_F(NastaveniaTest, AFailedSaveIsLoggedAndFailsTheRun) {
    engine::App app;
    nastavenia::nacitajStavHry();
    // Nothing can be renamed over a folder.
    std::filesystem::create_directories(dir / "stavhry18.dat" / "inside");
    engine::LogCapture log;
    nastavenia::ulozStavHry();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(app.exitStatus(), 1);
}

} // namespace
