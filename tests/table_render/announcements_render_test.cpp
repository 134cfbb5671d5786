// The table's announcements and the notice of an unlocked achievement as drawn at every screen size, in the
// longest language: their letters stay inside their rectangles and on the screen, they keep clear of the
// buttons and of every other text, and they are read at a size a person can read. A screenshot of each
// size is kept for a person to look at.

#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window_driver.h"
#include "engine/ui/graphic.h"
#include "menus/nastavenia.h"
#include "table/announcements.h"
#include "table/text_skript.h"
#include "tests/table_render/offscreen_table.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class OznamyNaObrazovke : public table_render::OffscreenTable {};

bool prekryva(engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool nasa(const engine::Label* l) {
    const std::string& m = l->gameObject()->name();
    return m.starts_with("OznamTitul") || m.starts_with("OznamRiadok") || m.starts_with("OznamUspechu");
}

TEST_F(OznamyNaObrazovke, EveryAnnouncementFitsItsPlaceAtEverySizeAndCoversNoTextOrButton) {
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    stavHry& s = *nastavenia::varStavHry();
    s.prehravatZvuky = false;
    s.indexJazyka = 3; // German: the longest texts
    s.hraci.pridajHraca("Maximiliánová Alžbeta", TextSkript::CLOVEK);
    s.hraci.pridajHraca("Ľudmila Šťastná-Nováková", TextSkript::CLOVEK);

    engine::WindowDriverOptions o = table_render::offscreenOptions({1280, 720});
    o.offscreenRoom = {2340, 1536};
    auto driver = engine::WindowDriver::create(o);
    ASSERT_TRUE(driver);
    engine::WindowDriver* d = driver.get();
    engine::Runner runner(std::move(driver));
    d->setDrawing(false); // but for the screenshots' frames: software rendering at the large sizes is slow
    ASSERT_TRUE(runner.loadScene("hlScena"));
    runner.frames(2);
    auto* ctrl = runner.find("ovladanie")->getComponent<TextSkript>();
    ASSERT_NE(ctrl, nullptr);
    Oznamy* oznamy = Oznamy::pre(*ctrl);
    ASSERT_NE(oznamy, nullptr);

    const fs::path snimky = fs::path(TAMBREL_LAYOUT_SCREENSHOTS);
    fs::create_directories(snimky);
    // Into the hold, then game time stands still, as under the curtain: the one announcement keeps its
    // place through every size. The notice runs on real time and comes again when it has gone.
    oznamy->ohlas(
        {"OznamPosledneKolo", "OznamEsteHadzu", {"Maximiliánová Alžbeta, Ľudmila Šťastná-Nováková"}});
    ASSERT_TRUE(runner.waitSeconds(0.6f));
    engine::time().timeScale = 0;
    for (engine::Vec2 obr : {engine::Vec2{405, 720}, engine::Vec2{640, 360}, engine::Vec2{1280, 720},
                             engine::Vec2{2340, 1080}, engine::Vec2{2048, 1536}}) {
        const std::string velkost =
            std::to_string(static_cast<int>(obr.x)) + "x" + std::to_string(static_cast<int>(obr.y));
        SCOPED_TRACE(velkost);
        d->resize(obr);
        if (oznamy->titulUspechu().empty()) {
            oznamy->ukazUspech("Mission impossible");
        }
        runner.frames(2);
        d->setDrawing(true);
        runner.frames(1);
        d->setDrawing(false);
        ASSERT_TRUE(oznamy->viditelny()) << "a free place on the felt";
        const std::vector<engine::DrawnLabel> labely = engine::drawnLabels();
        int nasich = 0;
        for (const engine::DrawnLabel& l : labely) {
            if (!nasa(l.label) || l.shown.empty()) {
                continue;
            }
            ++nasich;
            SCOPED_TRACE(l.shown);
            EXPECT_EQ(l.shown.find("…"), std::string::npos) << "the whole text shows";
            EXPECT_GE(l.textRect.x, l.rect.x - 1);
            EXPECT_LE(l.textRect.x + l.textRect.width, l.rect.x + l.rect.width + 1);
            EXPECT_GE(l.textRect.x, 0);
            EXPECT_LE(l.textRect.x + l.textRect.width, obr.x);
            EXPECT_GE(l.textRect.y, 0);
            EXPECT_LE(l.textRect.y + l.textRect.height, obr.y);
            EXPECT_GE(l.fontSize, 12 * obr.y / 720) << "readable";
            for (const engine::DrawnLabel& ina : labely) {
                if (nasa(ina.label) || ina.shown.find_first_not_of(' ') == std::string::npos) {
                    continue;
                }
                EXPECT_FALSE(prekryva(l.textRect, ina.textRect)) << "covers \"" << ina.shown << "\"";
            }
            if (!l.label->gameObject()->name().starts_with("OznamUspechu")) {
                for (const char* tlacidlo : {"tlHod", "tlDalsi", "tlPauza"}) {
                    engine::GameObject* b = runner.find(tlacidlo);
                    if (b && b->rectTransform()) {
                        EXPECT_FALSE(prekryva(l.textRect, b->rectTransform()->screenRect())) << tlacidlo;
                    }
                }
            }
        }
        EXPECT_EQ(nasich, 4) << "the two lines and the notice's two";
        std::string chyba;
        EXPECT_TRUE(d->screenshot((snimky / ("oznamy-" + velkost + ".png")).string(), chyba)) << chyba;
    }
    engine::time().timeScale = 1;
    d->resize({405, 720});
    ASSERT_TRUE(runner.waitSeconds(2));
    EXPECT_FALSE(oznamy->bezi());
}

} // namespace
