// The table counts every settled throw, a person's or the computer's, into the counts file of the data
// folder; the save file is not touched.

#include "dice/counts/dice_counts.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <filesystem>

namespace {

using stol_test::osoby;
using tambrel_test::DiceControl;

class PoctyKociek : public stol_test::Stol {
protected:
    void SetUp() override {
        Stol::SetUp();
        counts::forget();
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
