// Every screen of the game at the sizes a phone, a tablet, a browser or a desktop window can have, in all
// four languages, drawn offscreen: the main menu with its side panel, the about window, the achievements and
// leaderboards screens, the set-up, the settings, and the table with each of its panels, the dice check,
// the results, the pause curtain, the leave window, the banner and the interstitial. A screenshot of each is
// kept in the build tree (every-screen/SIZE/LANGUAGE-SCREEN.png) for a person to look at, and each is
// checked against what makes a screen usable at any size:
// - no text runs past the screen's sides, and none is smaller than 12 pixels at 720 pixels of the screen's
//   shorter side (scaled with it);
// - the side panel of the menu rests with its ear on the screen and opens at the right edge;
// - the banner covers no control of the table, the dice are big enough to tap, and ten players fit the
//   players panel and the statistics whole;
// - the sliders' knobs stay off the labels beside them;
// - the screens of the game services and the house ads keep their texts inside their windows.
// One window serves every size (resized between them) and each scene is loaded once per language and size.

#include "engine/ads/local_ads.h"
#include "engine/app/runner.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/input/picker.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window_driver.h"
#include "engine/services/local_game_services.h"
#include "engine/ui/widgets.h"
#include "menus/def_hry.h"
#include "menus/nastavenia.h"
#include "menus/scena_hry.h"
#include "table/text_skript.h"
#include "tests/support/text_skript_pristup.h"
#include "tests/table_render/offscreen_table.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace engine {
// The sizes in the tests' names and messages as "405 x 720".
inline void PrintTo(Vec2 v, std::ostream* os) {
    *os << v.x << " x " << v.y;
}
} // namespace engine

namespace {

std::string popis(engine::Rect r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) +
           ")";
}

bool prekryvaju(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
}

bool naObrazovke(engine::Rect r, engine::Vec2 obr) {
    return r.x + r.width > 0.5f && r.x < obr.x - 0.5f && r.y + r.height > 0.5f && r.y < obr.y - 0.5f;
}

class KazdaObrazovka : public table_render::OffscreenTable,
                       public ::testing::WithParamInterface<engine::Vec2> {
protected:
    void SetUp() override {
        OffscreenTable::SetUp();
        sluzby = static_cast<engine::services::LocalGameServices*>(
            engine::services::install(std::make_unique<engine::services::LocalGameServices>(
                katalog(), priecinok / "game_services.json", "Maximilián Hugo Ďurovič")));
        reklamy = static_cast<engine::ads::LocalAds*>(
            engine::ads::install(std::make_unique<engine::ads::LocalAds>("https://example.org/store")));
    }
    void TearDown() override {
        engine::ads::install(nullptr);
        engine::services::install(nullptr);
        OffscreenTable::TearDown();
    }
    static engine::services::Catalogue katalog() {
        engine::services::Catalogue k;
        for (int i = 1; i <= 24; ++i) {
            k.achievements.push_back({"a" + std::to_string(i),
                                      "Achievement number " + std::to_string(i) + ": a long title",
                                      i % 3 == 0 ? 10 : 0});
        }
        k.leaderboards = {{"l.score", "Total score"}, {"l.wins", "Victories"}};
        return k;
    }

    // The state of a long game of ten players with long names and big figures.
    static void hra(int jazyk) {
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        stavHry& s = *nastavenia::varStavHry();
        s.indexJazyka = jazyk;
        s.prehravatZvuky = false;
        const char* mena[] = {"Maximiliánová Alžbeta",
                              "Bo",
                              "Ľudmila Šťastná",
                              "Cyd",
                              "Wolfgang",
                              "Žofia",
                              "Ondřej",
                              "Anna-Lena",
                              "Mária",
                              "Hugo"};
        for (int i = 0; i < 10; ++i) {
            s.hraci.pridajHraca(mena[i], i % 3 == 2 ? TextSkript::POCITAC : TextSkript::CLOVEK);
            Hrac& h = s.hraci.getHrac(i);
            h.body = 10000 + 1111 * i;
            h.pocHodov = 1234;
            h.pocNulovychHodov = 234;
            h.pocBankrotov = 12;
            h.maxPlatnyHod = 12350;
            h.maxNeplatnyHod = 99999;
        }
        s.logAutomatu = "-->Cyd:\r\nThrown: 1 2 3 4 5 6\r\nKept: 1 . . . 5 .\r\n";
    }

    engine::services::LocalGameServices* sluzby = nullptr;
    engine::ads::LocalAds* reklamy = nullptr;
};

struct Kontrola {
    engine::Runner& r;
    engine::WindowDriver& d;
    engine::Vec2 obr;
    fs::path priecinok;
    std::string jazyk;
    float najmensie = 1e9f; // the smallest text drawn at this size, in pixels
    std::string najmensieKde{};

    float minimum() const { return 12.0f * std::min(obr.x, obr.y) / 720.0f; }

    // Screenshot and the text rules for the screen as it stands.
    void obrazovka(const std::string& meno) {
        SCOPED_TRACE(jazyk + " " + meno);
        d.setDrawing(true);
        r.frames(1);
        std::string chyba;
        EXPECT_TRUE(d.screenshot((priecinok / (jazyk + "-" + meno + ".png")).string(), chyba)) << chyba;
        d.setDrawing(false);
        std::string chyby;
        auto text = [&](const std::string& t, engine::Rect box, float velkost) {
            if (t.find_first_not_of(" \r\n") == std::string::npos || !naObrazovke(box, obr)) {
                return;
            }
            if (box.x < -1 || box.x + box.width > obr.x + 1) {
                chyby += "  \"" + t + "\" runs past a side " + popis(box) + "\n";
            }
            if (velkost < minimum() - 0.01f) {
                chyby += "  \"" + t + "\" is drawn at " + std::to_string(velkost) + " px\n";
            }
            if (velkost < najmensie) {
                najmensie = velkost;
                najmensieKde = jazyk + " " + meno + " \"" + t.substr(0, 30) + "\"";
            }
        };
        for (const engine::DrawnLabel& l : engine::drawnLabels()) {
            text(l.shown, l.textRect, l.fontSize);
        }
        for (const engine::gui::DrawnItem& i : engine::gui::lastPass()) {
            if (i.kind != engine::gui::DrawnItem::Kind::Window) {
                text(i.text, i.textRect, i.drawnFontSize);
            }
        }
        EXPECT_TRUE(chyby.empty()) << "texts of " << meno << " (at least " << minimum() << " px):\n" << chyby;
    }

    engine::Rect obdlznik(const char* meno) {
        engine::GameObject* o = r.app().scene()->findAny(meno);
        return o && o->rectTransform() ? o->rectTransform()->screenRect() : engine::Rect{};
    }
};

// One size a test, so that the sizes run side by side. The window opens at 1280 x 720 and is resized to the
// size, as a player's window is: the screens must follow it.
TEST_P(KazdaObrazovka, EveryScreenInEveryLanguageFitsAndCanBeUsed) {
    const std::vector<engine::Vec2> velkosti = {GetParam()};
    const char* jazyky[] = {"sk", "en", "cs", "de"};
    engine::WindowDriverOptions o = table_render::offscreenOptions({1280, 720});
    o.offscreenRoom = {std::max(1280.0f, GetParam().x), std::max(720.0f, GetParam().y)};
    o.qualityLevel = 0;
    auto driver = engine::WindowDriver::create(o);
    ASSERT_TRUE(driver);
    engine::WindowDriver* d = driver.get();
    engine::Runner runner(std::move(driver));

    // Only the frames of the screenshots are drawn: software rendering of the frames between them would cost
    // minutes at the large sizes, and the texts' places come from the UI pass, which runs in every frame.
    d->setDrawing(false);
    // Glides and zooms run to their ends at a faster game time with the 3D scene not drawn.
    const auto cakaj = [&](int snimky) {
        engine::Camera* kamera = engine::Camera::main(*runner.app().scene());
        if (kamera) {
            kamera->setEnabled(false);
        }
        const float mierka = engine::time().timeScale;
        if (mierka > 0) {
            engine::time().timeScale = 8;
        }
        runner.frames(snimky);
        engine::time().timeScale = mierka;
        if (kamera) {
            kamera->setEnabled(true);
        }
    };

    // The screenshots are for looking at: one filter and a light compression write them several times
    // faster than the best compression would.
    stbi_write_png_compression_level = 1;
    stbi_write_force_png_filter = 1;

    bool prihlaseny = false;
    sluzby->authenticate([&](bool ok) { prihlaseny = ok; });
    runner.frames(2);
    ASSERT_TRUE(prihlaseny);

    for (const engine::Vec2 obr : velkosti) {
        const std::string velkost =
            std::to_string(static_cast<int>(obr.x)) + "x" + std::to_string(static_cast<int>(obr.y));
        SCOPED_TRACE(velkost);
        d->resize(obr);
        const fs::path snimky = fs::path(TAMBREL_LAYOUT_SCREENSHOTS).parent_path() / "every-screen" / velkost;
        fs::create_directories(snimky);
        Kontrola k{runner, *d, obr, snimky, ""};
        float najmensiaKocka = 1e9f;
        for (int jazyk = 0; jazyk < 4; ++jazyk) {
            k.jazyk = jazyky[jazyk];
            hra(jazyk);
            engine::time().timeScale = 1;

            // The main menu, its side panel closed and open, and the windows over it.
            ASSERT_TRUE(runner.loadScene("hlMenu"));
            runner.frames(2);
            k.obrazovka("menu");
            auto* menu = runner.find("ovladanie")->getComponent<ScenaHry>();
            ASSERT_NE(menu, nullptr);
            const engine::Rect ucho = k.obdlznik("tlUcho");
            EXPECT_TRUE(naObrazovke(ucho, obr) && ucho.x + ucho.width <= obr.x + 1)
                << "the side panel's ear " << popis(ucho);
            menu->uchoPaneluGP();
            cakaj(4);
            const engine::Rect gp = k.obdlznik("PanelGP");
            EXPECT_NEAR(gp.x + gp.width, obr.x, 1.5f)
                << "the open side panel stands at the right edge " << popis(gp);
            k.obrazovka("menu-panel");
            menu->uchoPaneluGP();
            cakaj(4);
            menu->zobrazAbout();
            k.obrazovka("about");
            menu->zavriAbout();
            sluzby->showAchievementsUI();
            runner.frames(1);
            k.obrazovka("achievements");
            sluzby->closeScreen();
            sluzby->showLeaderboardUI();
            runner.frames(1);
            k.obrazovka("leaderboards");
            sluzby->closeScreen();

            ASSERT_TRUE(runner.loadScene("novaHra"));
            runner.frames(2);
            EXPECT_NE(runner.find("ovladanie")->getComponent<defHry>(), nullptr);
            k.obrazovka("setup");

            // The settings; their sliders' knobs at either end stay inside the sliders' rectangles, which no
            // label overlaps.
            ASSERT_TRUE(runner.loadScene("nastavenia"));
            runner.frames(2);
            k.obrazovka("settings");
            EXPECT_EQ(nastavenia::hranicaZoSlidera(
                          *runner.find("SliderBodovaHranica")->getComponent<engine::Slider>()),
                      10000);
            for (const char* meno : {"SliderBodovaHranica", "SliderRychlost", "SliderKvalita"}) {
                auto* s = runner.find(meno)->getComponent<engine::Slider>();
                ASSERT_NE(s, nullptr) << meno;
                const engine::Rect sr = k.obdlznik(meno);
                for (float v : {s->minValue(), s->maxValue()}) {
                    const engine::Vec2 p = s->screenPointFor(v);
                    const float rad = engine::Slider::knobRadius(sr);
                    EXPECT_GE(p.x - rad, sr.x - 0.5f) << meno;
                    EXPECT_LE(p.x + rad, sr.x + sr.width + 0.5f) << meno;
                }
                for (const engine::DrawnLabel& l : engine::drawnLabels()) {
                    EXPECT_FALSE(prekryvaju(l.textRect, sr)) << meno << " and \"" << l.shown << "\"";
                }
            }

            // The table with the banner up.
            ASSERT_TRUE(runner.loadScene("hlScena"));
            runner.frames(3);
            auto* stol = runner.find("ovladanie")->getComponent<TextSkript>();
            ASSERT_NE(stol, nullptr);
            ASSERT_TRUE(reklamy->bannerOnScreen());
            k.obrazovka("table");
            {
                const engine::ads::AdSize b = reklamy->adaptiveBannerSize();
                const engine::Rect banner{0, 0, b.width, b.height};
                for (const char* meno :
                     {"tlHod", "tlDalsi", "tlPauza", "PanelInfo", "UchoHracov", "UchoLogu"}) {
                    EXPECT_FALSE(prekryvaju(banner, k.obdlznik(meno)))
                        << "the banner covers " << meno << " " << popis(k.obdlznik(meno));
                }
                // A die takes a tap on the square of its tap area or on its drawn box, whichever is
                // larger: at least 48 pixels at 720.
                for (int i = 1; i <= 6; ++i) {
                    const std::string meno = "kocka" + std::to_string(i);
                    const std::string opis = *runner.describeObject(meno);
                    const float w = std::stof(opis.substr(opis.find(" w=") + 3));
                    const auto* plocha = runner.find(meno)->getComponent<engine::TapArea>();
                    ASSERT_NE(plocha, nullptr) << meno;
                    const float dotyk = std::max(w, plocha->size * engine::pixelsPerDp(obr));
                    EXPECT_GE(dotyk, 48.0f * std::min(obr.x, obr.y) / 720.0f) << opis;
                    najmensiaKocka = std::min(najmensiaKocka, w);
                    // The dice of a new table lie in the open, under no control.
                    const float x = std::stof(opis.substr(opis.find(" x=") + 3));
                    const float y = std::stof(opis.substr(opis.find(" y=") + 3));
                    for (const char* ovladac :
                         {"tlHod", "tlDalsi", "tlPauza", "PanelInfo", "UchoHracov", "UchoLogu"}) {
                        const engine::Rect r = k.obdlznik(ovladac);
                        EXPECT_FALSE(x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height)
                            << opis << " lies under " << ovladac << " " << popis(r);
                    }
                }
            }
            {
                // Where the dice wait before a throw and where set-aside dice lie: under no control either.
                engine::Camera* kamera = engine::Camera::main(*runner.app().scene());
                ASSERT_NE(kamera, nullptr);
                ASSERT_TRUE(stol->allK());
                for (const auto* rad : {&stol->allK()->startPoloha, &stol->allK()->odkladaciaPoloha}) {
                    for (const engine::Vec3& p : *rad) {
                        const engine::Vec3 s = kamera->worldToScreenPoint(p, obr);
                        for (const char* ovladac :
                             {"tlHod", "tlDalsi", "tlPauza", "PanelInfo", "UchoHracov", "UchoLogu"}) {
                            const engine::Rect r = k.obdlznik(ovladac);
                            EXPECT_FALSE(s.x >= r.x && s.x <= r.x + r.width && s.y >= r.y &&
                                         s.y <= r.y + r.height)
                                << (rad == &stol->allK()->startPoloha ? "a waiting" : "a set-aside")
                                << " die's place (" << s.x << ", " << s.y << ") lies under " << ovladac;
                        }
                    }
                }
            }
            const auto cely = [&](const char* objekt) {
                runner.frames(1);
                for (const engine::DrawnLabel& l : engine::drawnLabels()) {
                    if (l.label->gameObject()->name() == objekt) {
                        EXPECT_EQ(l.shown.find("\xE2\x80\xA6", l.shown.rfind('\n', l.shown.size() - 2) + 1),
                                  std::string::npos)
                            << "the 10th row of " << objekt << " is cut: " << l.shown;
                        const auto riadkov = std::count(l.shown.begin(), l.shown.end(), '\n');
                        EXPECT_GE(riadkov, 9) << objekt << " shows every row: " << l.shown;
                    }
                }
            };
            stol->uchoPaneluHracov();
            cakaj(4);
            k.obrazovka("players");
            cely("txtMenaHracov");
            cely("txtBodyHracov");
            stol->uchoPaneluHracov();
            stol->uchoLogu();
            cakaj(4);
            k.obrazovka("log");
            stol->uchoLogu();
            stol->openStat();
            cakaj(4);
            k.obrazovka("statistics");
            cely("txtStMena");
            cely("txtStMena2"); // the second block's names, on a portrait screen
            cely("txtStMaxNeplatny");
            if (runner.find("tlKontrola")) {
                EXPECT_TRUE(runner.tap("tlKontrola"));
                runner.frames(2);
                // On a portrait screen its two halves lie one above the other.
                k.obrazovka("dice-check");
                EXPECT_TRUE(runner.tap("tlKontrola"));
            }
            stol->closeStat();
            cakaj(4);
            TextSkriptPristup::zobrazDialogUkoncenia(*stol) = true;
            runner.frames(1);
            k.obrazovka("leave");
            TextSkriptPristup::zobrazDialogUkoncenia(*stol) = false;
            stol->vyhodnotenie();
            cakaj(50);
            k.obrazovka("results");
            stol->closeVyhodnotenie(); // an interstitial, then the curtain behind it
            runner.frames(2);
            if (reklamy->interstitialOnScreen() != 0) {
                k.obrazovka("interstitial");
                // Its close button, in the table's language: the one button right of the middle.
                for (const engine::gui::DrawnItem& i : engine::gui::lastPass()) {
                    if (i.kind == engine::gui::DrawnItem::Kind::Button && i.rect.x > obr.x / 2) {
                        runner.tapAt(i.rect.center());
                        break;
                    }
                }
                runner.frames(2);
            }
            k.obrazovka("pause");
            // "New game" of the finished game covers none of the table's other controls or its strip.
            ASSERT_TRUE(runner.find("tlNovaHra")->activeInHierarchy());
            for (const char* meno : {"tlHod", "tlDalsi", "tlPauza", "PanelInfo"}) {
                EXPECT_FALSE(prekryvaju(k.obdlznik("tlNovaHra"), k.obdlznik(meno)))
                    << "\"New game\" " << popis(k.obdlznik("tlNovaHra")) << " covers " << meno << " "
                    << popis(k.obdlznik(meno));
            }
            engine::time().timeScale = 1;
            // Leaving the table takes its advertising along.
            stol->DestroyBannerAd();
            stol->DestroyInterstAd();
        }
        std::printf("%s: smallest text %.1f px (at least %.1f): %s; smallest die drawn %.0f px\n",
                    velkost.c_str(), k.najmensie, k.minimum(), k.najmensieKde.c_str(), najmensiaKocka);
    }
}

INSTANTIATE_TEST_SUITE_P(Velkosti, KazdaObrazovka,
                         ::testing::Values(engine::Vec2{405, 720}, engine::Vec2{640, 360},
                                           engine::Vec2{1280, 720}, engine::Vec2{2340, 1080},
                                           engine::Vec2{2048, 1536}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& i) {
                             return std::to_string(static_cast<int>(i.param.x)) + "x" +
                                    std::to_string(static_cast<int>(i.param.y));
                         });

} // namespace
