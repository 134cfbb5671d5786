// The table counts every settled throw, a person's or the computer's, into the counts file of the data
// folder; the save file is not touched.

#include "dice/counts/dice_counts.h"
#include "menus/hints.h"
#include "table/kontrola_kociek.h"
#include "table/rada.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <filesystem>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace dice_counts_table_test {

namespace {

using stol_test::osoby;
using tambrel_test::DiceControl;

class PoctyKociek : public stol_test::Stol {
protected:
    void SetUp() override {
        Stol::SetUp();
        counts::forget();
        hints::forget();
    }
    void TearDown() override {
        counts::forget();
        Stol::TearDown();
    }
};

TEST_F(PoctyKociek, EverySettledThrowIsCountedInTheFile) {
    stavHry& st = pripravStav(osoby({"Ada", "Bob"}));
    st.povolenyBankrot = false;
    otvor();
    DiceControl dice(runner());
    klikni("tlHod");
    dice.waitForGlides();
    dice.throwFaces({0, 4, 1, 1, 2, 5}); // 1 5 2 2 3 6
    klikni(DiceControl::name(0));
    klikni("tlHod");
    dice.waitForGlides();
    dice.throwFaces({1, 1, 1, 1, 2, 5}); // the five others: 2 2 2 3 6
    klikni("tlDalsi");
    dice.waitForGlides();
    klikni("tlHod");
    dice.waitForGlides();
    dice.throwFaces({1, 1, 2, 2, 3, 5}); // Bob: 2 2 3 3 4 6 scores nothing

    counts::forget(); // read back what the file holds
    const counts::Record r = counts::current(priecinok);
    EXPECT_EQ(r.all.faces, (std::array<std::int64_t, 6>{1, 7, 4, 1, 1, 3}));
    EXPECT_EQ(r.all.throws, (std::array<std::int64_t, 6>{0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(r.all.zeroThrows, (std::array<std::int64_t, 6>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.game, r.all);
    EXPECT_TRUE(std::filesystem::exists(priecinok / counts::fileName));
    EXPECT_FALSE(std::filesystem::exists(priecinok / "stavhry18.dat")) << "the save is written at quit only";
}

} // namespace

namespace {

// The dice check over the statistics panel: its bars follow the shares of the faces, its verdicts the test,
// and it closes again.
TEST_F(PoctyKociek, TheDiceCheckShowsTheCountsOfThisGameAndAllGames) {
    counts::Record r;
    r.gameMark = 1000; // the table's counters start lower: the next throw would begin a new game
    r.game.faces = {1, 2, 0, 0, 0, 1}; // one die and a throw of three
    r.game.throws = {1, 0, 1, 0, 0, 0};
    r.game.zeroThrows = {0, 0, 0, 0, 0, 0};
    r.all.faces = {2001, 802, 800, 800, 800, 801}; // ones far too often
    r.all.throws = {1, 0, 1, 0, 0, 1000};
    r.all.zeroThrows = {0, 0, 0, 0, 0, 30};
    ASSERT_FALSE(counts::writeFile(priecinok / counts::fileName, r));
    pripravStav(osoby({"Ada"}));
    otvor();

    klikni("UchoHracov"); // the statistics button sits on the players panel
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    klikni("tlStatistika");
    klikni("tlKontrola");
    const std::string ok = ctrl->LMan().getString("KontrolaOK");
    const std::string malo = ctrl->LMan().getString("KontrolaMalo");
    const std::string zvlastne = ctrl->LMan().getString("KontrolaZvlastne");
    EXPECT_EQ(text("txtKontrolaVerdikt0"), malo) << "four dice say nothing";
    EXPECT_NE(text("txtKontrolaVerdikt1").find(zvlastne), std::string::npos) << text("txtKontrolaVerdikt1");
    EXPECT_NE(text("txtKontrolaHra1").find("6004"), std::string::npos);
    EXPECT_EQ(text("txtKontrolaNulove1_1_6"), "3.0 %");
    EXPECT_EQ(text("txtKontrolaNulove1_2_6"), "2.3 %");
    EXPECT_EQ(text("txtKontrolaNulove1_1_2"), "–");

    engine::GameObject* pohlad = runner().find("PanelKontrola");
    ASSERT_NE(pohlad, nullptr);
    auto* k = pohlad->getComponent<KontrolaKociek>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->jeOtvorena());
    // A third of the dice showed a one: the bar of full height; the threes a bar 0.4 of that.
    EXPECT_NEAR(k->vyskaStlpca(1, 2) / k->vyskaStlpca(1, 0), 800.0 / 2001, 0.01);
    EXPECT_FLOAT_EQ(k->vyskaStlpca(0, 2), 0.0f);

    klikni("tlKontrolaZavri");
    EXPECT_FALSE(k->jeOtvorena());
}

} // namespace

namespace {

// Hints: with them on, the dice of the best selection are marked after a person's throw and the info line
// says what to do; the marks go with the next throw. With them off the table is as it always was.
TEST_F(PoctyKociek, HintsMarkTheBestSelectionOnlyWhenTurnedOn) {
    for (bool zapnute : {true, false}) {
        SCOPED_TRACE(zapnute ? "on" : "off");
        hints::set(priecinok, zapnute);
        stavHry& st = pripravStav(osoby({"Ada"}));
        st.povolenyBankrot = false;
        otvor();
        DiceControl dice(runner());
        klikni("tlHod");
        dice.waitForGlides();
        dice.throwFaces({0, 4, 1, 1, 2, 5}); // 1 5 2 2 3 6: keep the one, throw five dice on
        Rada* rada = ctrl->gameObject()->getComponent<Rada>();
        const std::string info = text("txtMaloStaci");
        if (!zapnute) {
            EXPECT_EQ(rada, nullptr);
            EXPECT_EQ(info, ctrl->LMan().getString("Oznacte"));
            continue;
        }
        ASSERT_NE(rada, nullptr);
        EXPECT_EQ(rada->oznacene(), (std::array<bool, 6>{true, false, false, false, false, false}));
        // In words: throw again, with the average it ends with and what banking now gives (nothing yet).
        const std::string veta = ctrl->LMan().getString("RadaHadzVeta");
        EXPECT_EQ(info.rfind(veta.substr(0, veta.find("{0}")), 0), 0u) << info;
        EXPECT_TRUE(info.ends_with(" 0")) << info;
        EXPECT_EQ(info.find('{'), std::string::npos) << info;
        klikni(DiceControl::name(0));
        runner().frames(1);
        EXPECT_TRUE(rada->oznacene()[0]) << "the mark stays while the player selects";
        klikni("tlHod");
        runner().frames(1);
        EXPECT_EQ(rada->oznacene(), (std::array<bool, 6>{})) << "a new throw takes the marks away";
    }
    hints::forget();
}

} // namespace

} // namespace dice_counts_table_test
