// The table's set-up, clock, back key and quit on the real scene.

#include "engine/app/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/mesh_renderer.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "table/prehlad.h"
#include "tests/table/stol.h"

#include <filesystem>
#include <string>

namespace {

using stol_test::osoby;

// Tests of the table as it stands after opening, and of its clock and quit. Each one lays down a
// saved state with pripravStav, may change it through the returned reference, and only then calls
// otvor, because opening is when the table's set-up reads that state. The clock tests then reach
// into the controller through TextSkriptPristup to set the time directly instead of playing up to
// it.
class Nastavenie : public stol_test::Stol {};

// The second player is the current one, with points and a round number of his own, so a set-up
// that ignored aktualHrac and took the first player would show "Jana" and fail.
TEST_F(Nastavenie, OpensTheSavedTurnInReady) {
    auto hraci = osoby({"Jana", "Peter"});
    hraci[1].body = 1250;
    stavHry& s = pripravStav(hraci);
    s.hraci.aktualHrac = 1;
    s.cisloKola = 4;
    otvor();

    EXPECT_EQ(text("txtMenoHraca"), "Peter");
    EXPECT_EQ(text("txtSumar"), "1250");
    EXPECT_EQ(text("txtPocetKol"), "4");
    EXPECT_EQ(text("txtHod"), "0") << "a zero throw reads it back before anything writes it";
    EXPECT_TRUE(povolene("tlHod"));
    EXPECT_EQ(farbaTlacidla("tlHod"), (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(povolene("tlDalsi"));
    EXPECT_EQ(farbaTlacidla("tlDalsi"), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(kocky().jePovolenySelect) << "no die takes a tap before the throw";
    EXPECT_EQ(runner().find("tlNovaHra"), nullptr) << "the new-game button waits for a finished game";
    EXPECT_EQ(runner().find("Clona"), nullptr) << "the curtain starts down";
    EXPECT_EQ(text("txtNazov"), "Tambrel - Wixlow Ads");
    // rfind with position 0 can match only at the very start, so this checks the leading "v" and
    // leaves the number after it free to change.
    EXPECT_EQ(text("txtVerzia").rfind("v", 0), 0u);
    EXPECT_EQ(ctrl->hlaskaNic(), ctrl->LMan().getString("Nic"));
    EXPECT_EQ(ctrl->hlaskaBANKROT(), ctrl->LMan().getString("Bankrot"));
    ASSERT_EQ(ctrl->zvuk().size(), 8u) << "eight sound slots on ovladanie";
    ASSERT_EQ(ctrl->arrayHraci().size(), 2u);
    // Addresses are compared, not values: the controller's list must point at the players inside
    // the saved state, so that what is changed through it is changed in the state too.
    EXPECT_EQ(ctrl->arrayHraci()[1], &s.hraci.getHrac(1));
    for (int i = 0; i < 6; ++i) {
        // The scene counts dice from 1 and the code from 0: kocka(0) is the object "kocka1" and
        // kocka(5) is "kocka6".
        EXPECT_EQ(&kocka(i), runner().find("kocka" + std::to_string(i + 1))->getComponent<Die>());
    }
}

TEST_F(Nastavenie, LimitShownAsNumberOrAsNoLimit) {
    struct Pripad {
        int hranica;
        bool bezObmedzenia;
    };
    // 99999 and 100000 stand on either side of the border: the first is still shown as a number,
    // the second as the text for no limit.
    for (Pripad p : {Pripad{350, false}, Pripad{99999, false}, Pripad{100000, true}}) {
        stavHry& s = pripravStav(osoby({"A"}));
        s.bodovaHranica = p.hranica;
        otvor();
        std::string ocakavane =
            p.bezObmedzenia ? ctrl->LMan().getString("bezObmedzenia") : std::to_string(p.hranica);
        EXPECT_EQ(text("txtHranica"), ocakavane) << p.hranica;
        // Without this, a missing text would let the comparison above pass with both sides empty.
        EXPECT_FALSE(ocakavane.empty());
    }
}

TEST_F(Nastavenie, DiceShaderFollowsTheGraphicsQuality) {
    // Only 0 selects the simple shader; 1 and 2 both give "Standard". The table is opened again
    // for each value, since the quality has to be in the state before the set-up runs.
    for (float grafika : {0.0f, 1.0f, 2.0f}) {
        stavHry& s = pripravStav(osoby({"A"}));
        s.Grafika = grafika;
        otvor();
        const std::string ocakavany =
            grafika == 0.0f ? "Mobile/VertexLit (Only Directional Lights)" : "Standard";
        for (int i = 0; i < 6; ++i) {
            auto* r = kocka(i).gameObject()->getComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->material().shader, ocakavany) << "Grafika " << grafika << ", die " << i;
        }
    }
}

TEST_F(Nastavenie, HelpTextsOffHideTheInfoLinesWhileTheTurnWritesThem) {
    stavHry& s = pripravStav(osoby({"A", "B"}));
    s.pomTexty = false;
    otvor();
    ASSERT_NE(label("txtMaloStaci"), nullptr);
    // The labels are switched off as components but stay in the scene, so the turn can go on
    // writing to them without asking whether help texts are on.
    EXPECT_FALSE(label("txtMaloStaci")->enabled());
    EXPECT_FALSE(label("txtPChlaska")->enabled());
    klikni("tlHod");
    EXPECT_EQ(text("txtMaloStaci"), ctrl->LMan().getString("Oznacte")) << "written all the same";
}

TEST_F(Nastavenie, ASavedComputerTurnResumesAtOnce) {
    auto hraci = osoby({"Jana", "Stroj"});
    hraci[1].typHraca = TextSkript::POCITAC;
    stavHry& s = pripravStav(hraci);
    s.hraci.aktualHrac = 1;
    s.logAutomatu = "earlier\r\n";
    otvor();
    // The computer's turn begins during the opening, without a tap, and its heading is added after
    // the log that was saved instead of replacing it.
    EXPECT_EQ(s.logAutomatu, "earlier\r\n-->Stroj:\r\n");
    EXPECT_EQ(text("txtLog"), s.logAutomatu) << "the panel shows the whole log once a line is added";
    EXPECT_EQ(text("txtPChlaska"), ctrl->LMan().getString("Hadzem"));
    EXPECT_EQ(label("txtPChlaska")->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(ctrl->PCaleboClovek(), TextSkript::POCITAC);
    EXPECT_FALSE(povolene("tlHod")) << "a person cannot throw for the computer";
    EXPECT_FALSE(povolene("tlDalsi"));
}

TEST_F(Nastavenie, ClockCountsGameTimeOnlyAndShowsInThePlayersPanel) {
    pripravStav(osoby({"A"}));
    otvor();
    // Half a second short of the hour: the 0.6 s wait below carries the clock to just past 3600,
    // which shows as 01:00:00.
    TextSkriptPristup::timer(*ctrl) = 3599.5;
    ctrl->uchoPaneluHracov();
    ASSERT_TRUE(runner().waitSeconds(0.6f));
    runner().frames(1); // the label shows the clock as it was before the frame
    EXPECT_EQ(text("txtCas"), "01:00:00");

    // pauza works as a switch: this call stops the clock and the same call further down starts it
    // again.
    ctrl->pauza();
    const double zastaveny = ctrl->timer();
    runner().frames(30);
    EXPECT_EQ(ctrl->timer(), zastaveny) << "time behind the curtain does not count";
    ctrl->pauza();
    runner().frames(1);
    EXPECT_GT(ctrl->timer(), zastaveny);
    EXPECT_EQ(TextSkriptPristup::formatCasu(123, 4, 5), "123:04:05") << "hours beyond 99 keep every digit";
}

// An hour of frames adds up to an hour: summed in single precision the clock lost or gained about three
// seconds by then (at 60 and at 50 frames per second).
TEST_F(Nastavenie, AnHourOfFramesAddsUpToAnHourOnTheClock) {
    pripravStav(osoby({"A"}));
    otvor();
    for (int fps : {60, 50}) {
        TextSkriptPristup::timer(*ctrl) = 0;
        // The frame time is set by hand and update is called directly, with no engine frame in
        // between to replace it. At 60 frames per second that makes 216000 additions of 1/60 s, at
        // 50 it makes 180000 of 1/50 s.
        engine::time().deltaTime = 1.0f / static_cast<float>(fps);
        for (int i = 0; i < 3600 * fps; ++i) {
            ctrl->update();
        }
        // What is left is the frame time's own rounding, a tenth of a millisecond an hour.
        EXPECT_NEAR(ctrl->timer(), 3600.0, 0.001) << fps << " frames per second";
    }
    // Starting from the exact hour keeps the label independent of which side of 3600 the long sum
    // ended on; the one update below adds just 0.02 s, the frame time left by the last pass.
    TextSkriptPristup::timer(*ctrl) = 3600.0;
    TextSkriptPristup::panelHracovIsOpen(*ctrl) = true; // the clock label is written while the panel is open
    ctrl->update();
    EXPECT_EQ(text("txtCas"), "01:00:00");
}

// The banner band under the top edge stays free: at a canvas scale of 1.5 the shift unit is 150, the
// four buttons move down by it and the players panel by twice it; the statistics and results panels wait
// one screen width less a pixel to the left.
TEST_F(Nastavenie, ControlsMoveOutOfTheBannerBand) {
    const engine::Vec2 obrazovka{2880, 1620};
    pripravStav(osoby({"A"}));
    otvor(true, obrazovka);
    ASSERT_FLOAT_EQ(ctrl->canvas()->scaleFactor(), 1.5f);
    // The same scene is loaded a second time to serve as the reference for where things stood
    // before the table moved them. It must use the same screen size, or the layouts would differ
    // for another reason.
    auto povodna = engine::loadSceneFile("hlScena", obrazovka);
    ASSERT_TRUE(povodna);
    engine::Scene& subor = **povodna;
    engine::Scene& stol = *runner().app().scene();
    // Gives the move in screen pixels, table minus file. The y axis points up, so a move down is
    // negative: 100 canvas units at scale 1.5 come out as -150.
    auto posun = [&](const char* meno) {
        engine::Vec3 a = subor.findAny(meno)->transform().position();
        engine::Vec3 b = stol.findAny(meno)->transform().position();
        return engine::Vec2{b.x - a.x, b.y - a.y};
    };
    for (const char* tlacidlo : {"tlHod", "tlDalsi", "tlPauza", "tlNovaHra"}) {
        EXPECT_FLOAT_EQ(posun(tlacidlo).y, -150) << tlacidlo;
        EXPECT_FLOAT_EQ(posun(tlacidlo).x, 0) << tlacidlo;
    }
    EXPECT_FLOAT_EQ(posun("PanelHracov").y, -300);
    EXPECT_FLOAT_EQ(posun("PanelStatistika").x, -2879);
    EXPECT_FLOAT_EQ(posun("PanelVyhodnotenie").x, -2879);
    const float sirka = stol.findAny("PanelHracov")->rectTransform()->rect().width;
    // The panel's width is in canvas units and the positions are in pixels, hence the factor 1.5.
    // The players panel slides to the right to open and the log, below, to the left.
    EXPECT_FLOAT_EQ(ctrl->endPolohaPaneluHracov().x - ctrl->startPolohaPaneluHracov().x, sirka * 1.5f);
    const float sirkaLogu = stol.findAny("PanelLog")->rectTransform()->rect().width;
    EXPECT_FLOAT_EQ(ctrl->endPolohaLogu().x - ctrl->startPolohaLogu().x, -sirkaLogu * 1.5f);
    // The log's upper edge under the moved "tlDalsi": 380 units under the top, 100 more moved, 20 between.
    EXPECT_FLOAT_EQ(stol.findAny("PanelLog")->rectTransform()->offsetMax().y, -500);
}

// The back key, held for a frame, in each state of the table.
class SpatnyKluc : public stol_test::Stol {
protected:
    void stlac() { runner().pressKey(engine::Key::Escape); }
};

TEST_F(SpatnyKluc, WithTheCurtainUpDoesNothing) {
    pripravStav(osoby({"A", "B"}));
    otvor();
    ctrl->pauza();
    ASSERT_NE(runner().find("Clona"), nullptr);
    stlac();
    // Neither answer to the key may happen here: no question window, and no change of scene.
    EXPECT_FALSE(ctrl->zobrazDialogUkoncenia());
    EXPECT_EQ(runner().app().scene()->name(), "hlScena");
}

TEST_F(SpatnyKluc, WhenFinishedLeavesForTheMenu) {
    stavHry& s = pripravStav(osoby({"A", "B"}));
    // The flag alone does not make the game finished for the back key: with the second player
    // still to move, as in OtherwiseAsksFirst, the same flag leads to the question instead of the
    // menu.
    s.koniecHry = true;
    otvor();
    stlac();
    runner().frames(1);
    EXPECT_EQ(runner().app().scene()->name(), "hlMenu");
}

TEST_F(SpatnyKluc, WhenFinishedClosesTheReviewFirst) {
    stavHry& s = pripravStav(osoby({"A", "B"}));
    s.koniecHry = true;
    otvor();
    prehlad::otvor(*ctrl);
    ASSERT_TRUE(prehlad::otvorene(*ctrl));
    stlac();
    runner().frames(1);
    EXPECT_FALSE(prehlad::otvorene(*ctrl));
    EXPECT_EQ(runner().app().scene()->name(), "hlScena");
    // The first press was used up by closing the review, so leaving takes a second one.
    stlac();
    runner().frames(1);
    EXPECT_EQ(runner().app().scene()->name(), "hlMenu");
}

TEST_F(SpatnyKluc, OtherwiseAsksFirst) {
    stavHry& s = pripravStav(osoby({"A", "B"}));
    s.koniecHry = true;
    s.hraci.aktualHrac = 1; // the last round is still being played
    otvor();
    stlac();
    runner().frames(1);
    EXPECT_TRUE(ctrl->zobrazDialogUkoncenia());
    EXPECT_EQ(runner().app().scene()->name(), "hlScena");
}

TEST_F(Nastavenie, QuittingLogsTheStopLineAndSaves) {
    stavHry& s = pripravStav(osoby({"A", "B"}));
    // A line already in the log shows that the stop line is added to the end and does not replace
    // what was kept.
    s.logAutomatu = "x\r\n";
    otvor();
    runner().app().quit();
    runner().app().frame();
    EXPECT_EQ(s.logAutomatu, "x\r\n------- STOP -------\r\n");
    EXPECT_TRUE(std::filesystem::exists(priecinok / "stavhry18.dat"));
}

TEST_F(Nastavenie, AStateWithoutPlayersLeavesTheTableIdle) {
    pripravStav({});
    // The capture has to exist before otvor, because the error is expected while the table is
    // being opened.
    engine::LogCapture log;
    otvor();
    EXPECT_FALSE(povolene("tlHod"));
    EXPECT_FALSE(povolene("tlDalsi"));
    // At least one error is asked for, not an exact number, so further messages about the empty
    // roster do not break the test.
    EXPECT_GE(log.errorCount(), 1);
}

} // namespace
