// Every text of the table's screens as drawn at 1280 x 720, in all four languages: no label's letters leave
// its rectangle, none overlap another label's, a text too long for its rectangle ends with "…" at a whole
// character, texts side by side stay a space apart, and every text keeps a contrast of 4.5:1 at its edges
// against what lies behind it (the outline where it has one).
//
// Which pixels belong to which label: the screen is drawn once with every label off, then with groups of
// labels whose rectangles lie apart; what changes against the first drawing are that group's letters.

#include "engine/app/runner.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window_driver.h"
#include "engine/ui/graphic.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"
#include "tests/table_render/offscreen_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Snimka {
    int w = 0, h = 0;
    std::vector<unsigned char> px; // RGBA
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                   4];
    }
};

int snimok = 0;
Snimka nasnimaj(engine::Runner& r, engine::WindowDriver& d) {
    ++snimok;
    d.setDrawing(true);
    r.frames(1);
    d.setDrawing(false);
    Snimka s;
    s.px = d.pixels(&s.w, &s.h);
    return s;
}

// Relative luminance of an sRGB colour in 0..1, and the contrast of two of them.
double linearna(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double jas(const unsigned char* p) {
    static const auto tabulka = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            t[static_cast<std::size_t>(i)] = linearna(i / 255.0);
        }
        return t;
    }();
    return 0.2126 * tabulka[p[0]] + 0.7152 * tabulka[p[1]] + 0.0722 * tabulka[p[2]];
}
double kontrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool valideUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

void vsetkyLabely(engine::GameObject& o, std::vector<engine::Label*>& out) {
    for (const auto& c : o.components()) {
        if (auto* l = dynamic_cast<engine::Label*>(c.get())) {
            out.push_back(l);
        }
    }
    for (const auto& ch : o.children()) {
        vsetkyLabely(*ch, out);
    }
}

bool blizko(engine::Rect a, engine::Rect b, float okraj) {
    return a.x - okraj < b.x + b.width && b.x - okraj < a.x + a.width && a.y - okraj < b.y + b.height &&
           b.y - okraj < a.y + a.height;
}

class TextyStola : public table_render::OffscreenTable {};

struct Vysledok {
    std::string meno;
    engine::Rect rect;
    std::vector<std::uint32_t> pixely; // lit pixels, y * w + x
};

// Checks one screen as it stands now; adds each label's edge contrast under its name to `kontrasty`.
// With `sTabulou` false the 3D table is not drawn (a panel's texts lie on the panel; the table's own were
// measured on the table's screen), which makes the drawings cheaper.
void skontrolujObrazovku(engine::Runner& r, engine::WindowDriver& d, const std::string& obrazovka,
                         std::map<std::string, double>& kontrasty, bool sTabulou = true) {
    SCOPED_TRACE(obrazovka);
    engine::Camera* kamera = engine::Camera::main(*r.app().scene());
    if (kamera && !sTabulou) {
        kamera->setEnabled(false);
    }
    std::vector<engine::Label*> labely;
    for (const auto& root : r.app().scene()->roots()) {
        vsetkyLabely(*root, labely);
    }
    // What the screen drew, and with which rectangles and texts.
    r.frames(1);
    std::vector<engine::DrawnLabel> nakreslene = engine::drawnLabels();
    std::erase_if(nakreslene, [](const engine::DrawnLabel& l) {
        return l.shown.find_first_not_of(' ') == std::string::npos || l.rect.width <= 0;
    });
    std::vector<bool> zapnuty;
    for (engine::Label* l : labely) {
        zapnuty.push_back(l->enabled());
    }
    auto zapni = [&](const std::function<bool(const engine::Label*)>& ktore) {
        for (std::size_t i = 0; i < labely.size(); ++i) {
            labely[i]->setEnabled(zapnuty[i] && ktore(labely[i]));
        }
    };

    for (const engine::DrawnLabel& l : nakreslene) {
        EXPECT_TRUE(valideUtf8(l.shown)) << l.shown;
        EXPECT_GE(l.textRect.x, l.rect.x - 1) << l.shown;
        EXPECT_LE(l.textRect.x + l.textRect.width, l.rect.x + l.rect.width + 1) << l.shown;
    }

    zapni([](const engine::Label*) { return false; });
    const Snimka zaklad = nasnimaj(r, d);

    // Groups of labels whose rectangles lie at least a few pixels apart.
    std::vector<std::vector<std::size_t>> skupiny;
    for (std::size_t i = 0; i < nakreslene.size(); ++i) {
        bool dane = false;
        for (auto& g : skupiny) {
            if (std::none_of(g.begin(), g.end(), [&](std::size_t j) {
                    return blizko(nakreslene[i].rect, nakreslene[j].rect, 6);
                })) {
                g.push_back(i);
                dane = true;
                break;
            }
        }
        if (!dane) {
            skupiny.push_back({i});
        }
    }

    std::vector<Vysledok> vysledky(nakreslene.size());
    for (const auto& g : skupiny) {
        zapni([&](const engine::Label* l) {
            return std::any_of(g.begin(), g.end(), [&](std::size_t j) { return nakreslene[j].label == l; });
        });
        const Snimka s = nasnimaj(r, d);
        for (int y = 0; y < s.h; ++y) {
            for (int x = 0; x < s.w; ++x) {
                const unsigned char* a = s.at(x, y);
                const unsigned char* b = zaklad.at(x, y);
                const int rozdiel = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
                if (rozdiel < 48) {
                    continue;
                }
                // The label of the group nearest to the pixel owns it.
                std::size_t vlastnik = g.front();
                float najblizsie = 1e9f;
                for (std::size_t j : g) {
                    const engine::Rect q = nakreslene[j].rect;
                    const float dx =
                        std::max({q.x - static_cast<float>(x), 0.0f, static_cast<float>(x) - q.x - q.width});
                    const float dy =
                        std::max({q.y - static_cast<float>(y), 0.0f, static_cast<float>(y) - q.y - q.height});
                    if (dx + dy < najblizsie) {
                        najblizsie = dx + dy;
                        vlastnik = j;
                    }
                }
                if (najblizsie > 1.5f) {
                    ADD_FAILURE() << "\"" << nakreslene[vlastnik].shown << "\": a letter at " << x << ", "
                                  << y << " outside its rectangle (" << nakreslene[vlastnik].rect.x << ", "
                                  << nakreslene[vlastnik].rect.y << ", " << nakreslene[vlastnik].rect.width
                                  << " x " << nakreslene[vlastnik].rect.height << ")";
                    return;
                }
                vysledky[vlastnik].pixely.push_back(static_cast<std::uint32_t>(y * s.w + x));
            }
        }
        // Edge contrast of the labels of this group: from a pixel of the letter's own colour out across
        // its edge, what lies there (its outline, or the panel or table behind it) stands 4.5:1 apart.
        for (std::size_t j : g) {
            const engine::Label& l = *nakreslene[j].label;
            const engine::Color c = l.drawnColor();
            std::vector<double> hodnoty;
            // The letter's colour as drawn over what lies behind it.
            auto farba = [&](int x, int y, unsigned char* out) {
                const unsigned char* z = zaklad.at(x, y);
                const float f[3] = {c.r, c.g, c.b};
                for (int i = 0; i < 3; ++i) {
                    out[i] = static_cast<unsigned char>(std::lround(f[i] * 255 * c.a + z[i] * (1 - c.a)));
                }
            };
            auto jeJadro = [&](int x, int y) {
                const unsigned char* p = s.at(x, y);
                unsigned char ocak[3];
                farba(x, y, ocak);
                return std::abs(p[0] - ocak[0]) + std::abs(p[1] - ocak[1]) + std::abs(p[2] - ocak[2]) < 24;
            };
            const engine::Rect q = nakreslene[j].rect;
            for (int y = std::max(2, static_cast<int>(q.y));
                 y < std::min(s.h - 2, static_cast<int>(q.y + q.height)); ++y) {
                for (int x = std::max(2, static_cast<int>(q.x));
                     x < std::min(s.w - 2, static_cast<int>(q.x + q.width)); ++x) {
                    if (!jeJadro(x, y)) {
                        continue;
                    }
                    // Across the letter's edge at this pixel: of the eight ways out, the one that leaves it
                    // most squarely (the best contrast) crosses the edge; one along the edge would stay on
                    // its soft rim. Ways that meet a letter again within four pixels (a gap between two
                    // strokes) do not count.
                    double najlepsi = 0;
                    bool okraj = false;
                    for (auto [dx, dy] :
                         {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                        if (jeJadro(x + dx, y + dy)) {
                            continue;
                        }
                        double najtmavsi = 1, najsvetlejsi = 0;
                        bool volno = true;
                        for (int k = 1; k <= 4; ++k) {
                            const int px = x + k * dx, py = y + k * dy;
                            if (px < 0 || py < 0 || px >= s.w || py >= s.h || jeJadro(px, py)) {
                                volno = false;
                                break;
                            }
                            najtmavsi = std::min(najtmavsi, jas(s.at(px, py)));
                            najsvetlejsi = std::max(najsvetlejsi, jas(s.at(px, py)));
                        }
                        if (!volno) {
                            continue;
                        }
                        okraj = true;
                        unsigned char ocak[3];
                        farba(x, y, ocak);
                        const double j0 = jas(ocak);
                        // The outline, dark or light, is what stands most apart from the letter there.
                        najlepsi = std::max({najlepsi, kontrast(j0, najtmavsi), kontrast(j0, najsvetlejsi)});
                    }
                    if (okraj) {
                        hodnoty.push_back(najlepsi);
                    }
                }
            }
            if (hodnoty.size() < 20) {
                continue;
            }
            std::sort(hodnoty.begin(), hodnoty.end());
            const double dolne = hodnoty[hodnoty.size() / 20]; // 5th percentile of the edges
            const std::string meno = l.gameObject()->name() == "Text" && l.gameObject()->parent()
                                         ? l.gameObject()->parent()->name()
                                         : l.gameObject()->name();
            kontrasty[meno] = kontrasty.count(meno) ? std::min(kontrasty[meno], dolne) : dolne;
            EXPECT_GE(dolne, 4.5) << meno << " \"" << nakreslene[j].shown << "\"";
        }
    }
    zapni([](const engine::Label*) { return true; });
    if (kamera) {
        kamera->setEnabled(true);
    }

    // No two labels share a lit pixel.
    for (std::size_t i = 0; i < vysledky.size(); ++i) {
        std::sort(vysledky[i].pixely.begin(), vysledky[i].pixely.end());
    }
    for (std::size_t i = 0; i < vysledky.size(); ++i) {
        for (std::size_t j = i + 1; j < vysledky.size(); ++j) {
            if (!blizko(nakreslene[i].rect, nakreslene[j].rect, 2)) {
                continue;
            }
            std::vector<std::uint32_t> spolocne;
            std::set_intersection(vysledky[i].pixely.begin(), vysledky[i].pixely.end(),
                                  vysledky[j].pixely.begin(), vysledky[j].pixely.end(),
                                  std::back_inserter(spolocne));
            EXPECT_TRUE(spolocne.empty()) << "\"" << nakreslene[i].shown << "\" and \"" << nakreslene[j].shown
                                          << "\" overlap in " << spolocne.size() << " pixels";
        }
    }

    // Texts side by side on one row (columns, headers) stay at least a space (0.3 of their size) apart, so
    // that they do not read as one.
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    };
    std::vector<Box> boxy(vysledky.size());
    for (std::size_t i = 0; i < vysledky.size(); ++i) {
        for (std::uint32_t p : vysledky[i].pixely) {
            const int x = static_cast<int>(p % static_cast<std::uint32_t>(zaklad.w));
            const int y = static_cast<int>(p / static_cast<std::uint32_t>(zaklad.w));
            boxy[i] = {std::min(boxy[i].x0, x), std::min(boxy[i].y0, y), std::max(boxy[i].x1, x),
                       std::max(boxy[i].y1, y)};
        }
    }
    for (std::size_t i = 0; i < boxy.size(); ++i) {
        for (std::size_t j = i + 1; j < boxy.size(); ++j) {
            const Box& a = boxy[i];
            const Box& b = boxy[j];
            if (a.x1 < 0 || b.x1 < 0) {
                continue;
            }
            const int spolu = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            if (spolu * 2 < std::min(a.y1 - a.y0, b.y1 - b.y0)) {
                continue; // not one row
            }
            const int medzera = std::max(a.x0, b.x0) - std::min(a.x1, b.x1);
            const float velkost = std::min(nakreslene[i].fontSize, nakreslene[j].fontSize);
            EXPECT_GE(static_cast<float>(medzera), velkost * 0.3f)
                << "\"" << nakreslene[i].shown << "\" and \"" << nakreslene[j].shown << "\" run together";
        }
    }
}

TEST_F(TextyStola, EveryScreenInEveryLanguageKeepsItsTextsInsideTheirRectanglesApartAndReadable) {
    std::map<std::string, double> kontrasty;
    engine::WindowDriverOptions o = table_render::offscreenOptions({1280, 720});
    o.qualityLevel = 0; // the texts are drawn alike at every quality; the table behind them costs less
    auto driver = engine::WindowDriver::create(o);
    ASSERT_TRUE(driver);
    engine::WindowDriver* d = driver.get();
    engine::Runner runner(std::move(driver));
    // Only the frames whose pixels are read are drawn: the glides between them cost software rendering
    // for nothing.
    d->setDrawing(false);
    for (int jazyk = 0; jazyk < 4; ++jazyk) {
        SCOPED_TRACE("language " + std::to_string(jazyk));
        nastavenia::varStavHry() = std::make_unique<stavHry>();
        stavHry& st = *nastavenia::varStavHry();
        st.indexJazyka = jazyk;
        st.prehravatZvuky = false;
        for (const char* m : {"Maximiliánová Alžbeta", "Bo", "Ľudmila Šťastná-Nováková", "Cyd"}) {
            st.hraci.pridajHraca(m, TextSkript::CLOVEK);
        }
        st.hraci.getHrac(0).body = 12345;
        st.hraci.getHrac(2).maxNeplatnyHod = 99999;
        st.logAutomatu = "-->Cyd:\r\nThrown: 1 2 3 4 5 6\r\nKept: 1 . . . 5 .\r\n";

        engine::time().timeScale = 1;
        ASSERT_TRUE(runner.loadScene("hlScena"));
        runner.frames(2);
        auto* ctrl = runner.find("ovladanie")->getComponent<TextSkript>();
        ASSERT_NE(ctrl, nullptr);
        auto ustal = [&](int snimky) {
            runner.frames(snimky);
            engine::time().timeScale = 0; // nothing moves while the screen is taken apart
        };
        auto pohni = [&] { engine::time().timeScale = 1; };

        // The table with its longest info and speech texts in red and green.
        ctrl->txtInfo(ctrl->LMan().getString("Malo"), {1, 0, 0, 1});
        ctrl->txtPChlaska(ctrl->LMan().getString("Neboduje"), {1, 0, 0, 1});
        ustal(1);
        skontrolujObrazovku(runner, *d, "table", kontrasty);

        // Both side panels open (at this size they lie apart).
        pohni();
        ctrl->uchoPaneluHracov();
        ctrl->uchoLogu();
        ustal(30);
        skontrolujObrazovku(runner, *d, "side panels", kontrasty, false);
        // The long names in the narrow names column: cut at a whole character and ended with "…".
        runner.frames(1);
        for (const engine::DrawnLabel& l : engine::drawnLabels()) {
            if (l.label->gameObject()->name() != "txtMenaHracov") {
                continue;
            }
            const std::string dots = "\xE2\x80\xA6";
            std::vector<std::string> riadky;
            for (std::size_t a = 0, b; a <= l.shown.size(); a = b + 1) {
                b = std::min(l.shown.find('\n', a), l.shown.size());
                riadky.push_back(l.shown.substr(a, b - a));
            }
            if (!riadky.empty() && riadky.back().empty()) {
                riadky.pop_back(); // after the last line's break
            }
            ASSERT_EQ(riadky.size(), 4u) << l.shown;
            for (int i = 0; i < 4; ++i) {
                const std::string& meno = st.hraci.getHrac(i).meno;
                const std::string& r = riadky[static_cast<std::size_t>(i)];
                if (r == meno) {
                    continue;
                }
                ASSERT_GT(r.size(), dots.size()) << r;
                EXPECT_EQ(r.substr(r.size() - dots.size()), dots) << r;
                EXPECT_EQ(meno.rfind(r.substr(0, r.size() - dots.size()), 0), 0u)
                    << r << " is how " << meno << " begins";
            }
            EXPECT_NE(riadky[0], st.hraci.getHrac(0).meno) << "the longest name does not fit whole";
        }

        pohni();
        ctrl->uchoLogu();
        ctrl->openStat();
        ustal(30);
        skontrolujObrazovku(runner, *d, "statistics", kontrasty, false);

        pohni();
        ctrl->closeStat();
        ctrl->vyhodnotenie();
        ustal(90);
        skontrolujObrazovku(runner, *d, "results", kontrasty, false);

        pohni();
        ctrl->closeVyhodnotenie(); // pauses: the curtain is up
        runner.frames(2);
        skontrolujObrazovku(runner, *d, "pause", kontrasty);
        engine::time().timeScale = 1;
    }
    std::string figures;
    for (const auto& [meno, k] : kontrasty) {
        figures += "  " + meno + " " + std::to_string(k).substr(0, 4) + ":1\n";
    }
    std::printf("%d drawings\n", snimok);
    std::printf("edge contrast of every text (5th percentile, lowest over screens and languages):\n%s",
                figures.c_str());
}

} // namespace
