// The leave-the-table window as it is drawn: in every language and at a small and a large screen, the
// question's letters stay inside the label's rectangle and clear of the window's two buttons.

#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/window_driver.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"
#include "tests/support/text_skript_pristup.h"
#include "tests/table_render/offscreen_table.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stb_image.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A decoded screenshot, three bytes a pixel in rows without padding. In an image 1280 wide, pixel
// (2, 1) begins at byte (1 * 1280 + 2) * 3 = 3846. Callers of at() keep x and y within w and h.
struct Obrazok {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) *
                   3];
    }
};

Obrazok nacitaj(const fs::path& p) {
    Obrazok o;
    int n = 0;
    // The last argument makes stb_image deliver RGB whatever the file holds; n only receives the
    // file's own channel count. A file that cannot be opened leaves w and h at 0, which the test's
    // width check catches before any pixel is read.
    if (unsigned char* d = stbi_load(p.string().c_str(), &o.w, &o.h, &n, 3)) {
        o.px.assign(d, d + static_cast<std::size_t>(o.w) * static_cast<std::size_t>(o.h) * 3);
        stbi_image_free(d);
    }
    return o;
}

// The question is drawn in pure green; nothing else in or behind the window comes near it.
bool zelene(const unsigned char* p) {
    // The limits leave out the soft rims of letters: full green (0, 255, 0) counts, the same green
    // half blended over black (0, 128, 0) does not.
    return p[1] > 160 && p[0] < 90 && p[2] < 90;
}

// Edges are cut to whole pixels and widened by one, to allow for rounding: x = 10.6 with width 20
// accepts columns 9 to 31.
bool vnutri(engine::Rect r, int x, int y) {
    return x >= static_cast<int>(r.x) - 1 && x <= static_cast<int>(r.x + r.width) + 1 &&
           y >= static_cast<int>(r.y) - 1 && y <= static_cast<int>(r.y + r.height) + 1;
}

class OknoOdchodu : public table_render::OffscreenTable {};

TEST_F(OknoOdchodu, TheQuestionStaysInsideItsLabelAndAboveTheButtonsInEveryLanguageAndSize) {
    for (engine::Vec2 obrazovka : {engine::Vec2{1280, 720}, engine::Vec2{1920, 1080}}) {
        for (int jazyk = 0; jazyk < 4; ++jazyk) {
            SCOPED_TRACE(std::to_string(static_cast<int>(obrazovka.x)) + "x" +
                         std::to_string(static_cast<int>(obrazovka.y)) + ", language " +
                         std::to_string(jazyk));
            // The state is filled before loadScene, so the scene starts with this language and
            // these players.
            nastavenia::varStavHry() = std::make_unique<stavHry>();
            nastavenia::varStavHry()->indexJazyka = jazyk;
            nastavenia::varStavHry()->prehravatZvuky = false;
            nastavenia::varStavHry()->hraci.pridajHraca("Ana", TextSkript::CLOVEK);
            nastavenia::varStavHry()->hraci.pridajHraca("Bo", TextSkript::CLOVEK);

            engine::WindowDriverOptions o = table_render::offscreenOptions(obrazovka);
            auto driver = engine::WindowDriver::create(o);
            ASSERT_TRUE(driver);
            // Taken before the move: the runner owns the driver from then on, and the pointer
            // holds only while the runner lives.
            engine::WindowDriver* d = driver.get();
            engine::Runner runner(std::move(driver));
            ASSERT_TRUE(runner.loadScene("hlScena"));
            runner.frames(1);
            auto* ctrl = runner.find("ovladanie")->getComponent<TextSkript>();
            TextSkriptPristup::zobrazDialogUkoncenia(*ctrl) = true;
            runner.frames(3);

            // Points at an item of the last GUI pass and is read down to the final check, so no
            // frame is run after this loop.
            const engine::gui::DrawnItem* otazka = nullptr;
            std::vector<engine::Rect> tlacidla;
            for (const auto& item : engine::gui::lastPass()) {
                // Matching the translated text finds the question in whichever language the round
                // uses.
                if (item.kind == engine::gui::DrawnItem::Kind::Label &&
                    item.text == ctrl->LMan().getString("Prerusenie")) {
                    otazka = &item;
                } else if (item.kind == engine::gui::DrawnItem::Kind::Button) {
                    tlacidla.push_back(item.rect);
                }
            }
            ASSERT_NE(otazka, nullptr);
            ASSERT_EQ(tlacidla.size(), 2u);
            // The first button's top stands for both, which presumes that they share a row.
            const float vrchTlacidiel = tlacidla[0].y;

            const fs::path subor = priecinok / "okno.png";
            std::string chyba;
            ASSERT_TRUE(d->screenshot(subor.string(), chyba)) << chyba;
            const Obrazok img = nacitaj(subor);
            ASSERT_EQ(img.w, static_cast<int>(obrazovka.x));

            int vnutriPismen = 0, mimo = 0, podTlacidlami = 0;
            for (int y = 0; y < img.h; ++y) {
                for (int x = 0; x < img.w; ++x) {
                    if (!zelene(img.at(x, y))) {
                        continue;
                    }
                    if (!vnutri(otazka->rect, x, y)) {
                        ++mimo;
                    } else {
                        ++vnutriPismen;
                    }
                    // Counted apart from the rectangle test: a letter inside a label that reaches
                    // down to the buttons still fails.
                    podTlacidlami += y >= static_cast<int>(vrchTlacidiel) ? 1 : 0;
                }
            }
            // Without this floor, a question that was never drawn would pass both zero counts
            // below.
            EXPECT_GT(vnutriPismen, 500) << "the question is drawn";
            EXPECT_EQ(mimo, 0) << "letters outside the label's rectangle";
            EXPECT_EQ(podTlacidlami, 0)
                << "letters at the height of the buttons, drawn at " << otazka->drawnFontSize << " px";
            // The laid-out box also covers rims too soft for the pixel count.
            EXPECT_LE(otazka->textRect.y + otazka->textRect.height, vrchTlacidiel);
        }
    }
}

} // namespace
