// A name of megabytes, as a crafted save file may hold, is drawn exactly as its first few hundred
// characters are: the label shows what its rectangle holds, cut with "…", and only that part is laid out.

#include "engine/app/runner.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window_driver.h"
#include "engine/ui/graphic.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"
#include "tests/table_render/offscreen_table.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class DlheMena : public table_render::OffscreenTable {};

// What the table's labels showed with the first player named `meno`, the players panel open.
std::vector<engine::DrawnLabel> nakresli(const std::string& meno) {
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    nastavenia::varStavHry()->prehravatZvuky = false;
    nastavenia::varStavHry()->hraci.pridajHraca(meno, TextSkript::CLOVEK);
    nastavenia::varStavHry()->hraci.pridajHraca("Bo " + meno, TextSkript::CLOVEK);
    auto driver = engine::WindowDriver::create(table_render::offscreenOptions({1280, 720}));
    EXPECT_TRUE(driver);
    if (!driver) {
        return {};
    }
    engine::Runner runner(std::move(driver));
    EXPECT_TRUE(runner.loadScene("hlScena"));
    runner.frames(2);
    EXPECT_TRUE(runner.tap("UchoHracov"));
    runner.waitRealSeconds(0.5f);
    runner.frames(1);
    return engine::drawnLabels();
}

TEST_F(DlheMena, ANameOfMegabytesIsDrawnAsItsFirstCharactersAre) {
    for (const std::string& zaklad : {std::string("W"), std::string("\xC5\xA0 \r")}) {
        SCOPED_TRACE(zaklad);
        std::string kratke, dlhe;
        while (kratke.size() < 900) {
            kratke += zaklad;
        }
        while (dlhe.size() < 3'000'000) {
            dlhe += zaklad;
        }
        const std::vector<engine::DrawnLabel> a = nakresli(kratke), b = nakresli(dlhe);
        ASSERT_EQ(a.size(), b.size());
        bool menoHraca = false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].shown, b[i].shown);
            EXPECT_EQ(a[i].fontSize, b[i].fontSize);
            EXPECT_EQ(a[i].textRect.width, b[i].textRect.width);
            menoHraca = menoHraca || a[i].shown.rfind(zaklad.substr(0, 1), 0) == 0;
        }
        EXPECT_TRUE(menoHraca) << "the current player's name is among the labels";
    }
}

} // namespace
