// The table's layout in a real (offscreen) window that is resized while panels are open and closed: after
// every change of size each panel stands where its state puts it for the new screen, the closed ones out of
// view with their ears on screen and answering, the top controls clear of each other and the six dice on
// the screen. A screenshot of every step is kept in the build tree (layout-screenshots/).

#include "engine/app/runner.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/window_driver.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"
#include "tests/table_render/offscreen_table.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

engine::Rect obdlznik(engine::Runner& r, const char* meno) {
    engine::GameObject* o = r.app().scene()->findAny(meno);
    return o && o->rectTransform() ? o->rectTransform()->screenRect() : engine::Rect{};
}

bool prekryvaju(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
           b.y < a.y + a.height - 0.5f;
}

std::string popis(engine::Rect r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) +
           ")";
}

// The control a press at the centre of `meno` reaches is the button of `meno` itself.
bool odpoveda(engine::Runner& r, const char* meno) {
    engine::GameObject* ucho = r.app().scene()->findAny(meno);
    const engine::Rect b = obdlznik(r, meno);
    engine::GameObject* hit = engine::ui::hitTest(*r.app().scene(), {b.x + b.width / 2, b.y + b.height / 2});
    for (; hit; hit = hit->parent()) {
        if (hit->getComponent<engine::Button>()) {
            return hit == ucho;
        }
    }
    return false;
}

class Rozlozenie : public table_render::OffscreenTable {
protected:
    void SetUp() override {
        OffscreenTable::SetUp();
        fs::create_directories(kSnimky);
    }
    const fs::path kSnimky = fs::path(TAMBREL_LAYOUT_SCREENSHOTS);
};

// Everything the layout promises, for the screen of now and the panels' states.
void skontroluj(engine::Runner& r, TextSkript& ctrl, engine::Vec2 obr) {
    const float W = obr.x, H = obr.y;
    const engine::Rect hracov = obdlznik(r, "PanelHracov");
    const engine::Rect logu = obdlznik(r, "PanelLog");
    const engine::Rect uchoH = obdlznik(r, "UchoHracov");
    const engine::Rect uchoL = obdlznik(r, "UchoLogu");
    if (ctrl.panelHracovIsOpen()) {
        EXPECT_NEAR(hracov.x, 0, 1.5f) << "the open players panel stands at the left edge " << popis(hracov);
    } else {
        EXPECT_LE(hracov.x + hracov.width, 1.5f)
            << "the closed players panel is out of view " << popis(hracov);
    }
    EXPECT_LE(hracov.y + hracov.height, H + 1) << "the players panel fits the screen's height";
    if (ctrl.panelLoguIsOpen()) {
        EXPECT_NEAR(logu.x + logu.width, W, 1.5f) << "the open log stands at the right edge " << popis(logu);
    } else {
        EXPECT_GE(logu.x, W - 1.5f) << "the closed log is out of view " << popis(logu);
    }
    for (engine::Rect ucho : {uchoH, uchoL}) {
        EXPECT_GE(ucho.x, -0.5f) << popis(ucho);
        EXPECT_LE(ucho.x + ucho.width, W + 0.5f) << popis(ucho);
        EXPECT_GE(ucho.y, -0.5f) << popis(ucho);
        EXPECT_LE(ucho.y + ucho.height, H + 0.5f) << popis(ucho);
    }
    // The open statistics lie above everything; under them, nothing else has to answer.
    if (!ctrl.statIsOpen()) {
        EXPECT_TRUE(odpoveda(r, "UchoHracov")) << "the players' ear answers a press";
        EXPECT_TRUE(odpoveda(r, "UchoLogu")) << "the log's ear answers a press";
    }

    const engine::Rect stat = obdlznik(r, "PanelStatistika");
    const engine::Rect vyh = obdlznik(r, "PanelVyhodnotenie");
    if (ctrl.statIsOpen()) {
        EXPECT_GE(stat.x, 0);
        EXPECT_LE(stat.x + stat.width, W);
        EXPECT_GE(stat.y, 0);
        EXPECT_LE(stat.y + stat.height, H);
    } else {
        EXPECT_LE(stat.x + stat.width, 1.0f) << "the hidden statistics stay out of view " << popis(stat);
    }
    EXPECT_LE(vyh.x + vyh.width, 1.0f) << "the hidden results stay out of view " << popis(vyh);

    // The top controls keep clear of each other.
    std::vector<std::pair<const char*, engine::Rect>> hore = {{"PanelInfo", obdlznik(r, "PanelInfo")},
                                                              {"tlHod", obdlznik(r, "tlHod")},
                                                              {"tlDalsi", obdlznik(r, "tlDalsi")}};
    if (!ctrl.panelHracovIsOpen()) {
        hore.push_back({"tlPauza", obdlznik(r, "tlPauza")});
        hore.push_back({"UchoHracov", uchoH});
    }
    for (std::size_t i = 0; i < hore.size(); ++i) {
        for (std::size_t j = i + 1; j < hore.size(); ++j) {
            EXPECT_FALSE(prekryvaju(hore[i].second, hore[j].second))
                << hore[i].first << " " << popis(hore[i].second) << " and " << hore[j].first << " "
                << popis(hore[j].second);
        }
    }

    // The felt's four corners and the six dice, lying and lifted, are on the screen.
    if (engine::GameObject* stol = r.app().scene()->findAny("stol")) {
        if (auto* plocha = stol->getComponent<engine::PlayArea>()) {
            const engine::TableDesc& t = plocha->table;
            for (float x : {t.minX, t.maxX}) {
                for (float z : {t.minZ, t.maxZ}) {
                    const engine::Vec3 s =
                        engine::Camera::main(*r.app().scene())->worldToScreenPoint({x, t.floorY, z}, obr);
                    EXPECT_TRUE(s.x >= 0 && s.x <= W && s.y >= 0 && s.y <= H)
                        << "felt corner " << x << ", " << z << " at " << s.x << ", " << s.y;
                }
            }
        }
    }
    engine::Camera* kamera = engine::Camera::main(*r.app().scene());
    ASSERT_NE(kamera, nullptr);
    for (int i = 1; i <= 6; ++i) {
        engine::GameObject* k = r.app().scene()->findAny("kocka" + std::to_string(i));
        ASSERT_NE(k, nullptr);
        for (float y : {-1.0f, 3.29f}) {
            engine::Vec3 p = k->transform().position();
            p.y = y;
            const engine::Vec3 s = kamera->worldToScreenPoint(p, obr);
            EXPECT_GT(s.x, 0) << "kocka" << i;
            EXPECT_LT(s.x, W) << "kocka" << i;
            EXPECT_GT(s.y, 0) << "kocka" << i;
            EXPECT_LT(s.y, H) << "kocka" << i;
        }
    }
}

TEST_F(Rozlozenie, PanelsFollowTheScreenThroughResizesOpenOrClosed) {
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    nastavenia::varStavHry()->prehravatZvuky = false;
    nastavenia::varStavHry()->hraci.pridajHraca("Maximiliánová Alžbeta", TextSkript::CLOVEK);
    nastavenia::varStavHry()->hraci.pridajHraca("Bo", TextSkript::CLOVEK);

    engine::WindowDriverOptions o = table_render::offscreenOptions({1280, 720});
    o.offscreenRoom = {1920, 1080};
    auto driver = engine::WindowDriver::create(o);
    ASSERT_TRUE(driver);
    engine::WindowDriver* d = driver.get();
    engine::Runner runner(std::move(driver));
    // Only the screenshots' frames are drawn; the places checked come from every frame's UI pass.
    d->setDrawing(false);
    ASSERT_TRUE(runner.loadScene("hlScena"));
    runner.frames(2);
    auto* ctrl = runner.find("ovladanie")->getComponent<TextSkript>();
    ASSERT_NE(ctrl, nullptr);

    // Each step: a screen size and what the panels do before it (glides run to their ends first, except
    // where a resize comes in the middle of one).
    struct Krok {
        engine::Vec2 obrazovka;
        const char* pred; // "hracov", "logu", "stat", "" : toggled before the resize
        bool uprostredKlzania;
    };
    const std::vector<Krok> kroky = {
        {{1280, 720}, "", false},       {{405, 720}, "", false},       {{1920, 1080}, "hracov", false},
        {{960, 540}, "", false},        {{960, 540}, "hracov", false}, {{1280, 400}, "", false},
        {{1280, 400}, "hracov", false}, {{405, 720}, "logu", true},    {{405, 720}, "hracov", false},
        {{1280, 400}, "stat", false},   {{1920, 1080}, "stat", true},  {{405, 720}, "stat", false},
        {{1280, 720}, "hracov", false},
    };
    int n = 0;
    for (const Krok& k : kroky) {
        ++n;
        const std::string meno = std::to_string(n) + "-" + std::to_string(static_cast<int>(k.obrazovka.x)) +
                                 "x" + std::to_string(static_cast<int>(k.obrazovka.y)) +
                                 (k.pred[0] ? std::string("-") + k.pred : std::string());
        SCOPED_TRACE(meno);
        const std::string pred = k.pred;
        if (pred == "hracov") {
            ctrl->uchoPaneluHracov();
        } else if (pred == "logu") {
            ctrl->uchoLogu();
        } else if (pred == "stat") {
            ctrl->statIsOpen() ? ctrl->closeStat() : ctrl->openStat();
        }
        runner.frames(k.uprostredKlzania ? 3 : 20);
        d->resize(k.obrazovka);
        runner.frames(3);
        ASSERT_EQ(runner.app().screenSize().x, k.obrazovka.x) << "the window took the new size";
        ASSERT_EQ(runner.app().screenSize().y, k.obrazovka.y);
        skontroluj(runner, *ctrl, k.obrazovka);
        d->setDrawing(true);
        runner.frames(1);
        d->setDrawing(false);
        std::string chyba;
        EXPECT_TRUE(d->screenshot((kSnimky / (meno + ".png")).string(), chyba)) << chyba;
    }
}

} // namespace
