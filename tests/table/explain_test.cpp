// What the table explains as it happens, through injected taps with scripted dice: hot dice, the last round
// and whose turns remain, a pass under 350, a selection that keeps "Throw" grey; the header's bank after a
// bankruptcy and at the end of the game, the saved log at the start, the current player's row.

#include "engine/core/rect_transform.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <string>
#include <vector>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace explain_test {

namespace {

using stol_test::osoby;
using tambrel_test::DiceControl;
using tambrel_test::Faces;

constexpr engine::Color cervena{1, 0, 0, 1};

class Vysvetli : public stol_test::Stol {
protected:
    void otvorStol() {
        otvor(true);
        dice = std::make_unique<DiceControl>(runner());
    }
    void hod(const Faces& steny) {
        klikni("tlHod");
        dice->waitForGlides();
        dice->throwFaces(steny);
    }
    void vyber(const std::vector<int>& kocky) {
        for (int i : kocky) {
            klikni(DiceControl::name(i));
        }
    }
    void pass() {
        klikni("tlDalsi");
        dice->waitForGlides();
    }
    std::string s(const char* kluc) { return ctrl->LMan().getString(kluc); }
    std::string riadok() { return text("txtPChlaska"); }
    engine::GameObject* objekt(const char* meno) { return runner().find(meno); }

    std::unique_ptr<DiceControl> dice;
};

TEST_F(Vysvetli, HotDiceSayThatAllSixComeBackAndThePointsStay) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    hod({0, 0, 0, 4, 4, 4}); // 1 1 1 5 5 5
    vyber({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(riadok(), " ") << "nothing to explain before the throw";
    const std::string body = text("txtHod");
    klikni("tlHod");
    EXPECT_EQ(riadok(), s("HorucieKocky"));
    EXPECT_EQ(text("txtMaloStaci"), s("Oznacte")) << "the seed's prompt keeps its line";
    EXPECT_EQ(text("txtHod"), body);
    dice->waitForGlides();
    dice->throwFaces({0, 1, 1, 2, 2, 5});
    vyber({0});
    klikni("tlHod");
    EXPECT_EQ(riadok(), " ") << "a throw that is not hot dice takes it away";
}

TEST_F(Vysvetli, TheLastRoundNamesThePlayersStillToThrowAlsoAfterAResume) {
    auto hraci = osoby({"Ada", "Bob", "Cyril"});
    hraci[0].body = 9900;
    stavHry& st = pripravStav(hraci);
    otvorStol();
    EXPECT_EQ(riadok(), " ");
    hod({1, 1, 1, 0, 4, 3}); // 2 2 2 1 5: 350
    vyber({0, 1, 2, 3, 4});
    pass();
    ASSERT_TRUE(st.koniecHry);
    EXPECT_EQ(riadok(), s("PosledneKolo") + " Bob, Cyril");
    hod({0, 1, 1, 2, 2, 5});
    EXPECT_EQ(riadok(), s("PosledneKolo") + " Bob, Cyril") << "it stays through the turn";
    vyber({0});
    pass();
    EXPECT_EQ(riadok(), s("PosledneKolo") + " Cyril");

    // Left and opened again in the same state, the table says it at once.
    otvorStol();
    EXPECT_EQ(riadok(), s("PosledneKolo") + " Cyril");
}

TEST_F(Vysvetli, APassUnder350SaysThePointsAreLostAndStillPasses) {
    struct Pripad {
        Faces steny;
        // A vector, not an initializer_list: a list's array lives only as long as the braces that made it.
        std::vector<int> vybrane;
        bool prepadli;
        const char* preco;
    };
    const std::vector<Pripad> pripady = {
        {{0, 1, 1, 2, 2, 5}, {0}, true, "100 points are lost"},
        {{1, 1, 1, 0, 4, 3}, {0, 1, 2, 3, 4}, false, "350 points bank"},
        {{1, 1, 2, 2, 3, 5}, {}, false, "a zero throw said so already"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.preco);
        stavHry& st = pripravStav(osoby({"Ada", "Bob"}));
        st.povolenyBankrot = false;
        otvorStol();
        hod(p.steny);
        vyber(p.vybrane);
        pass();
        EXPECT_EQ(st.hraci.aktualHrac, 1) << "the pass went through";
        if (p.prepadli) {
            EXPECT_EQ(text("txtMaloStaci"), s("PodLimitom"));
            EXPECT_EQ(label("txtMaloStaci")->color, cervena);
        } else {
            EXPECT_NE(text("txtMaloStaci"), s("PodLimitom"));
        }
    }
}

TEST_F(Vysvetli, ASelectionWithADieThatScoresNothingSaysWhyThrowIsGrey) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    hod({0, 1, 1, 2, 2, 5}); // 1 2 2 3 3 6
    vyber({0});
    EXPECT_TRUE(povolene("tlHod"));
    EXPECT_EQ(riadok(), " ");
    vyber({1}); // a single two
    EXPECT_FALSE(povolene("tlHod"));
    EXPECT_EQ(riadok(), s("Neboduje"));
    EXPECT_EQ(text("txtMaloStaci"), s("Malo")) << "the seed's warning keeps its line";
    vyber({1});
    EXPECT_TRUE(povolene("tlHod"));
    EXPECT_EQ(riadok(), " ");
}

TEST_F(Vysvetli, TheHeaderShowsTheBankAfterABankruptcyAndAtTheEnd) {
    auto hraci = osoby({"Ada", "Bob"});
    hraci[0].body = 900;
    hraci[1].body = 9900;
    stavHry& st = pripravStav(hraci);
    st.povolenyBankrot = true;
    otvorStol();
    EXPECT_EQ(text("txtSumar"), "900");
    hod({1, 1, 2, 2, 3, 5});
    EXPECT_EQ(text("txtSumar"), "0") << "the bank is gone";
    pass();
    hod({1, 1, 1, 0, 4, 3}); // 350: Bob reaches the limit as the last of the round
    vyber({0, 1, 2, 3, 4});
    pass();
    ASSERT_TRUE(st.koniecHry);
    EXPECT_EQ(text("txtMenoHraca"), "Bob");
    EXPECT_EQ(text("txtSumar"), "10250");
}

TEST_F(Vysvetli, TheSavedLogShowsAtTheStartAndTheCurrentPlayersRowIsMarked) {
    stavHry& st = pripravStav(osoby({"Ada", "Bob", "Cyril"}));
    st.logAutomatu = "-->Cyril:\r\nThrown: 1 2 3 4 5 6\r\n";
    st.hraci.aktualHrac = 1;
    otvorStol();
    EXPECT_EQ(text("txtLog"), st.logAutomatu);

    auto riadokZvyraznenia = [&] {
        const engine::RectTransform* pas = objekt("ZvyraznenieHraca")->rectTransform();
        const engine::RectTransform* mena = objekt("txtMenaHracov")->rectTransform();
        return (mena->anchoredPosition().y - pas->anchoredPosition().y) / pas->size().y;
    };
    ASSERT_NE(objekt("ZvyraznenieHraca"), nullptr) << "shown for the current player";
    EXPECT_FLOAT_EQ(riadokZvyraznenia(), 1);
    klikni("UchoHracov");
    hod({0, 1, 1, 2, 2, 5});
    vyber({0});
    pass();
    EXPECT_FLOAT_EQ(riadokZvyraznenia(), 2) << "it follows the turn";
}

} // namespace

} // namespace explain_test
