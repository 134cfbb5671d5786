// A table scene edited by hand that lacks something the table needs: the table shows and stays idle, with
// one error line for each missing object, and no tap, frame or quit does anything with the game. The
// fixtures are the real scene with one piece cut out, so they follow the scene as it changes.

#include "engine/core/log.h"
#include "tests/table/stol.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace missing_objects_test {

namespace {

using stol_test::osoby;

namespace fs = std::filesystem;

class ChybajuciObjekt : public stol_test::Stol {
protected:
    // The real "hlScena" with the named objects (or, for "object/Component", that component of the object)
    // removed, put in front of every other resource root.
    void orezanaScena(const std::vector<std::string>& bez) {
        auto text = engine::Resources::readText("scenes/hlScena", engine::ResourceKind::Scene);
        ASSERT_TRUE(text) << text.error();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(text->data(), text->size()));
        for (const std::string& co : bez) {
            const std::string objekt = co.substr(0, co.find('/'));
            pugi::xml_node n = doc.find_node([&](pugi::xml_node x) {
                return std::string_view(x.name()) == "object" && objekt == x.attribute("name").value();
            });
            ASSERT_TRUE(n) << objekt;
            if (co.find('/') != std::string::npos) {
                n = n.child(co.substr(co.find('/') + 1).c_str());
                ASSERT_TRUE(n) << co;
            }
            n.parent().remove_child(n);
        }
        fs::create_directories(priecinok / "res" / "scenes");
        ASSERT_TRUE(doc.save_file((priecinok / "res" / "scenes" / "hlScena.scene").c_str()));
        orezana.emplace(stol_test::korenePred((priecinok / "res").string()));
    }

    // The error lines that name `objekt` in quotes.
    static int riadkySMenom(const engine::LogCapture& log, const std::string& objekt) {
        int n = 0;
        for (const auto& l : log.lines()) {
            n += l.level == engine::LogLevel::Error && l.text.find("\"" + objekt + "\"") != std::string::npos;
        }
        return n;
    }

    // The roots with the cut scene in front, for the rest of the test.
    std::optional<engine::ResourceRootsScope> orezana;
};

struct Pripad {
    std::vector<std::string> bez;
    std::vector<std::string> mena; // the objects the error lines name
    const char* potreba;           // what the line says is needed
};
void PrintTo(const Pripad& p, std::ostream* os) {
    *os << p.bez.front();
}

class ChybajuciObjektVPripade : public ChybajuciObjekt, public ::testing::WithParamInterface<Pripad> {};

TEST_P(ChybajuciObjektVPripade, TheTableShowsStaysIdleAndNamesEachMissingObjectOnce) {
    const Pripad& p = GetParam();
    SCOPED_TRACE(p.bez.front());
    stavHry& s = pripravStav(osoby({"Jana", "Peter"}));
    s.logAutomatu = "x\r\n";
    orezanaScena(p.bez);
    engine::LogCapture log;
    otvor();

    EXPECT_EQ(log.errorCount(), static_cast<int>(p.mena.size()));
    bool potrebaUvedena = false;
    for (const std::string& m : p.mena) {
        EXPECT_EQ(riadkySMenom(log, m), 1) << m;
    }
    for (const auto& l : log.lines()) {
        potrebaUvedena = potrebaUvedena || l.text.find(p.potreba) != std::string::npos;
    }
    EXPECT_TRUE(potrebaUvedena) << p.potreba;
    EXPECT_FALSE(ctrl->enabled());
    EXPECT_EQ(ctrl->allK(), nullptr);

    // Nothing answers: the throw button, a die, the ears, the back key, and the frames go on.
    const engine::Vec3 kde = runner().find("kocka1")->transform().position();
    klikni("tlHod");
    klikni("kocka1");
    klikni("UchoLogu");
    runner().pressKey(engine::Key::Escape);
    runner().frames(30);
    EXPECT_EQ(runner().find("kocka1")->transform().position(), kde);
    EXPECT_FALSE(ctrl->panelLoguIsOpen());
    EXPECT_FALSE(ctrl->zobrazDialogUkoncenia());
    EXPECT_EQ(s.hraci.aktualHrac, 0);
    EXPECT_EQ(s.hraci.getHrac(0).pocHodov, 0);
    EXPECT_EQ(log.errorCount(), static_cast<int>(p.mena.size())) << "idle, and quietly so";

    // The quit leaves the game state and the save file alone: the table has not set the game up.
    runner().app().quit();
    runner().app().frame();
    EXPECT_EQ(s.logAutomatu, "x\r\n");
    EXPECT_FALSE(fs::exists(priecinok / "stavhry18.dat"));
}

INSTANTIATE_TEST_SUITE_P(Pripady, ChybajuciObjektVPripade,
                         ::testing::Values(Pripad{{"kocka3"}, {"kocka3"}, "Die"},
                                           Pripad{{"kocka3/RigidBody"}, {"kocka3"}, "RigidBody"},
                                           Pripad{{"txtHod"}, {"txtHod"}, "Label"},
                                           Pripad{{"txtMaloStaci", "kocka6", "tlDalsi"},
                                                  {"txtMaloStaci", "kocka6", "tlDalsi"},
                                                  "Button"}));

TEST_F(ChybajuciObjekt, ATableSceneWithoutItsControllerDoesNotLoad) {
    pripravStav(osoby({"Jana"}));
    orezanaScena({"ovladanie"});
    engine::LogCapture log;
    beh = std::make_unique<engine::Runner>();
    engine::Status st = runner().loadScene("hlScena");
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().find("scenes/hlScena.scene"), std::string::npos) << st.error();
    EXPECT_NE(st.error().find("\"ovladanie\""), std::string::npos) << st.error();
    EXPECT_NE(st.error().find("TextSkript"), std::string::npos) << st.error();
    EXPECT_EQ(runner().app().scene(), nullptr);
    runner().app().quit();
    runner().app().frame();
    EXPECT_FALSE(fs::exists(priecinok / "stavhry18.dat"));
}

TEST_F(ChybajuciObjekt, WithoutAGameStateTheTableLogsOneErrorAndStaysIdle) {
    nastavenia::varStavHry().reset();
    engine::LogCapture log;
    otvor();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_FALSE(ctrl->enabled());
    klikni("tlHod");
    runner().app().quit();
    runner().app().frame();
    EXPECT_EQ(nastavenia::varStavHry(), nullptr);
    EXPECT_FALSE(fs::exists(priecinok / "stavhry18.dat"));
}

} // namespace

} // namespace missing_objects_test
