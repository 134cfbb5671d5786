// The three menu scenes and the way through them to the table and back, headless on the real scene files,
// driven by injected taps, typing and keys: the first run, a game set up with persons and a computer
// player, left and continued, the settings' edge cases, the roster's limit, and the quit that saves in
// every scene.

#include "dice/die.h"
#include "engine/app/runner.h"
#include "engine/app/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/scripted_world.h"
#include "engine/platform/platform.h"
#include "engine/render/quality.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/def_hry.h"
#include "menus/nastavenia.h"
#include "menus/scena_hry.h"
#include "table/text_skript.h"
#include "tests/support/dice_control.h"
#include "tools/state_json/state_json.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tambrel_test::DiceControl;

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        priecinok =
            fs::temp_directory_path() / ("tambrel-menu-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(priecinok);
        fs::create_directories(priecinok);
        nastavenia::priecinokDat() = priecinok;
        engine::setAudioBackend(&zvuky);
    }
    void TearDown() override {
        beh.reset();
        engine::setAudioBackend(nullptr);
        std::error_code ec;
        fs::remove_all(priecinok, ec);
    }

    // A run of the application: the main menu opens and its first frame runs.
    void spusti() {
        beh = std::make_unique<engine::Runner>(1.0f / 50, engine::Vec2{1280, 720});
        engine::PhysicsSystem::install(beh->app(), std::make_unique<engine::ScriptedWorld>());
        ASSERT_TRUE(beh->loadScene("hlMenu"));
        beh->frames(1);
    }
    // The application starts again: nothing of the last run is in memory.
    void znovaSpusti() {
        beh.reset();
        nastavenia::varStavHry().reset();
        spusti();
    }
    // The application quits (the close button, the quit button, Ctrl+Q and the signals all come here).
    void ukonci() {
        beh->app().quit();
        beh->frames(1);
        ASSERT_TRUE(beh->app().finished());
    }

    engine::Runner& runner() { return *beh; }
    stavHry& stav() { return *nastavenia::varStavHry(); }
    std::string scena() { return runner().app().scene()->name(); }
    bool ulozene() { return fs::exists(priecinok / "stavhry18.dat"); }

    std::string text(const std::string& objekt) {
        auto t = runner().labelText(objekt);
        return t ? *t : "<missing " + objekt + ">";
    }
    void klikni(const std::string& objekt) { ASSERT_TRUE(runner().tap(objekt)) << objekt; }
    template <class T> T* ovladac(const std::string& objekt) {
        engine::GameObject* o = runner().find(objekt);
        return o ? o->getComponent<T>() : nullptr;
    }
    bool aktivny(const std::string& objekt) { return runner().find(objekt) != nullptr; }

    // Types a name into the set-up's field and adds it with the add button (or Enter).
    void pridaj(const std::string& meno, bool automat = false, bool enterom = false) {
        auto* prepinac = ovladac<engine::Toggle>("ToggleAutomat");
        ASSERT_NE(prepinac, nullptr);
        if (prepinac->isOn() != automat) {
            klikni("ToggleAutomat");
        }
        klikni("InpFmenoHraca");
        runner().type(meno);
        if (enterom) {
            runner().pressKey(engine::Key::Enter);
        } else {
            klikni("tlPridajHraca");
        }
    }
    // Moves a slider by a tap where the value lies.
    void posun(const std::string& slider, float hodnota) {
        auto* s = ovladac<engine::Slider>(slider);
        ASSERT_NE(s, nullptr) << slider;
        runner().tapAt(s->screenPointFor(hodnota));
        ASSERT_EQ(s->value(), hodnota) << slider;
    }
    void vyberJazyk(int index) {
        auto* d = ovladac<engine::Dropdown>("DropdownLang");
        ASSERT_NE(d, nullptr);
        klikni("DropdownLang");
        ASSERT_TRUE(d->isOpen());
        runner().tapAt(d->rowScreenRect(index).center());
        ASSERT_EQ(d->value(), index);
    }

    BehHry behHry; // every test is a run of its own
    fs::path priecinok;
    engine::RecordingAudioBackend zvuky;
    std::unique_ptr<engine::Runner> beh;
};

TEST_F(Menu, FirstRunHasTheDefaultsNoContinueTheVersionAndTheSignedOutLook) {
    spusti();
    EXPECT_EQ(scena(), "hlMenu");
    ASSERT_TRUE(nastavenia::varStavHry());
    EXPECT_EQ(stav().bodovaHranica, 10000);
    EXPECT_EQ(stav().indexJazyka, 1);
    EXPECT_EQ(stav().hraci.pocHracov, 0);
    EXPECT_FALSE(aktivny("tlPokracovat")) << "no players: nothing to continue";
    EXPECT_EQ(engine::qualityLevel(), 2) << "medium graphics";
    EXPECT_EQ(text("tlNovaHra"), "New game");
    EXPECT_EQ(text("tlKoniec"), "Quit");
    EXPECT_EQ(text("PanelBublina"), "Sign in to earn achievements and climb the leaderboards!");
    EXPECT_FALSE(aktivny("PanelAbout"));

    EXPECT_EQ(text("txtgpMenoHraca"), "Offline");
    EXPECT_EQ(text("txtLogin"), "Login");
    EXPECT_FALSE(ovladac<engine::Button>("tlTablo")->interactable);
    EXPECT_FALSE(ovladac<engine::Button>("tlUspechy")->interactable);
    EXPECT_EQ(ovladac<engine::Button>("tlUcho")->imageColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(aktivny("PanelBublina"));

    klikni("tlAbout");
    ASSERT_TRUE(aktivny("PanelAbout"));
    EXPECT_EQ(text("Nadpis"), "About");
    EXPECT_EQ(text("txtVerzia"), "v" + engine::platform::versionText());
    klikni("tlNovaHra"); // under the about panel: the panel takes the tap
    EXPECT_EQ(scena(), "hlMenu");
    klikni("tlZavriAbout");
    EXPECT_FALSE(aktivny("PanelAbout"));
    EXPECT_FALSE(ulozene()) << "nothing is saved before the application quits";
}

TEST_F(Menu, GraphicsSettingsMapToTheQualityLevels) {
    const struct {
        float grafika;
        int uroven;
    } pripady[] = {{0, 0}, {1, 2}, {2, 6}, {1.9f, 2}, {3, -1}, {-1, -1}};
    for (const auto& p : pripady) {
        EXPECT_EQ(ScenaHry::urovenKvality(p.grafika), p.uroven) << p.grafika;
    }
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    nastavenia::varStavHry()->Grafika = 2;
    spusti();
    EXPECT_EQ(engine::qualityLevel(), 6);
}

TEST_F(Menu, TheGameServicesPanelGlidesByItsWidthOnItsEar) {
    spusti();
    engine::GameObject* panel = runner().find("PanelGP");
    auto* menu = runner().find("ovladanie")->getComponent<ScenaHry>();
    const engine::Vec3 doma = panel->transform().position();
    const float sirka = panel->rectTransform()->rect().width * (720.0f / 1080.0f); // the canvas scale here
    EXPECT_NEAR(menu->endPolohaGPtabla.x, doma.x - sirka, 1.0f);

    EXPECT_EQ(text("tlUcho"), "‹");
    klikni("tlUcho");
    EXPECT_TRUE(menu->panelGPIsOpen);
    EXPECT_EQ(text("tlUcho"), "›");
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    EXPECT_NEAR(panel->transform().position().x, menu->endPolohaGPtabla.x, 0.01f);
    klikni("tlUcho");
    EXPECT_FALSE(menu->panelGPIsOpen);
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    EXPECT_NEAR(panel->transform().position().x, doma.x, 0.01f);
}

// A main menu whose scene lost objects names each of them and stays idle: no state is loaded and its
// buttons do nothing.
TEST_F(Menu, AMenuSceneMissingItsObjectsNamesThemAndStaysIdle) {
    beh = std::make_unique<engine::Runner>(1.0f / 50, engine::Vec2{1280, 720});
    auto scene = engine::parseScene(R"(<scene>
      <object name="ovladanie"><ScenaHry/></object>
      <object name="Canvas">
        <rect anchorMin="0 0" anchorMax="1 1" size="0 0"/><Canvas referenceResolution="1920 1080"/>
        <object name="tlKoniec">
          <rect size="300 100"/><Image/><Button onClick="ovladanie.appQuit"/>
          <object name="Text"><rect anchorMin="0 0" anchorMax="1 1" size="0 0"/><Label/></object>
        </object>
      </object>
    </scene>)",
                                    "hlMenu.scene", "hlMenu", runner().app().screenSize());
    ASSERT_TRUE(scene) << scene.error();
    engine::LogCapture log;
    runner().app().setScene(std::move(*scene));
    runner().frames(1);
    bool bublina = false, gp = false;
    for (const auto& l : log.lines()) {
        bublina = bublina || l.text.find("\"PanelBublina\"") != std::string::npos;
        gp = gp || l.text.find("\"PanelGP\"") != std::string::npos;
    }
    EXPECT_TRUE(bublina && gp) << log.lines().size() << " lines";
    EXPECT_FALSE(nastavenia::varStavHry()) << "an idle menu loads nothing";
    klikni("tlKoniec");
    EXPECT_FALSE(runner().app().quitRequested());
}

TEST_F(Menu, TheLinksOpenTheLanguagesPagesAmongTheResources) {
    // A stand-in for the desktop's opener, so that no browser starts.
    const fs::path bin = priecinok / "bin";
    fs::create_directories(bin);
    {
        std::ofstream f(bin / "xdg-open");
        f << "#!/bin/sh\nexit 0\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    spusti();
    klikni("tlAbout");
    engine::LogCapture log;
    klikni("tlPravidla");
    klikni("tlPolitika");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(log.errorCount(), 0);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].text.find("file://"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("/web/rules-en.html"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[1].text.find("/web/privacy-en.html"), std::string::npos) << log.lines()[1].text;
}

// A new game from the menu: two persons typed with their diacritics (one added with Enter), a computer
// player, two turns played, the table left through its window, and the game continued from the menu.
TEST_F(Menu, ANewGameIsSetUpPlayedLeftAndContinued) {
    spusti();
    klikni("tlNovaHra");
    ASSERT_EQ(scena(), "novaHra");
    EXPECT_EQ(text("txtZoznamHracov"), "");
    EXPECT_EQ(text("tlPridajMa"), "Offline");
    EXPECT_FALSE(ovladac<engine::Button>("tlPridajMa")->interactable);
    EXPECT_EQ(text("Placeholder"), "Player name…");

    pridaj("Ľubo", false, true);
    pridaj("Jürgen");
    pridaj("Čeněk", true);
    EXPECT_EQ(text("txtZoznamHracov"), "1. Ľubo (human)\r\n2. Jürgen (human)\r\n3. Čeněk (AUTOMAT)\r\n");
    EXPECT_EQ(ovladac<engine::InputField>("InpFmenoHraca")->text(), "") << "the field is cleared";
    EXPECT_EQ(stav().hraci.getHrac(2).typHraca, 1);
    EXPECT_FALSE(ulozene()) << "changing scenes does not save";

    klikni("tlHraj");
    ASSERT_EQ(scena(), "hlScena");
    DiceControl kocky(runner());
    auto tah = [&](const tambrel_test::Faces& steny) {
        klikni("tlHod");
        kocky.waitForGlides();
        kocky.throwFaces(steny);
        for (int i : {0, 1, 2}) {
            klikni(DiceControl::name(i));
        }
        klikni("tlDalsi");
        kocky.waitForGlides();
    };
    tah({0, 0, 0, 1, 2, 3}); // 1 1 1: 1000
    tah({4, 4, 4, 1, 2, 3}); // 5 5 5: 500
    ASSERT_EQ(stav().hraci.aktualHrac, 2);

    runner().pressKey(engine::Key::Escape);
    runner().frames(1);
    klikni("Yes");
    runner().frames(1);
    ASSERT_EQ(scena(), "hlMenu");
    ASSERT_TRUE(aktivny("tlPokracovat"));
    klikni("tlPokracovat");
    ASSERT_EQ(scena(), "hlScena");
    EXPECT_EQ(stav().hraci.getHrac(0).body, 1000);
    EXPECT_EQ(stav().hraci.getHrac(1).body, 500);
    EXPECT_EQ(stav().hraci.aktualHrac, 2) << "the computer player's turn starts again";
    EXPECT_EQ(text("txtMenoHraca"), "Čeněk");
}

TEST_F(Menu, TheRosterHoldsTenAndRefusesAnEleventhAndEmptyNames) {
    spusti();
    klikni("tlNovaHra");
    klikni("tlHraj"); // nobody at the table: the warning flashes and the screen stays
    EXPECT_EQ(scena(), "novaHra");
    engine::Graphic* upozornenie = runner().find("txtUpozornenie")->getComponent<engine::Label>();
    ASSERT_TRUE(runner().waitSeconds(0.5f));
    EXPECT_GE(upozornenie->drawnAlpha(), 1.0f);
    ASSERT_TRUE(runner().waitSeconds(5.0f));
    EXPECT_EQ(upozornenie->drawnAlpha(), 0.0f);

    klikni("tlPridajHraca"); // an empty field adds nothing
    EXPECT_EQ(stav().hraci.pocHracov, 0);
    for (int i = 1; i <= 10; ++i) {
        pridaj("Hráč " + std::to_string(i), i % 2 == 0);
    }
    ASSERT_EQ(stav().hraci.pocHracov, 10);
    const std::string zoznam = text("txtZoznamHracov");
    EXPECT_NE(zoznam.find("10. Hráč 10 (AUTOMAT)\r\n"), std::string::npos);
    pridaj("Jedenásty");
    EXPECT_EQ(stav().hraci.pocHracov, 10);
    EXPECT_EQ(text("txtZoznamHracov"), zoznam);
    EXPECT_EQ(ovladac<engine::InputField>("InpFmenoHraca")->text(), "Jedenásty")
        << "the field keeps the name";

    // The back key keeps the roster; the set-up opened again lists it from the state.
    runner().pressKey(engine::Key::Escape);
    ASSERT_EQ(scena(), "hlMenu");
    EXPECT_TRUE(aktivny("tlPokracovat"));
    klikni("tlNovaHra");
    EXPECT_EQ(text("txtZoznamHracov"), zoznam);
    klikni("tlVymaz");
    EXPECT_EQ(text("txtZoznamHracov"), "");
    EXPECT_EQ(stav().hraci.pocHracov, 0);

    // A name longer than the field's limit of 20 is cut at a character, not a byte.
    klikni("InpFmenoHraca");
    runner().type("Ľudovít Štúr z Uhrovca");
    EXPECT_EQ(ovladac<engine::InputField>("InpFmenoHraca")->text(), "Ľudovít Štúr z Uhrov");
}

// Broken UTF-8 typed or pasted into the name field never reaches a name: the broken sequences are dropped,
// the limit counts what is left, the state prints as JSON and the save reads back the same names.
TEST_F(Menu, BrokenUtf8NeverReachesAName) {
    spusti();
    klikni("tlNovaHra");
    klikni("InpFmenoHraca");
    runner().type("\xf8\x88\x80\x80\x80"
                  "abcdefghijklmnopq\xc3");
    runner().pressKey(engine::Key::Enter);
    klikni("InpFmenoHraca");
    runner().type("Ab\xff\xfe\xc0\x80\xed\xa0\x80Z"); // what a paste of these bytes brings
    klikni("tlPridajHraca");
    ASSERT_EQ(stav().hraci.pocHracov, 2);
    EXPECT_EQ(stav().hraci.getMeno(0), "abcdefghijklmnopq");
    EXPECT_EQ(stav().hraci.getMeno(1), "AbZ");
    EXPECT_NE(tool::stateToJson(stav()).find("\"meno\": \"AbZ\""), std::string::npos);
    ukonci();
    znovaSpusti();
    ASSERT_EQ(stav().hraci.pocHracov, 2);
    EXPECT_EQ(stav().hraci.getMeno(0), "abcdefghijklmnopq");
    EXPECT_EQ(stav().hraci.getMeno(1), "AbZ");

    // A name that came in by another road prints with U+FFFD instead of ending the run.
    stav().hraci.getHrac(1).meno = "A\xffZ";
    EXPECT_NE(tool::stateToJson(stav()).find("\"meno\": \"A\xEF\xBF\xBDZ\""), std::string::npos);
}

TEST_F(Menu, SettingsShowTheStateAndConfirmStoresEverything) {
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    stav().hraci.pridajHraca("Ana", 0);
    spusti();
    klikni("tlNastav");
    ASSERT_EQ(scena(), "nastavenia");
    EXPECT_EQ(text("TextLista"), "Settings");
    EXPECT_EQ(text("txtBodovaHranica"), "10000");
    EXPECT_EQ(text("txtRychlostAutomatu"), "Normal");
    EXPECT_EQ(text("txtKvalitaGrafiky"), "Medium");
    EXPECT_EQ(text("DropdownLang"), "English");

    // The same limit keeps the game resumable.
    klikni("tlPotvrd");
    ASSERT_EQ(scena(), "hlMenu");
    EXPECT_FALSE(stav().koniecHry);
    EXPECT_TRUE(aktivny("tlPokracovat"));

    klikni("tlNastav");
    posun("SliderBodovaHranica", ovladac<engine::Slider>("SliderBodovaHranica")->maxValue());
    EXPECT_EQ(text("txtBodovaHranica"), "No limit");
    posun("SliderRychlost", 0);
    EXPECT_EQ(text("txtRychlostAutomatu"), "Fast");
    posun("SliderKvalita", 2);
    EXPECT_EQ(text("txtKvalitaGrafiky"), "High");
    klikni("ToggleZvuky");
    klikni("ToggleBankroty");
    klikni("TogglePomTxt");
    vyberJazyk(3);
    klikni("tlPotvrd");
    ASSERT_EQ(scena(), "hlMenu");
    EXPECT_EQ(stav().bodovaHranica, 100000);
    EXPECT_TRUE(stav().koniecHry) << "another limit ends the game in progress";
    EXPECT_FALSE(aktivny("tlPokracovat"));
    EXPECT_EQ(stav().rychlostAutomatuSec, 0.0f);
    EXPECT_EQ(stav().Grafika, 2.0f);
    EXPECT_FALSE(stav().prehravatZvuky);
    EXPECT_FALSE(stav().povolenyBankrot);
    EXPECT_FALSE(stav().pomTexty);
    EXPECT_EQ(stav().indexJazyka, 3);
    EXPECT_EQ(text("tlNovaHra"), "Neues Spiel");
    EXPECT_EQ(engine::qualityLevel(), 6);

    // Stored values come back into the controls: no limit at the top, the slow speed at 6 seconds.
    stav().bodovaHranica = 250000;
    klikni("tlNastav");
    auto* body = ovladac<engine::Slider>("SliderBodovaHranica");
    EXPECT_EQ(body->value(), body->maxValue());
    EXPECT_EQ(text("txtBodovaHranica"), "Ohne Limit");
    posun("SliderRychlost", 2);
    EXPECT_EQ(text("txtRychlostAutomatu"), "Langsam");
    posun("SliderBodovaHranica", 5);
    EXPECT_EQ(text("txtBodovaHranica"), "5000");
    klikni("tlPotvrd");
    EXPECT_EQ(stav().rychlostAutomatuSec, 6.0f);
    EXPECT_EQ(stav().bodovaHranica, 5000);
}

// Every limit the game knows has its place on the points slider: a stored limit is shown as it is and a
// confirm keeps it (and the game in progress); the step under the top is 29000 and the top no limit.
TEST_F(Menu, ThePointsSliderHoldsEveryLimitUpTo29000AndAStoredOneSurvivesAConfirm) {
    for (const int ulozena : {1000, 20000, 21000, 25000, 29000, 100000}) {
        SCOPED_TRACE(ulozena);
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        stav().hraci.pridajHraca("Ana", 0);
        stav().bodovaHranica = ulozena;
        spusti();
        klikni("tlNastav");
        EXPECT_EQ(text("txtBodovaHranica"), ulozena < 100000 ? std::to_string(ulozena) : "No limit");
        klikni("tlPotvrd");
        EXPECT_EQ(stav().bodovaHranica, ulozena);
        EXPECT_FALSE(stav().koniecHry) << "the same limit keeps the game resumable";
        beh.reset();
    }
    spusti();
    klikni("tlNastav");
    auto* body = ovladac<engine::Slider>("SliderBodovaHranica");
    ASSERT_NE(body, nullptr);
    posun("SliderBodovaHranica", body->maxValue() - 1);
    EXPECT_EQ(text("txtBodovaHranica"), "29000");
    posun("SliderBodovaHranica", body->maxValue());
    EXPECT_EQ(text("txtBodovaHranica"), "No limit");
    posun("SliderBodovaHranica", body->minValue());
    EXPECT_EQ(text("txtBodovaHranica"), "1000");
    posun("SliderBodovaHranica", body->maxValue() - 1);
    klikni("tlPotvrd");
    EXPECT_EQ(stav().bodovaHranica, 29000);
}

TEST_F(Menu, TheBackKeyDropsEveryChangeOfTheSettingsIncludingTheLanguage) {
    spusti();
    klikni("tlNastav");
    posun("SliderBodovaHranica", 3);
    vyberJazyk(0);
    // This screen relabels at once, the value labels with it; the points label keeps its text.
    EXPECT_EQ(text("TextLista"), "Nastavenia");
    EXPECT_EQ(text("TextJazyk"), "Jazyk");
    EXPECT_EQ(text("txtRychlostAutomatu"), "Normálna");
    EXPECT_EQ(text("txtKvalitaGrafiky"), "Stredná");
    EXPECT_EQ(text("txtBodovaHranica"), "3000");
    klikni("ToggleZvuky");

    runner().pressKey(engine::Key::Escape);
    ASSERT_EQ(scena(), "hlMenu");
    EXPECT_EQ(stav().indexJazyka, 1);
    EXPECT_EQ(stav().bodovaHranica, 10000);
    EXPECT_TRUE(stav().prehravatZvuky);
    EXPECT_EQ(text("tlNovaHra"), "New game");
}

// Quitting saves in each of the four scenes, once; the next run continues from the file.
TEST_F(Menu, QuittingInAnySceneSavesOnceAndTheNextRunContinues) {
    for (const std::string ciel : {"hlMenu", "novaHra", "nastavenia", "hlScena"}) {
        SCOPED_TRACE(ciel);
        fs::remove(priecinok / "stavhry18.dat");
        nastavenia::varStavHry().reset();
        spusti();
        klikni("tlNovaHra");
        stav().hraci.zrusAllHracov();
        pridaj("Ľubo");
        klikni("tlHraj");
        ASSERT_EQ(scena(), "hlScena");
        runner().pressKey(engine::Key::Escape);
        runner().frames(1);
        klikni("Yes");
        runner().frames(1);
        ASSERT_EQ(scena(), "hlMenu");
        if (ciel == "novaHra") {
            klikni("tlNovaHra");
        } else if (ciel == "nastavenia") {
            klikni("tlNastav");
        } else if (ciel == "hlScena") {
            klikni("tlPokracovat");
        }
        ASSERT_EQ(scena(), ciel);
        EXPECT_FALSE(ulozene()) << "changing scenes does not save";
        stav().cisloKola = 7;
        ukonci();
        ASSERT_TRUE(ulozene());

        // The run is over: nothing more is written, whatever asks for a quit again.
        fs::remove(priecinok / "stavhry18.dat");
        runner().app().quit();
        runner().frames(1);
        EXPECT_FALSE(ulozene());
        nastavenia::ulozStavHry(); // the file back as the quit wrote it

        // Leaving the table wrote one stop line and a quit at the table another; a new game cleared the log.
        const std::size_t stopov = ciel == "hlScena" ? 2 : ciel == "novaHra" ? 0 : 1;
        std::size_t n = 0;
        for (std::size_t at = stav().logAutomatu.find("STOP"); at != std::string::npos;
             at = stav().logAutomatu.find("STOP", at + 1)) {
            ++n;
        }
        EXPECT_EQ(n, stopov);

        znovaSpusti();
        EXPECT_EQ(stav().cisloKola, 7);
        ASSERT_EQ(stav().hraci.pocHracov, 1);
        EXPECT_EQ(stav().hraci.getMeno(0), "Ľubo");
        EXPECT_TRUE(aktivny("tlPokracovat"));
        klikni("tlPokracovat");
        EXPECT_EQ(scena(), "hlScena");
        EXPECT_EQ(text("txtMenoHraca"), "Ľubo");
        beh.reset();
    }
}

TEST_F(Menu, TheQuitButtonQuitsAndSaves) {
    spusti();
    klikni("tlKoniec");
    EXPECT_TRUE(runner().app().finished());
    EXPECT_TRUE(ulozene());
}

// A game left while its last round is under way goes on from the menu, also after a restart, with the total
// the remaining players must beat; a finished game, or one ended by another limit that nobody reached, does
// not.
TEST_F(Menu, AGameLeftInItsLastRoundCanBeContinued) {
    struct Pripad {
        int aktualny;
        int body0;
        bool pokracovat;
        const char* preco;
    };
    const Pripad pripady[] = {
        {1, 1200, true, "Ada reached the limit; Bob and Cyril still throw"},
        {2, 1200, true, "Cyril still throws"},
        {0, 1200, false, "the dice came back to Ada: the game is over"},
        {1, 600, false, "the limit was changed in the settings and nobody has reached it"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.preco);
        beh.reset();
        fs::remove(priecinok / "stavhry18.dat");
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        stav().bodovaHranica = 1000;
        stav().hraci.pridajHraca("Ada", 0);
        stav().hraci.pridajHraca("Bob", 0);
        stav().hraci.pridajHraca("Cyril", 0);
        stav().hraci.getHrac(0).body = p.body0;
        stav().hraci.getHrac(1).body = 300;
        stav().hraci.aktualHrac = p.aktualny;
        stav().koniecHry = true;
        spusti();
        EXPECT_EQ(aktivny("tlPokracovat"), p.pokracovat);
        ukonci();
        znovaSpusti();
        ASSERT_TRUE(stav().koniecHry) << "the save keeps the flag";
        ASSERT_EQ(aktivny("tlPokracovat"), p.pokracovat);
        if (!p.pokracovat) {
            continue;
        }
        klikni("tlPokracovat");
        ASSERT_EQ(scena(), "hlScena");
        auto* stol = ovladac<TextSkript>("ovladanie");
        ASSERT_NE(stol, nullptr);
        EXPECT_EQ(stol->bodyAktualnehoVitaza(), 1200) << "rebuilt from the totals";
        EXPECT_EQ(text("txtMenoHraca"), stav().hraci.getMeno(p.aktualny));
    }
}

// After Add or Enter the name field keeps the keyboard for the next name.
TEST_F(Menu, TheNameFieldKeepsTheFocusAfterAddAndEnter) {
    spusti();
    klikni("tlNovaHra");
    ASSERT_EQ(scena(), "novaHra");
    stav().hraci.zrusAllHracov();
    pridaj("Ada", false, true);
    runner().frames(1);
    auto* pole = ovladac<engine::InputField>("InpFmenoHraca");
    ASSERT_NE(pole, nullptr);
    EXPECT_TRUE(pole->focused()) << "after Enter";
    runner().type("Bob");
    runner().pressKey(engine::Key::Enter);
    runner().frames(1);
    EXPECT_TRUE(pole->focused());
    runner().type("Cyril");
    klikni("tlPridajHraca");
    runner().frames(1);
    EXPECT_TRUE(pole->focused()) << "after Add";
    runner().type("Dana");
    runner().pressKey(engine::Key::Enter);
    ASSERT_EQ(stav().hraci.pocHracov, 4);
    EXPECT_EQ(stav().hraci.getMeno(1), "Bob");
    EXPECT_EQ(stav().hraci.getMeno(3), "Dana");
    EXPECT_EQ(pole->text(), "");
}

// The back key closes the about panel; the menu itself has nothing to go back to.
TEST_F(Menu, TheBackKeyClosesTheAboutPanel) {
    spusti();
    klikni("tlAbout");
    ASSERT_TRUE(aktivny("PanelAbout"));
    runner().pressKey(engine::Key::Escape);
    EXPECT_FALSE(aktivny("PanelAbout"));
    runner().pressKey(engine::Key::Escape);
    EXPECT_EQ(scena(), "hlMenu");
}

} // namespace
