// The computer player at the real table, headless, with scripted faces: its decisions after each throw,
// its pace in game time, the pause, the log of its turn, and a person's taps that must change nothing.

#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <string>
#include <vector>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace computer_player_test {

namespace {

using tambrel_test::DiceControl;
using tambrel_test::Faces;

// Faces are written as on the die (1..6) in these cases; a throw lists only the free dice, in die order.
using Hod = std::vector<int>;

class Pocitac : public stol_test::Stol {
protected:
    // Robo (the computer) starts; Ada (a person) is next, so the table stops when Robo passes.
    stavHry& pripravPocitac(int bodyRobo = 0) {
        std::vector<Hrac> hraci{Hrac("Robo", TextSkript::POCITAC), Hrac("Ada", TextSkript::CLOVEK)};
        hraci[0].body = bodyRobo;
        stavHry& s = pripravStav(hraci);
        s.povolenyBankrot = true;
        return s;
    }
    void otvorStol() {
        otvor(true);
        dice = std::make_unique<DiceControl>(runner());
    }

    int hodyRobota() { return stav().hraci.getHrac(0).pocHodov; }
    int odlozene() { return kocky().pocDisabled(); }
    bool jeNaRade(int hrac) { return stav().hraci.aktualHrac == hrac; }

    // Waits until the computer has released every free die, then lays them to rest on `hod`.
    void hod(const Hod& steny) {
        ASSERT_TRUE(runner().runUntil(
            [this] {
                for (int i = 0; i < 6; ++i) {
                    if (kocka(i).isEnabled && !dice->falling(i)) {
                        return false;
                    }
                }
                return true;
            },
            50 * 10))
            << "the computer did not release its dice";
        Faces f{};
        std::size_t j = 0;
        for (int i = 0; i < 6; ++i) {
            if (kocka(i).isEnabled) {
                ASSERT_LT(j, steny.size()) << "the case lists too few faces";
                f[static_cast<std::size_t>(i)] = steny[j++] - 1;
            }
        }
        ASSERT_EQ(j, steny.size()) << "the case lists too many faces";
        dice->land(f);
    }
    // Frames until the computer throws again or its turn is over; whether it threw.
    bool dalsiKrok() {
        const int h = hodyRobota();
        EXPECT_TRUE(runner().runUntil([&] { return hodyRobota() != h || !jeNaRade(0); }, 50 * 30));
        return jeNaRade(0) && hodyRobota() != h;
    }

    std::string s(const char* kluc) { return ctrl->LMan().getString(kluc); }

    std::unique_ptr<DiceControl> dice;
};

struct Pripad {
    const char* nazov;
    int bodyRobo;          // Robo's banked points
    int hranica;           // the points limit
    bool poslednyKolo;     // someone has reached the limit already
    int vitaz;             // bodyAktualnehoVitaza
    std::vector<Hod> hody; // the throws of the turn
    bool hadzeZnova;       // after the last throw: throws again (else banks)
    int bodyTahu;          // the turn's points when it throws again, or what it banks
    int odlozeneKocky;     // dice set aside when it throws again
};

const std::vector<Pripad> pripady = {
    {"one die left with 300 points",
     0,
     10000,
     false,
     0,
     {{1, 2, 2, 3, 4, 6}, {5, 2, 3, 4, 6}, {5, 2, 3, 4}, {5, 2, 3}, {5, 2}},
     true,
     300,
     5},
    {"1 1 5 5 3 4: the ones, not the fives", 0, 10000, false, 0, {{1, 1, 5, 5, 3, 4}}, true, 200, 2},
    {"5 3 4 6 2 2: one five", 0, 10000, false, 0, {{5, 3, 4, 6, 2, 2}}, true, 50, 1},
    {"2 2 2 3 4 6: the three twos", 0, 10000, false, 0, {{2, 2, 2, 3, 4, 6}}, true, 200, 3},
    {"1 1 1 2 2 2: ones, twos, and all six again", 0, 10000, false, 0, {{1, 1, 1, 2, 2, 2}}, true, 2500, 0},
    {"a straight: all six again", 0, 10000, false, 0, {{3, 1, 2, 6, 5, 4}}, true, 2000, 0},
    {"four aside at 400, fives added, banks",
     0,
     10000,
     false,
     0,
     {{1, 1, 2, 3, 4, 6}, {1, 1, 5, 3}},
     false,
     450,
     0},
    {"last round, short of the leader, one die left: throws",
     9000,
     10000,
     true,
     10200,
     {{1, 1, 1, 2, 3, 4}, {5, 2, 3}, {5, 3}},
     true,
     1100,
     5},
    {"past the limit and the leader with three dice left: banks",
     9800,
     10000,
     false,
     0,
     {{1, 1, 1, 2, 3, 4}},
     false,
     1000,
     0},
};

// A case is named by its title in the test's output.
void PrintTo(const Pripad& p, std::ostream* os) {
    *os << p.nazov;
}

class PocitacVPripade : public Pocitac, public ::testing::WithParamInterface<Pripad> {};

TEST_P(PocitacVPripade, DecidesAfterEachThrowByItsOrderOfPreference) {
    const Pripad& p = GetParam();
    SCOPED_TRACE(p.nazov);
    stavHry& st = pripravPocitac(p.bodyRobo);
    st.bodovaHranica = p.hranica;
    st.koniecHry = p.poslednyKolo;
    otvorStol();
    TextSkriptPristup::bodyAktualnehoVitaza(*ctrl) = p.vitaz;
    ASSERT_EQ(hodyRobota(), 1) << "the computer's turn begins with the table";

    bool hodil = true;
    for (std::size_t i = 0; i < p.hody.size(); ++i) {
        ASSERT_TRUE(hodil) << "the computer stopped before throw " << i + 1;
        hod(p.hody[i]);
        hodil = dalsiKrok();
    }
    EXPECT_EQ(hodil, p.hadzeZnova);
    if (p.hadzeZnova) {
        EXPECT_EQ(kocky().bodyAktualHodu, p.bodyTahu);
        EXPECT_EQ(odlozene(), p.odlozeneKocky);
    } else {
        EXPECT_EQ(stav().hraci.getHrac(0).body, p.bodyRobo + p.bodyTahu);
    }
}

INSTANTIATE_TEST_SUITE_P(Pripady, PocitacVPripade, ::testing::ValuesIn(pripady));

// A turn's log: the header, each throw, the dice kept before each further throw and at the stop, and the
// stop line; a zero throw writes its own line and then the stop line only when it was a bankruptcy.
TEST_F(Pocitac, LogsItsTurnInOrder) {
    pripravPocitac();
    otvorStol();
    hod({1, 1, 2, 3, 4, 6});
    ASSERT_TRUE(dalsiKrok());
    hod({1, 1, 5, 3});
    ASSERT_FALSE(dalsiKrok());
    const std::string z = "\r\n";
    EXPECT_EQ(stav().logAutomatu, "-->Robo:" + z + s("LogHodene") + "1 1 2 3 4 6 " + z + s("LogZvolene") +
                                      "1 1 . . . . " + z + s("LogHodene") + ". . 1 1 5 3 " + z +
                                      s("LogZvolene") + ". . 1 1 5 . " + z + s("LogKoncim") + z);
}

struct Nula {
    bool bankrot;
    const char* riadok;
    bool koncim;
};

void PrintTo(const Nula& n, std::ostream* os) {
    *os << n.riadok;
}

class PocitacPoNule : public Pocitac, public ::testing::WithParamInterface<Nula> {};

TEST_P(PocitacPoNule, LogsAZeroThrowAndTheStopOnlyAfterABankruptcy) {
    const std::string z = "\r\n";
    const Nula& n = GetParam();
    SCOPED_TRACE(n.riadok);
    pripravPocitac(700).povolenyBankrot = n.bankrot;
    otvorStol();
    hod({2, 3, 4, 6, 2, 3});
    ASSERT_FALSE(dalsiKrok());
    EXPECT_EQ(stav().logAutomatu, "-->Robo:" + z + s("LogHodene") + "2 3 4 6 2 3 " + z + s(n.riadok) + z +
                                      (n.koncim ? s("LogKoncim") + z : std::string()));
    EXPECT_EQ(stav().hraci.getHrac(0).body, n.bankrot ? 0 : 700);
}

INSTANTIATE_TEST_SUITE_P(Nuly, PocitacPoNule,
                         ::testing::Values(Nula{true, "LogBankrot", true}, Nula{false, "LogNic", false}));

// At the default speed: 1 s after the dice are seen at rest the first group is tapped, the selection pause
// is 1.3 s, and the dice are passed 3 s after "Koncim"; while the curtain is down nothing moves.
TEST_F(Pocitac, KeepsItsPaceInGameTime) {
    pripravPocitac();
    otvorStol();
    ASSERT_FLOAT_EQ(stav().rychlostAutomatuSec, 3.0f);
    hod({1, 1, 5, 5, 3, 4});
    const double dopad = engine::time().time;
    ASSERT_TRUE(runner().runUntil([&] { return kocka(0).isSelected; }, 50 * 5));
    const double vyber = engine::time().time;
    // The turn looks at the dice every 0.3 s until all rest, then waits 1 s.
    EXPECT_GE(vyber - dopad, 1.0 - 0.03);
    EXPECT_LE(vyber - dopad, 1.3 + 0.05);

    // The curtain holds the computer mid-selection: five seconds of frames change nothing.
    ctrl->pauza();
    const int h = hodyRobota();
    runner().frames(250);
    EXPECT_EQ(hodyRobota(), h);
    EXPECT_TRUE(kocka(0).isSelected);
    EXPECT_NEAR(engine::time().time, vyber, 1e-6);
    ctrl->pauza();

    ASSERT_TRUE(runner().runUntil([&] { return hodyRobota() != h; }, 50 * 5));
    EXPECT_NEAR(engine::time().time - vyber, 1.3, 0.05);

    hod({1, 1, 5, 3});
    ASSERT_TRUE(runner().runUntil([&] { return text("txtPChlaska") == s("Koncim"); }, 50 * 10));
    const double koncim = engine::time().time;
    ASSERT_TRUE(runner().runUntil([&] { return !jeNaRade(0); }, 50 * 10));
    EXPECT_NEAR(engine::time().time - koncim, 3.0, 0.05);
}

// While the computer plays, a person's taps on its dice and on the two buttons do nothing.
TEST_F(Pocitac, IgnoresAPersonsTaps) {
    pripravPocitac();
    otvorStol();
    hod({1, 1, 5, 5, 3, 4});
    runner().frames(1);
    for (const char* o : {"tlHod", "tlDalsi", "kocka3", "kocka4"}) {
        EXPECT_FALSE(povolene("tlHod"));
        EXPECT_FALSE(povolene("tlDalsi"));
        (void)runner().tap(o);
    }
    EXPECT_FALSE(kocka(2).isSelected);
    EXPECT_FALSE(kocka(3).isSelected);
    EXPECT_EQ(hodyRobota(), 1);
    EXPECT_TRUE(jeNaRade(0));
    // Its own choice is untouched: the ones, then four dice thrown.
    ASSERT_TRUE(dalsiKrok());
    EXPECT_EQ(kocky().bodyAktualHodu, 200);
}

// Two computers in a row and then a person: the second plays on by itself, and the person gets the table.
TEST_F(Pocitac, SeveralComputersPlayOnByThemselves) {
    std::vector<Hrac> hraci{Hrac("Robo", TextSkript::POCITAC), Hrac("Robi", TextSkript::POCITAC),
                            Hrac("Ada", TextSkript::CLOVEK)};
    pripravStav(hraci).rychlostAutomatuSec = 0;
    otvorStol();
    hod({2, 3, 4, 6, 2, 3}); // Robo: nothing
    ASSERT_TRUE(runner().runUntil([&] { return jeNaRade(1); }, 50 * 10));
    hod({1, 1, 1, 1, 2, 3}); // Robi: 2000 with four dice aside, banks
    ASSERT_TRUE(runner().runUntil([&] { return jeNaRade(2); }, 50 * 10));
    EXPECT_EQ(stav().hraci.getHrac(1).body, 2000);
    EXPECT_TRUE(povolene("tlHod"));
    EXPECT_EQ(text("txtMenoHraca"), "Ada");
}

// After a throw that scored nothing the computer does not say it stops by choice: its line is cleared while
// the info line tells what happened; after a throw it banks, it says "Koncim".
class PocitacKonci : public Pocitac, public ::testing::WithParamInterface<bool> {};

TEST_P(PocitacKonci, SaysItStopsOnlyWhenItChoseTo) {
    const bool nula = GetParam();
    SCOPED_TRACE(nula);
    pripravPocitac(700).povolenyBankrot = false;
    otvorStol();
    if (nula) {
        hod({2, 3, 4, 6, 2, 3});
    } else {
        hod({1, 1, 2, 3, 4, 6});
        ASSERT_TRUE(dalsiKrok());
        hod({1, 1, 5, 3});
    }
    ASSERT_TRUE(runner().runUntil([&] { return text("txtPChlaska") != s("Hadzem"); }, 50 * 10));
    EXPECT_EQ(text("txtPChlaska"), nula ? std::string(" ") : s("Koncim"));
    EXPECT_EQ(text("txtMaloStaci") == ctrl->hlaskaNic(), nula);
}

INSTANTIATE_TEST_SUITE_P(PoNuleAPoVolbe, PocitacKonci, ::testing::Bool());

} // namespace

} // namespace computer_player_test
