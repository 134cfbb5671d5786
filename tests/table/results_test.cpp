// The end of a game, the statistics and players panels, and the leave-the-table window, on the real scene
// "hlScena".

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace results_test {

namespace {

using stol_test::Stol;

Hrac hrac(const std::string& meno, int body) {
    Hrac h(meno, TextSkript::CLOVEK);
    h.body = body;
    return h;
}

class Vysledky : public Stol {
protected:
    engine::GameObject* objekt(const std::string& meno) { return runner().app().scene()->findAny(meno); }
    const engine::gui::DrawnItem* nakreslene(engine::gui::DrawnItem::Kind kind, const std::string& text) {
        for (const auto& item : engine::gui::lastPass()) {
            if (item.kind == kind && item.text == text) {
                return &item;
            }
        }
        return nullptr;
    }
};

struct Poradie {
    std::vector<Hrac> hraci;
    const char* mena;
    const char* body;
};

TEST_F(Vysledky, ResultsRankBySelectionSortAndEqualPointsShareARank) {
    const Poradie pripady[] = {
        {{hrac("A", 100), hrac("B", 100), hrac("C", 50)}, "1. B\r\n1. A\r\n2. C\r\n", "100\r\n100\r\n50\r\n"},
        {{hrac("A", 50), hrac("B", 100), hrac("C", 100)}, "1. B\r\n1. C\r\n2. A\r\n", "100\r\n100\r\n50\r\n"},
        {{hrac("Sam", 10350)}, "1. Sam\r\n", "10350\r\n"},
        {{hrac("A", 0), hrac("B", 700), hrac("C", 10050), hrac("D", 700)},
         "1. C\r\n2. B\r\n2. D\r\n3. A\r\n",
         "10050\r\n700\r\n700\r\n0\r\n"},
    };
    for (const Poradie& p : pripady) {
        pripravStav(p.hraci);
        otvor();
        ctrl->vyhodnotenie();
        EXPECT_EQ(text("txtVyhMena"), p.mena);
        EXPECT_EQ(text("txtVyhBody"), p.body);
    }
}

TEST_F(Vysledky, ResultsShowThePanelWithApplauseAndEmptyTheKeptLogButNotItsPanel) {
    pripravStav({hrac("A", 10000), hrac("B", 300)});
    otvor();
    ctrl->pridajDoLogu("-->B:\r\n");
    engine::GameObject* panel = objekt("PanelVyhodnotenie");
    EXPECT_LT(panel->transform().position().x, ctrl->polohaVyhodnotenia().x) << "hidden to the left at first";

    ctrl->vyhodnotenie();
    EXPECT_EQ(panel->transform().position().x, ctrl->polohaVyhodnotenia().x);
    EXPECT_EQ(zahrane(TextSkript::zvPotlesk), 1);
    EXPECT_EQ(stav().logAutomatu, "");
    EXPECT_EQ(text("txtLog"), "-->B:\r\n");
    ASSERT_TRUE(runner().waitSeconds(1.0f));
    EXPECT_EQ(panel->transform().localScale().x, 1.0f) << "zoomed in";

    // Closing offers a new game and pauses the table behind the curtain.
    klikni("tlVyhodnZavri");
    EXPECT_EQ(panel->transform().position().x, ctrl->newPolohaVyhodnotenia().x);
    EXPECT_TRUE(ctrl->tlNovaHra()->activeSelf());
    EXPECT_TRUE(ctrl->clona()->activeSelf());
    EXPECT_EQ(engine::time().timeScale, 0.0f);
    EXPECT_TRUE(runner().tapPoint("tlNovaHra")) << "the new-game button stays reachable above the curtain";
}

TEST_F(Vysledky, WithSoundsOffTheResultsAreSilent) {
    pripravStav({hrac("A", 10000)}).prehravatZvuky = false;
    otvor();
    ctrl->vyhodnotenie();
    EXPECT_EQ(zahrane(TextSkript::zvPotlesk), 0);
}

TEST_F(Vysledky, StatisticsPanelOpensClosesAndShowsAThrowOnTheNextFrame) {
    Hrac a = hrac("Ana", 400);
    a.pocHodov = 7;
    a.pocNulovychHodov = 2;
    a.pocBankrotov = 1;
    a.maxPlatnyHod = 400;
    a.maxNeplatnyHod = 900;
    pripravStav({a, hrac("Bo", 0)});
    otvor();
    engine::GameObject* panel = objekt("PanelStatistika");
    // Hidden one screen width less one pixel to the left, so wholly out of view.
    EXPECT_FLOAT_EQ(ctrl->newPolohaStatistiky().x,
                    ctrl->polohaStatistiky().x - runner().app().screenSize().x + 1);
    EXPECT_LE(panel->rectTransform()->screenRect().x + panel->rectTransform()->screenRect().width, 1.0f);

    klikni("UchoHracov");
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    klikni("tlStatistika");
    EXPECT_TRUE(ctrl->statIsOpen());
    EXPECT_EQ(panel->transform().position().x, ctrl->polohaStatistiky().x);
    runner().frames(1);
    EXPECT_EQ(text("txtStMena"), "Ana\r\nBo\r\n");
    EXPECT_EQ(text("txtStHody"), "7\r\n0\r\n");
    EXPECT_EQ(text("txtStNulove"), "2\r\n0\r\n");
    EXPECT_EQ(text("txtStBankroty"), "1\r\n0\r\n");
    EXPECT_EQ(text("txtStMaxPlatny"), "400\r\n0\r\n");
    EXPECT_EQ(text("txtStMaxNeplatny"), "900\r\n0\r\n");

    stav().hraci.getHrac(1).pocHodov = 3;
    runner().frames(1);
    EXPECT_EQ(text("txtStHody"), "7\r\n3\r\n");

    klikni("tlZavri");
    EXPECT_FALSE(ctrl->statIsOpen());
    EXPECT_EQ(panel->transform().position().x, ctrl->newPolohaStatistiky().x);
}

TEST_F(Vysledky, PlayersListShowsNamesAndTotalsInRosterOrder) {
    pripravStav({hrac("Ana", 350), hrac("Bo", 0), hrac("Cyril", 12000)});
    otvor();
    EXPECT_EQ(text("txtMenaHracov"), "Ana\r\nBo\r\nCyril\r\n");
    EXPECT_EQ(text("txtBodyHracov"), "350\r\n0\r\n12000\r\n");
}

TEST_F(Vysledky, LeaveWindowHasItsRectanglesFontsAndTintsAndNoCloses) {
    pripravStav({hrac("Ana", 0), hrac("Bo", 0)});
    otvor();
    runner().pressKey(engine::Key::Escape);
    ASSERT_TRUE(ctrl->zobrazDialogUkoncenia());
    runner().frames(1);

    const float s = ctrl->canvas()->scaleFactor();
    const float w = runner().app().screenSize().x;
    const auto* okno = nakreslene(engine::gui::DrawnItem::Kind::Window, "Leave the table");
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowId, 0);
    EXPECT_FLOAT_EQ(okno->rect.x, 200 * s);
    EXPECT_FLOAT_EQ(okno->rect.y, 300 * s);
    EXPECT_FLOAT_EQ(okno->rect.width, w - 400 * s);
    EXPECT_FLOAT_EQ(okno->rect.height, 600 * s);

    const auto* otazka = nakreslene(engine::gui::DrawnItem::Kind::Label,
                                    "Do you really want to leave? You can continue the game later.");
    ASSERT_NE(otazka, nullptr);
    EXPECT_FLOAT_EQ(otazka->rect.x, okno->rect.x);
    EXPECT_FLOAT_EQ(otazka->rect.y, okno->rect.y + 80 * s);
    EXPECT_FLOAT_EQ(otazka->rect.width, w - 400 * s);
    EXPECT_FLOAT_EQ(otazka->rect.height, 400 * s);
    EXPECT_EQ(otazka->fontSize, static_cast<int>(120 * s));
    EXPECT_EQ(otazka->alignment, engine::TextAlign::UpperCenter);
    EXPECT_EQ(otazka->tint.g, 1.0f);
    EXPECT_EQ(otazka->tint.r, 0.0f);

    const auto* ano = nakreslene(engine::gui::DrawnItem::Kind::Button, "Yes");
    const auto* nie = nakreslene(engine::gui::DrawnItem::Kind::Button, "No");
    ASSERT_NE(ano, nullptr);
    ASSERT_NE(nie, nullptr);
    const float stred = 0.5f * (w - 400 * s);
    EXPECT_FLOAT_EQ(ano->rect.x, okno->rect.x + stred - 350 * s);
    EXPECT_FLOAT_EQ(nie->rect.x, okno->rect.x + stred + 50 * s);
    for (const auto* b : {ano, nie}) {
        EXPECT_FLOAT_EQ(b->rect.y, okno->rect.y + 390 * s);
        EXPECT_FLOAT_EQ(b->rect.width, 300 * s);
        EXPECT_FLOAT_EQ(b->rect.height, 160 * s);
        EXPECT_EQ(b->fontSize, static_cast<int>(120 * s));
        EXPECT_FLOAT_EQ(b->tint.g, 0.92156863f);
        EXPECT_FLOAT_EQ(b->tint.b, 0.015686275f);
    }

    klikni("No");
    EXPECT_FALSE(ctrl->zobrazDialogUkoncenia());
    runner().frames(1);
    EXPECT_EQ(nakreslene(engine::gui::DrawnItem::Kind::Window, "Leave the table"), nullptr);
    EXPECT_EQ(runner().app().scene()->name(), "hlScena");
    EXPECT_EQ(stav().logAutomatu, "");
}

TEST_F(Vysledky, ABackKeyPressAnswersNoAndAHeldKeyDoesNotOpenTheWindowAgain) {
    pripravStav({hrac("Ana", 0), hrac("Bo", 0)});
    otvor();
    runner().pressKey(engine::Key::Escape);
    ASSERT_TRUE(ctrl->zobrazDialogUkoncenia());
    runner().pressKey(engine::Key::Escape, 0.3f);
    EXPECT_FALSE(ctrl->zobrazDialogUkoncenia()) << "held for 0.3 s, it stays closed";
    EXPECT_EQ(runner().app().scene()->name(), "hlScena");
    EXPECT_EQ(stav().logAutomatu, "");
    runner().pressKey(engine::Key::Escape);
    EXPECT_TRUE(ctrl->zobrazDialogUkoncenia()) << "let go, the key opens it again";
}

// Leaving the table, by "Yes" in the leave window or by quitting the application, in a normal turn and right
// after a zero throw: where the run goes, the log's stop line and whose turn the save holds.
struct Odchod {
    const char* name;
    int bodyAny;    // Ana's points; Bo has none
    bool zeroThrow; // Ana throws nothing that scores, with bankruptcy off, and keeps her points
    // "Yes" clicked, "Yes" pressed and released within one frame, or the application quit.
    enum { Ano, RychleAno, Koniec } ako;
    bool doMenu;           // the run is back at the main menu
    const char* log;       // the whole log afterwards, when it is checked
    int aktualHrac;        // -1: not checked
    const char* preco;     // why the current player is the one
    bool nulovyZapocitany; // Ana's zero throw is counted in her statistics
};

const Odchod odchody[] = {
    {"YesInANormalTurnLeavesWithTheStopLineAndKeepsTheTurn", 0, false, Odchod::Ano, true,
     "------- STOP -------\r\n", 0, "the dice were not passed", false},
    {"YesRightAfterAZeroThrowPassesTheDiceFirst", 800, true, Odchod::Ano, true, nullptr, 1,
     "the next player's turn waits for the return", true},
    {"AClickOnYesPressedAndReleasedWithinOneFrameLeaves", 0, false, Odchod::RychleAno, true,
     "------- STOP -------\r\n", -1, "", false},
    {"QuittingRightAfterAZeroThrowPassesTheDiceBeforeTheSave", 800, true, Odchod::Koniec, false,
     "------- STOP -------\r\n", 1, "the next start is Bo's turn", false},
    {"QuittingInANormalTurnKeepsTheTurn", 800, false, Odchod::Koniec, false, nullptr, 0, "", false},
};

// The case's name stands for it in the test list.
void PrintTo(const Odchod& o, std::ostream* os) {
    *os << o.name;
}

class Odchody : public Vysledky, public testing::WithParamInterface<Odchod> {};

TEST_P(Odchody, LeaveTheTable) {
    const Odchod& o = GetParam();
    stavHry& s = pripravStav({hrac("Ana", o.bodyAny), hrac("Bo", 0)});
    if (o.zeroThrow) {
        s.povolenyBankrot = false;
    }
    otvor();
    if (o.zeroThrow) {
        tambrel_test::DiceControl kocky(runner());
        klikni("tlHod");
        kocky.waitForGlides();
        kocky.throwFaces({1, 1, 2, 2, 3, 5}); // 2 2 3 3 4 6: nothing scores
        ASSERT_EQ(text("txtMaloStaci"), ctrl->hlaskaNic());
    }
    if (o.ako == Odchod::Koniec) {
        runner().app().quit();
        runner().frames(1);
    } else {
        runner().pressKey(engine::Key::Escape);
        runner().frames(1);
        if (o.ako == Odchod::Ano) {
            klikni("Yes");
            runner().frames(1);
        } else {
            auto ano = runner().tapPoint("Yes");
            ASSERT_TRUE(ano);
            // A mouse click quicker than a frame: the press and the release arrive together.
            engine::Input& in = runner().app().input();
            in.push(engine::InputEvent::pointerMove(*ano));
            in.push(engine::InputEvent::pointerDown(*ano));
            in.push(engine::InputEvent::pointerUp(*ano));
            runner().frames(3);
        }
    }
    if (o.doMenu) {
        EXPECT_EQ(runner().app().scene()->name(), "hlMenu");
    }
    if (o.log) {
        EXPECT_EQ(stav().logAutomatu, o.log);
    }
    if (o.aktualHrac >= 0) {
        EXPECT_EQ(stav().hraci.aktualHrac, o.aktualHrac) << o.preco;
    }
    if (o.zeroThrow) {
        EXPECT_EQ(stav().hraci.getHrac(0).body, 800);
    }
    if (o.nulovyZapocitany) {
        EXPECT_EQ(stav().hraci.getHrac(0).pocNulovychHodov, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Vysledky, Odchody, testing::ValuesIn(odchody),
                         [](const testing::TestParamInfo<Odchod>& info) { return info.param.name; });

TEST_F(Vysledky, YesWhileACurtainIsUpLeavesWithTimeRunning) {
    pripravStav({hrac("Ana", 0)});
    otvor();
    runner().pressKey(engine::Key::Escape);
    runner().frames(1);
    // A computer's pass can raise the curtain behind the window; the engine's time scale must not stay
    // at 0 for the menu.
    ctrl->zobrazClonu();
    klikni("Yes");
    runner().frames(1);
    EXPECT_EQ(runner().app().scene()->name(), "hlMenu");
    EXPECT_EQ(engine::time().timeScale, 1.0f);
}

} // namespace

} // namespace results_test
