// The table's captions: every object of the label table gets its key's text, in the language of the game
// state, including objects that the scene start hides right after.

#include "tests/table/stol.h"

#include <gtest/gtest.h>
#include <string>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace language_test {

namespace {

using stol_test::Stol;

class Popisy : public Stol {
protected:
    std::string popis(const std::string& objekt) {
        engine::GameObject* o = runner().app().scene()->findAny(objekt);
        auto* l = o ? o->getComponentInChildren<engine::Label>() : nullptr;
        return l ? l->text : "<missing " + objekt + ">";
    }
};

TEST_F(Popisy, EveryCaptionComesFromItsKeyInTheChosenLanguage) {
    pripravStav(stol_test::osoby({"Ana"}));
    otvor();
    const std::pair<const char*, const char*> anglicky[] = {
        {"txtHlMeno", "Name"},
        {"txtHlStatMeno", "Name"},
        {"txtHlBody", "Points"},
        {"txtPopisPoctu", "Round:"},
        {"txtPopisHranice", "Target:"},
        {"txtPopisHod", "Turn:"},
        {"tlStatistika", "Statistics"},
        {"Lista", "Results"},
        {"Info", "Game log"},
        {"tlZavri", "Close"},
        {"tlVyhodnZavri", "Close"},
        {"ListaStat", "Statistics"},
        {"txtHlHody", "Throws"},
        {"txtHlNulove", "Zero throws"},
        {"txtHlBankroty", "Bankruptcies"},
        {"txtHlMaxPlatny", "Best turn"},
        {"txtHlMaxNeplatny", "Biggest loss"},
        {"tlHod", "Throw"},
        {"tlDalsi", "Pass"},
        {"tlNovaHra", "New game"},
        {"txtPauza", "Paused"},
        {"tlPlnaVerzia", "No ads"},
        {"txtPopisCas", "Game time:"},
    };
    for (const auto& [objekt, text] : anglicky) {
        EXPECT_EQ(popis(objekt), text) << objekt;
    }
    EXPECT_EQ(ctrl->hlaskaNic(), "Nothing!");
    EXPECT_EQ(ctrl->hlaskaBANKROT(), "BANKRUPT!");
    // Captioned while active, then hidden by the scene start.
    EXPECT_FALSE(ctrl->tlNovaHra()->activeSelf());
    EXPECT_FALSE(ctrl->clona()->activeSelf());
}

TEST_F(Popisy, SlovakTableUsesTheSlovakTexts) {
    pripravStav(stol_test::osoby({"Ana"})).indexJazyka = 0;
    otvor();
    Lang sk("Slovensky");
    EXPECT_EQ(popis("tlHod"), sk.getString("tlHod"));
    EXPECT_EQ(popis("txtPauza"), sk.getString("Pauza"));
    EXPECT_EQ(ctrl->hlaskaNic(), sk.getString("Nic"));
    EXPECT_NE(popis("tlHod"), "Throw");
}

} // namespace

} // namespace language_test
