// Whole games at the real table through injected taps: the throw button, the dice, the pass button and
// the leave-the-table window, with the faces scripted (and one short game with real physics).

#include "engine/core/camera.h"
#include "engine/core/rect_transform.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using stol_test::osoby;
using tambrel_test::DiceControl;
using tambrel_test::Faces;

constexpr engine::Color cervena{1, 0, 0, 1};
constexpr engine::Color zelena{0, 1, 0, 1};

class Hra : public stol_test::Stol {
protected:
    void otvorStol(bool skriptovane = true) {
        otvor(skriptovane);
        dice = std::make_unique<DiceControl>(runner());
    }
    // The throw button, the lift, each waiting die released, the faces (indices) they come to rest on.
    void hod(const Faces& steny) {
        klikni("tlHod");
        dice->waitForGlides();
        dice->throwFaces(steny);
    }
    void vyber(std::initializer_list<int> kocky) {
        for (int i : kocky) {
            klikni(DiceControl::name(i));
        }
    }
    void pass() {
        klikni("tlDalsi");
        dice->waitForGlides();
    }
    std::string info() { return text("txtMaloStaci"); }
    engine::Color farbaInfo() { return label("txtMaloStaci")->color; }
    std::string s(const char* kluc) { return ctrl->LMan().getString(kluc); }

    std::unique_ptr<DiceControl> dice;
};

// Two persons to a limit of 1500: a bankruptcy, a pass below 350, selecting and hot dice ending in a
// zero throw, a pass of exactly 350, the limit reached in the third round with the last round played out,
// the results with a tie, and a new game.
TEST_F(Hra, TwoPersonsPlayAWholeGame) {
    auto hraci = osoby({"Ada", "Bob"});
    hraci[0].body = 600;
    hraci[1].body = 650;
    stavHry& st = pripravStav(hraci);
    st.bodovaHranica = 1500;
    st.povolenyBankrot = true;
    otvorStol();
    jHraci& r = st.hraci;

    // Round 1, Ada: the first throw scores nothing (faces 2 3 4 6 2 3): bankruptcy.
    hod({1, 2, 3, 5, 1, 2});
    EXPECT_EQ(info(), ctrl->hlaskaBANKROT());
    EXPECT_EQ(farbaInfo(), cervena);
    EXPECT_EQ(r.getHrac(0).body, 0);
    EXPECT_EQ(r.getHrac(0).pocBankrotov, 1);
    EXPECT_EQ(r.getHrac(0).pocHodov, 1);
    EXPECT_EQ(zahrane(TextSkript::zvBankrot), 1);
    EXPECT_EQ(zahrane(TextSkript::zvHore), 1);
    EXPECT_FALSE(povolene("tlHod"));
    EXPECT_TRUE(povolene("tlDalsi"));
    const int vyber0 = kocky().pocSelected;
    vyber({0});
    EXPECT_EQ(kocky().pocSelected, vyber0) << "a busted throw takes no selection";
    EXPECT_TRUE(st.logAutomatu.empty()) << "persons' turns are not logged";
    pass();
    EXPECT_EQ(zahrane(TextSkript::zvNext), 1);
    EXPECT_EQ(r.aktualHrac, 1);
    EXPECT_EQ(text("txtMenoHraca"), "Bob");
    EXPECT_EQ(text("txtSumar"), "650");
    EXPECT_EQ(info(), " ");

    // Bob: one five (faces 5 2 3 4 6 2) is 50, too little to bank.
    hod({4, 1, 2, 3, 5, 1});
    vyber({0});
    EXPECT_EQ(text("txtHod"), "50");
    EXPECT_EQ(info(), s("Malo"));
    EXPECT_EQ(farbaInfo(), cervena);
    EXPECT_TRUE(povolene("tlHod")) << "one five allows another throw";
    EXPECT_TRUE(povolene("tlDalsi"));
    pass();
    EXPECT_EQ(r.getHrac(1).body, 650) << "50 points are not banked";
    EXPECT_EQ(r.getHrac(1).maxPlatnyHod, 0);
    EXPECT_EQ(st.cisloKola, 2);
    EXPECT_EQ(text("txtPocetKol"), "2");

    // Round 2, Ada: 1 1 5 kept (250), then three ones on the three dice left: all six used (hot dice),
    // then all six come back and score nothing.
    hod({0, 0, 4, 1, 2, 3});
    vyber({0, 1});
    EXPECT_EQ(text("txtHod"), "200");
    vyber({3});
    EXPECT_FALSE(povolene("tlHod")) << "a single two spoils the selection for throwing";
    vyber({3});
    vyber({2});
    EXPECT_EQ(text("txtHod"), "250");
    EXPECT_TRUE(povolene("tlHod"));
    hod({0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(kocka(i).isEnabled) << "kept dice are set aside";
        EXPECT_EQ(kocka(i).textura().path, Die::texturaOdlozena);
    }
    const int taDa = zahrane(TextSkript::zvTaDa);
    vyber({3, 4, 5});
    EXPECT_EQ(text("txtHod"), "1250");
    EXPECT_EQ(info(), s("Staci"));
    EXPECT_EQ(farbaInfo(), zelena);
    EXPECT_EQ(zahrane(TextSkript::zvTaDa), taDa + 1) << "all six dice used";
    hod({1, 2, 3, 5, 1, 2});
    EXPECT_EQ(ctrl->pocHodovVsetkymiZaSebou(), 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(kocka(i).isEnabled) << "hot dice: all six thrown again";
    }
    EXPECT_EQ(info(), ctrl->hlaskaNic()) << "a later zero throw is no bankruptcy";
    EXPECT_EQ(zahrane(TextSkript::zvNic), 1);
    EXPECT_EQ(r.getHrac(0).pocNulovychHodov, 1);
    EXPECT_EQ(r.getHrac(0).maxNeplatnyHod, 1250);
    EXPECT_EQ(r.getHrac(0).pocHodov, 4);
    EXPECT_EQ(text("txtHod"), "0");
    EXPECT_FALSE(povolene("tlHod"));
    EXPECT_TRUE(povolene("tlDalsi"));
    pass();
    EXPECT_EQ(r.getHrac(0).body, 0);
    EXPECT_EQ(ctrl->pocHodovVsetkymiZaSebou(), 0);

    // Bob: 2 2 2 1 5 is exactly 350, which is banked.
    hod({1, 1, 1, 0, 4, 3});
    vyber({0, 1, 2, 3, 4});
    EXPECT_EQ(text("txtHod"), "350");
    EXPECT_EQ(info(), s("Staci"));
    pass();
    EXPECT_EQ(r.getHrac(1).body, 1000);
    EXPECT_EQ(r.getHrac(1).maxPlatnyHod, 350);
    EXPECT_FALSE(st.koniecHry);

    // Round 3, Ada: four ones, 2000, past the limit; Bob still plays the round.
    hod({0, 0, 0, 0, 1, 2});
    vyber({0, 1, 2, 3});
    pass();
    EXPECT_EQ(r.getHrac(0).body, 2000);
    EXPECT_TRUE(st.koniecHry);
    EXPECT_EQ(ctrl->bodyAktualnehoVitaza(), 2000);
    EXPECT_EQ(r.aktualHrac, 1);
    EXPECT_TRUE(povolene("tlHod")) << "the last round goes on";

    // Bob: three ones, 1000, reaching 2000 too; his pass ends the game.
    hod({0, 0, 0, 1, 2, 3});
    vyber({0, 1, 2});
    pass();
    EXPECT_EQ(r.getHrac(1).body, 2000);
    EXPECT_EQ(r.aktualHrac, 0);
    EXPECT_EQ(st.cisloKola, 3) << "the round counter stays at the end";
    EXPECT_FALSE(povolene("tlHod"));
    EXPECT_FALSE(povolene("tlDalsi"));
    EXPECT_EQ(zahrane(TextSkript::zvPotlesk), 1);
    runner().frames(60);
    EXPECT_EQ(text("txtVyhMena"), "1. Bob\r\n1. Ada\r\n") << "equal points share a rank";
    EXPECT_EQ(text("txtVyhBody"), "2000\r\n2000\r\n");

    // Closing the results offers a new game behind the curtain.
    klikni("tlVyhodnZavri");
    ASSERT_NE(runner().find("tlNovaHra"), nullptr);
    ASSERT_NE(runner().find("Clona"), nullptr);
    klikni("tlPauza");
    klikni("tlNovaHra");
    EXPECT_EQ(runner().find("tlNovaHra"), nullptr);
    EXPECT_EQ(r.getHrac(0).body, 0);
    EXPECT_EQ(r.getHrac(1).body, 0);
    EXPECT_EQ(r.getHrac(1).pocHodov, 0);
    EXPECT_EQ(st.cisloKola, 1);
    EXPECT_FALSE(st.koniecHry);
    EXPECT_EQ(text("txtMenoHraca"), "Ada");
    EXPECT_TRUE(povolene("tlHod"));
    hod({0, 1, 2, 3, 4, 5});
    vyber({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(text("txtHod"), "2000") << "the new game plays like the first";
}

// The last player of the round reaching the limit ends the game at that same pass.
TEST_F(Hra, TheLastPlayerOfTheRoundReachingTheLimitEndsTheGameAtOnce) {
    auto hraci = osoby({"Ada", "Bob", "Cyril"});
    hraci[2].body = 9900;
    stavHry& st = pripravStav(hraci);
    st.hraci.aktualHrac = 2;
    st.cisloKola = 7;
    otvorStol();
    hod({1, 1, 1, 0, 4, 3}); // 2 2 2 1 5: 350
    vyber({0, 1, 2, 3, 4});
    pass();
    EXPECT_EQ(st.hraci.getHrac(2).body, 10250);
    EXPECT_TRUE(st.koniecHry);
    EXPECT_EQ(st.hraci.aktualHrac, 0);
    EXPECT_EQ(st.cisloKola, 7);
    EXPECT_EQ(zahrane(TextSkript::zvPotlesk), 1) << "the results open";
    EXPECT_FALSE(povolene("tlHod"));
}

// The first throw of a turn scores nothing, with the bankruptcy option on and off.
TEST_F(Hra, AFirstZeroThrowIsABankruptcyOnlyWithTheOption) {
    for (bool bankrot : {true, false}) {
        auto hraci = osoby({"Ada", "Bob"});
        hraci[0].body = 900;
        stavHry& st = pripravStav(hraci);
        st.povolenyBankrot = bankrot;
        otvorStol();
        hod({1, 1, 2, 2, 3, 5}); // 2 2 3 3 4 6
        const Hrac& ada = st.hraci.getHrac(0);
        EXPECT_EQ(ada.body, bankrot ? 0 : 900) << bankrot;
        EXPECT_EQ(ada.pocBankrotov, bankrot ? 1 : 0);
        EXPECT_EQ(ada.pocNulovychHodov, bankrot ? 0 : 1);
        EXPECT_EQ(info(), bankrot ? ctrl->hlaskaBANKROT() : ctrl->hlaskaNic());
        EXPECT_EQ(zahrane(TextSkript::zvBankrot), bankrot ? 1 : 0);
        EXPECT_EQ(zahrane(TextSkript::zvNic), bankrot ? 0 : 1);
        zvuky.clear();
    }
}

// Which throws of free dice score nothing.
TEST_F(Hra, ZeroThrowsAndScoringThrows) {
    struct Pripad {
        Faces steny;
        bool nulovy;
        const char* preco;
    };
    const std::vector<Pripad> pripady = {
        {{1, 1, 2, 2, 5, 5}, false, "2 2 3 3 6 6 are three pairs"},
        {{3, 3, 3, 1, 2, 5}, false, "three fours score"},
        {{1, 1, 2, 2, 3, 5}, true, "pairs and singles of 2, 3, 4, 6"},
        {{1, 1, 1, 1, 2, 2}, false, "four twos and a pair of threes (not three pairs) score 400"},
    };
    for (const Pripad& p : pripady) {
        stavHry& st = pripravStav(osoby({"Ada"}));
        st.povolenyBankrot = false;
        otvorStol();
        hod(p.steny);
        EXPECT_EQ(info() == ctrl->hlaskaNic(), p.nulovy) << p.preco;
        EXPECT_EQ(kocky().jePovolenySelect, !p.nulovy) << p.preco;
    }
}

TEST_F(Hra, FiveDiceLeftShowingTwoPairsAndASixScoreNothing) {
    stavHry& st = pripravStav(osoby({"Ada"}));
    st.povolenyBankrot = true;
    otvorStol();
    hod({4, 0, 0, 0, 0, 0}); // one five kept
    vyber({0});
    hod({0, 1, 1, 2, 2, 5}); // the five set aside; 2 2 3 3 6 on the others
    EXPECT_EQ(info(), ctrl->hlaskaNic()) << "not the first throw, so no bankruptcy";
    EXPECT_EQ(st.hraci.getHrac(0).maxNeplatnyHod, 50);
}

TEST_F(Hra, AnUnreadDieIsThrownAgainWhenTapped) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    hod({0, 1, 2, 3, 4, tambrel_test::kUnread});
    EXPECT_EQ(kocka(5).ustalenaHodnotaKocky, -1);
    EXPECT_FALSE(povolene("tlDalsi")) << "the throw waits for the last die";
    const engine::Vec3 start = kocky().startPoloha[5];
    klikni("kocka6");
    dice->waitForGlides(0.55f);
    EXPECT_FLOAT_EQ(kocka(5).transform().position().y, start.y) << "carried back to its start position";
    dice->land({-1, -1, -1, -1, -1, 0});
    EXPECT_EQ(kocka(5).ustalenaHodnotaKocky, 0);
    EXPECT_TRUE(povolene("tlDalsi")) << "now the throw is evaluated";
}

// The leave-the-table window: "Ano" right after a zero throw passes the dice first, so the busted turn is
// not played again; during a normal turn it leaves the turn as it is.
TEST_F(Hra, LeavingAfterAZeroThrowPassesTheDiceFirst) {
    for (bool poNulovom : {true, false}) {
        stavHry& st = pripravStav(osoby({"Ada", "Bob"}));
        st.povolenyBankrot = false;
        otvorStol();
        if (poNulovom) {
            hod({1, 1, 2, 2, 3, 5});
        } else {
            hod({0, 1, 2, 3, 4, 4});
        }
        runner().pressKey(engine::Key::Escape);
        runner().frames(1);
        ASSERT_TRUE(ctrl->zobrazDialogUkoncenia());
        klikni(s("Ano"));
        runner().frames(1);
        EXPECT_EQ(st.hraci.aktualHrac, poNulovom ? 1 : 0) << poNulovom;
        EXPECT_EQ(runner().app().scene()->name(), "hlMenu");
        const std::string stop = "------- STOP -------\r\n";
        ASSERT_GE(st.logAutomatu.size(), stop.size());
        EXPECT_EQ(st.logAutomatu.substr(st.logAutomatu.size() - stop.size()), stop);
    }
}

TEST_F(Hra, NieKeepsTheTableAsItWas) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    runner().pressKey(engine::Key::Escape);
    runner().frames(1);
    klikni(s("Nie"));
    runner().frames(1);
    EXPECT_FALSE(ctrl->zobrazDialogUkoncenia());
    EXPECT_EQ(runner().app().scene()->name(), "hlScena");
}

// Pausing in the middle of the lift freezes the dice and the clock; resuming completes the glide.
TEST_F(Hra, PausingFreezesAGlideAndTheClock) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    klikni("tlHod");
    ASSERT_TRUE(runner().waitSeconds(0.2f));
    klikni("tlPauza");
    const engine::Vec3 tu = kocka(0).transform().position();
    const double cas = ctrl->timer();
    const engine::Vec3 ciel = kocky().startPoloha[0];
    ASSERT_FALSE(tu == ciel) << "still on the way";
    runner().frames(50);
    EXPECT_TRUE(kocka(0).transform().position() == tu);
    EXPECT_EQ(ctrl->timer(), cas);
    klikni("tlPauza");
    ASSERT_TRUE(runner().waitSeconds(0.4f));
    EXPECT_TRUE(kocka(0).transform().position() == ciel);
    EXPECT_GT(ctrl->timer(), cas);
}

// Taps that come when the turn does not allow them change nothing.
TEST_F(Hra, ComputerTurnRefusesAPersonsTaps) {
    auto hraci = osoby({"Ada", "Stroj"});
    hraci[1].typHraca = TextSkript::POCITAC;
    pripravStav(hraci);
    otvorStol();
    hod({0, 0, 4, 1, 2, 3});
    vyber({0, 1});
    pass();
    ASSERT_EQ(ctrl->PCaleboClovek(), TextSkript::POCITAC);
    EXPECT_FALSE(povolene("tlHod"));
    EXPECT_FALSE(povolene("tlDalsi"));
    EXPECT_EQ(farbaTlacidla("tlHod"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // The computer has lifted the dice and releases them one by one from 1 s on, the last after about
    // 2.5 s; a person's finger does not release it before.
    ASSERT_TRUE(dice->waiting(5));
    klikni("kocka6");
    EXPECT_TRUE(dice->waiting(5));
}

TEST_F(Hra, ThrownAndKeptDiceInTheLog) {
    pripravStav(osoby({"Ada"}));
    otvorStol();
    hod({0, 0, 4, 1, 2, 3});
    vyber({0, 2});
    hod({0, 1, 5, 4, 3, 0}); // dice 0 and 2 set aside
    kocka(3).ustalenaHodnotaKocky = 4;
    nastavenia::varStavHry()->logAutomatu.clear();
    ctrl->hodeneKockyDoLogu();
    EXPECT_EQ(stav().logAutomatu, s("LogHodene") + ". 2 . 5 4 1 \r\n");
    vyber({1, 5});
    stav().logAutomatu.clear();
    ctrl->vybrateKockyDoLogu();
    EXPECT_EQ(stav().logAutomatu, s("LogZvolene") + ". 2 . . . 1 \r\n");
    EXPECT_EQ(text("txtLog"), stav().logAutomatu);
}

// One short game with the real physics: the dice are released and left to fall; whatever comes up is
// played as a careful person would (every one and five kept, else the triples, banking from 350).
TEST_F(Hra, AShortGameWithRealDice) {
    stavHry& st = pripravStav(osoby({"Ada", "Bob"}));
    st.bodovaHranica = 400;
    st.povolenyBankrot = false;
    otvorStol(false);
    const engine::GameObject* stol = runner().find("stol");
    ASSERT_NE(stol, nullptr);

    int hody = 0;
    while (!(st.koniecHry && st.hraci.aktualHrac == 0)) {
        ASSERT_LT(++hody, 150) << "the game ends";
        klikni("tlHod");
        dice->waitForGlides();
        dice->releaseAll();
        // Until the throw is evaluated, a die that lies unread is tapped and falls again.
        for (int pokus = 0; !povolene("tlDalsi"); ++pokus) {
            ASSERT_LT(pokus, 20) << "the throw is evaluated";
            ASSERT_TRUE(dice->runUntilSettled(1500));
            runner().frames(1);
            for (int i = 0; i < 6; ++i) {
                if (kocka(i).isEnabled && kocka(i).ustalenaHodnotaKocky == -1 && !povolene("tlDalsi")) {
                    kocka(i).oznacKocku();
                    dice->waitForGlides(0.55f);
                }
            }
        }
        for (int i = 0; i < 6; ++i) {
            const engine::Vec3 p = kocka(i).transform().position();
            EXPECT_TRUE(p.x > 21 && p.x < 47 && p.z > 5 && p.z < 18 && p.y > -2 && p.y < 7)
                << "die " << i << " stays on the table";
        }
        if (info() == ctrl->hlaskaNic()) {
            pass();
            continue;
        }
        std::array<int, 6> pocet{};
        for (int i = 0; i < 6; ++i) {
            if (kocka(i).isEnabled) {
                ++pocet[static_cast<std::size_t>(kocka(i).ustalenaHodnotaKocky)];
            }
        }
        for (int i = 0; i < 6; ++i) {
            const int f = kocka(i).ustalenaHodnotaKocky;
            if (kocka(i).isEnabled && (f == 0 || f == 4 || pocet[static_cast<std::size_t>(f)] >= 3)) {
                kocka(i).oznacKocku();
            }
        }
        if (kocky().pocSelected == 0) {
            for (int i = 0; i < 6; ++i) { // three pairs
                kocka(i).oznacKocku();
            }
        }
        ASSERT_GT(kocky().bodyAktualHodu, 0) << "a throw that was not zero scores";
        if (kocky().bodyAktualHodu >= 350 || !povolene("tlHod")) {
            pass();
        }
    }
    EXPECT_GE(std::max(st.hraci.getHrac(0).body, st.hraci.getHrac(1).body), 400);
    EXPECT_EQ(zahrane(TextSkript::zvPotlesk), 1) << "the results open";
    EXPECT_GT(st.hraci.getHrac(0).pocHodov, 0);
    EXPECT_GT(st.hraci.getHrac(1).pocHodov, 0);
}

// With the real physics: dice set aside keep showing the faces that scored while the next throw's dice
// crash into them, and one that was knocked askew before it was set aside lies back on its face.
TEST_F(Hra, SetAsideDiceKeepTheirScoredFacesWhenThrownInto) {
    stavHry& st = pripravStav(osoby({"Ada", "Bob"}));
    st.povolenyBankrot = false;
    otvorStol(false);
    hod({0, 0, 1, 2, 3, 5});
    ASSERT_TRUE(dice->runUntilSettled());
    ASSERT_EQ(kocka(0).ustalenaHodnotaKocky, 0);
    ASSERT_EQ(kocka(1).ustalenaHodnotaKocky, 0);
    vyber({0, 1});
    ASSERT_EQ(text("txtHod"), "200");
    // Knocked onto its five before the throw sets it aside.
    dice->pose(0, kocka(0).transform().position(), tambrel_test::faceUp(4));
    klikni("tlHod");
    dice->waitForGlides();
    EXPECT_EQ(kocka(0).stenaHore(), 0) << "set aside, it shows the one it scored with";

    // Two of the four thrown dice fly straight at the two set-aside ones, the others drop onto them.
    const std::array<engine::Vec3, 6> ciel = kocky().odkladaciaPoloha;
    dice->releaseAll();
    dice->pose(2, {ciel[0].x - 4, ciel[0].y + 0.2f, ciel[0].z}, tambrel_test::faceUp(1));
    dice->body(2)->setVelocity({30, 0, 0});
    dice->pose(3, {ciel[1].x + 4, ciel[1].y + 0.2f, ciel[1].z}, tambrel_test::faceUp(1));
    dice->body(3)->setVelocity({-30, 0, 0});
    dice->pose(4, {ciel[0].x, ciel[0].y + 3, ciel[0].z}, tambrel_test::faceUp(2));
    dice->body(4)->setVelocity({0, -20, 0});
    dice->body(4)->setAngularVelocity({8, 0, 8});
    dice->pose(5, {ciel[1].x, ciel[1].y + 3, ciel[1].z}, tambrel_test::faceUp(3));
    dice->body(5)->setVelocity({2, -20, 0});
    dice->body(5)->setAngularVelocity({0, 0, 12});
    ASSERT_TRUE(dice->runUntilSettled());
    runner().frames(30);
    for (int i : {0, 1}) {
        EXPECT_EQ(kocka(i).stenaHore(), 0) << "die " << i;
        EXPECT_EQ(kocka(i).ustalenaHodnotaKocky, 0) << "die " << i;
        const engine::Vec3 p = kocka(i).transform().position();
        EXPECT_NEAR(p.x, ciel[static_cast<std::size_t>(i)].x, 1e-3) << "die " << i << " stays in its place";
        EXPECT_NEAR(p.z, ciel[static_cast<std::size_t>(i)].z, 1e-3) << "die " << i;
        const auto opis = runner().describeObject(DiceControl::name(i));
        ASSERT_TRUE(opis);
        EXPECT_NE(opis->find("state=set-aside face=1 up=1"), std::string::npos) << *opis;
    }
    EXPECT_EQ(kocky().bodyAktualHodu >= 200 || info() == ctrl->hlaskaNic(), true);
}

// Leaving or quitting right after a zero throw passes the dice on, but the next player's turn starts only
// when the game is continued: no throw counted and no log header for the computer before then, and one
// header once it plays.
TEST_F(Hra, LeavingAfterAZeroThrowLeavesTheNextTurnToTheReturn) {
    for (bool okno : {false, true}) {
        SCOPED_TRACE(okno ? "Esc, Yes" : "quit");
        auto hraci = osoby({"Ada", "Stroj"});
        hraci[1].typHraca = TextSkript::POCITAC;
        stavHry& st = pripravStav(hraci);
        st.povolenyBankrot = false;
        otvorStol();
        hod({1, 1, 2, 2, 3, 5});
        ASSERT_EQ(info(), ctrl->hlaskaNic());
        if (okno) {
            runner().pressKey(engine::Key::Escape);
            runner().frames(1);
            klikni(s("Ano"));
            runner().frames(1);
            ASSERT_EQ(runner().app().scene()->name(), "hlMenu");
        }
        runner().app().quit();
        runner().frames(1);
        const Hrac& stroj = stav().hraci.getHrac(1);
        EXPECT_EQ(stav().hraci.aktualHrac, 1) << "the dice passed";
        EXPECT_EQ(stroj.pocHodov, 0);
        EXPECT_EQ(stav().logAutomatu.find("-->Stroj"), std::string::npos) << stav().logAutomatu;

        // The next start: the saved game, continued.
        nastavenia::varStavHry().reset();
        nastavenia::nacitajStavHry();
        ASSERT_EQ(stav().hraci.aktualHrac, 1);
        EXPECT_EQ(stav().hraci.getHrac(1).pocHodov, 0);
        otvorStol();
        runner().frames(60);
        const std::string& log = stav().logAutomatu;
        const std::size_t prva = log.find("-->Stroj:");
        ASSERT_NE(prva, std::string::npos);
        EXPECT_EQ(log.find("-->Stroj:", prva + 1), std::string::npos) << log;
        EXPECT_EQ(stav().hraci.getHrac(1).pocHodov, 1);
    }
}

// The table after a finished game: the curtain offers the way off (there is no back key here), Esc leaves
// for the menu although the table is paused, and a new game runs at once with none of the old lines.
TEST_F(Hra, AfterAFinishedGameTheCurtainLeavesAndANewGameRuns) {
    for (const char* cesta : {"tlNovaHra", "Escape", "tlOdist"}) {
        SCOPED_TRACE(cesta);
        stavHry& st = pripravStav(osoby({"Ada"}));
        st.bodovaHranica = 1000;
        otvorStol();
        hod({0, 0, 0, 0, 1, 2});
        vyber({0, 1, 2, 3});
        pass();
        ASSERT_TRUE(st.koniecHry);
        ASSERT_EQ(st.hraci.aktualHrac, 0);
        runner().frames(60);
        klikni("tlVyhodnZavri");
        ASSERT_EQ(engine::time().timeScale, 0) << "the closed results pause the table";
        ASSERT_NE(runner().find("tlOdist"), nullptr) << "the curtain's leave button";
        EXPECT_EQ(text("tlOdist"), s("tlOdist"));
        ctrl->txtPChlaska(s("Koncim"), zelena);
        ctrl->txtInfo(s("PodLimitom"), cervena);
        if (std::string(cesta) == "tlNovaHra") {
            klikni("tlNovaHra");
            EXPECT_EQ(engine::time().timeScale, 1);
            EXPECT_EQ(runner().find("Clona"), nullptr);
            EXPECT_EQ(text("txtPChlaska"), " ");
            EXPECT_EQ(info(), " ");
            EXPECT_TRUE(povolene("tlHod"));
            hod({0, 1, 2, 3, 4, 5});
            EXPECT_TRUE(povolene("tlDalsi")) << "the first throw of the new game runs";
        } else {
            if (std::string(cesta) == "Escape") {
                runner().pressKey(engine::Key::Escape);
            } else {
                klikni("tlOdist");
            }
            runner().frames(1);
            EXPECT_EQ(runner().app().scene()->name(), "hlMenu");
            EXPECT_EQ(engine::time().timeScale, 1) << "the menu does not stay paused";
        }
        engine::time().timeScale = 1;
    }

    // During a game the curtain's button asks, as the back key does.
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    klikni("tlPauza");
    runner().pressKey(engine::Key::Escape);
    runner().frames(1);
    EXPECT_FALSE(ctrl->zobrazDialogUkoncenia()) << "paused, the back key waits";
    klikni("tlOdist");
    runner().frames(1);
    EXPECT_TRUE(ctrl->zobrazDialogUkoncenia());
    EXPECT_EQ(runner().app().scene()->name(), "hlScena");
}

// The hot-dice line holds while all six dice come back; once they have settled it is gone.
TEST_F(Hra, TheHotDiceLineEndsWithTheThrow) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    hod({0, 1, 2, 3, 4, 5});
    vyber({0, 1, 2, 3, 4, 5});
    klikni("tlHod");
    EXPECT_NE(text("txtPChlaska").find(s("HorucieKocky")), std::string::npos);
    dice->waitForGlides();
    dice->throwFaces({0, 0, 1, 2, 3, 5});
    ASSERT_TRUE(povolene("tlDalsi"));
    EXPECT_EQ(text("txtPChlaska").find(s("HorucieKocky")), std::string::npos) << text("txtPChlaska");
}

// No die rests or hovers under a control over the felt: waiting dice are clear of them, and dice thrown
// hard at the felt under "Pass" and under "No ads" come to rest where the player sees them, at each size.
TEST_F(Hra, NoDieRestsOrHoversUnderTheButtons) {
    const char* const ovladace[] = {"tlHod", "tlDalsi", "tlPauza", "tlPlnaVerzia", "UchoHracov", "UchoLogu"};
    for (engine::Vec2 obrazovka : {engine::Vec2{1280, 720}, engine::Vec2{1920, 1080},
                                   engine::Vec2{2340, 1080}, engine::Vec2{405, 720}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(obrazovka.x)));
        pripravStav(osoby({"Ada", "Bob"})).povolenyBankrot = false;
        otvor(false, obrazovka);
        dice = std::make_unique<DiceControl>(runner());
        auto obdlznik = [&](const std::string& meno) {
            return runner().find(meno)->rectTransform()->screenRect();
        };
        auto pod = [&](int i) -> std::string {
            const auto opis = runner().describeObject(DiceControl::name(i));
            int x = 0, y = 0, w = 0, h = 0;
            EXPECT_TRUE(opis && std::sscanf(opis->c_str() + opis->find(" x="), " x=%d y=%d w=%d h=%d", &x, &y,
                                            &w, &h) == 4);
            for (const char* tl : ovladace) {
                const engine::Rect b = obdlznik(tl);
                if (x + w / 2 > b.x && x - w / 2 < b.x + b.width && y + h / 2 > b.y &&
                    y - h / 2 < b.y + b.height) {
                    return tl;
                }
            }
            return "";
        };
        klikni("tlHod");
        dice->waitForGlides();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pod(i), "") << "waiting die " << i;
        }
        // Where the middle of a control falls on the felt, and a die flung at it.
        engine::Camera* kamera = runner().find("Kamera")->getComponent<engine::Camera>();
        auto hod = [&](int i, const char* tl) {
            const engine::Ray ray = kamera->screenPointToRay(obdlznik(tl).center(), obrazovka);
            const engine::Vec3 ciel = ray.at((kockyLadenie::stolPodlaha - ray.origin.y) / ray.direction.y);
            const engine::Vec3 p = kocka(i).transform().position();
            dice->body(i)->setVelocity(engine::normalized(engine::Vec3{ciel.x - p.x, 0, ciel.z - p.z}) *
                                       14.0f);
            dice->body(i)->setAngularVelocity({0, 0, 0});
        };
        dice->releaseAll();
        hod(5, "tlDalsi");
        hod(0, "tlPlnaVerzia");
        ASSERT_TRUE(dice->runUntilSettled());
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pod(i), "") << "die " << i << " at rest";
        }
    }
}

} // namespace
