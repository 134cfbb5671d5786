#include "engine/core/log.h"
#include "menus/nastavenia.h"
#include "model/save_file.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class NastaveniaTest : public ::testing::Test {
protected:
    void SetUp() override {
        nastavenia::varStavHry.reset();
        nastavenia::priecinokDat = dir.path();
    }
    void TearDown() override {
        nastavenia::varStavHry.reset();
        nastavenia::priecinokDat.clear();
    }
    model_test::TempFolder dir;
};

TEST_F(NastaveniaTest, SavesOnRequestAndLoadsOnlyOncePerRun) {
    engine::LogCapture log;
    nastavenia::nacitajStavHry();
    ASSERT_TRUE(nastavenia::varStavHry);
    EXPECT_TRUE(*nastavenia::varStavHry == stavHry());
    EXPECT_EQ(nastavenia::cestaStavHry(), dir / "stavhry18.dat");

    *nastavenia::varStavHry = model_test::threePlayers();
    nastavenia::ulozStavHry();
    EXPECT_TRUE(std::filesystem::exists(dir / "stavhry18.dat"));

    // Back at the main menu within the run: the state in memory stays, the file is not read again.
    nastavenia::varStavHry->cisloKola = 99;
    nastavenia::nacitajStavHry();
    EXPECT_EQ(nastavenia::varStavHry->cisloKola, 99);

    // The next run reads what was saved.
    nastavenia::varStavHry.reset();
    nastavenia::nacitajStavHry();
    EXPECT_TRUE(*nastavenia::varStavHry == model_test::threePlayers());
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
    EXPECT_TRUE(*nastavenia::varStavHry == stavHry());
    EXPECT_TRUE(std::filesystem::exists(dir / "stavhry18.dat.bad"));
}

TEST_F(NastaveniaTest, AFailedSaveIsLogged) {
    nastavenia::nacitajStavHry();
    std::filesystem::create_directory(dir / "stavhry18.dat.tmp");
    engine::LogCapture log;
    nastavenia::ulozStavHry();
    EXPECT_EQ(log.errorCount(), 1);
}

} // namespace
