// Text drawn far below the font's atlas size keeps every letter. A narrow "i" at seven pixels is a quad under
// a pixel wide; at some places along a line it covered no pixel's centre and was not drawn at all, so a
// portrait phone's help text read "Gib e nen Namen".

#include "engine/app/app.h"
#include "engine/app/scene_loader.h"
#include "engine/core/scene.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window_driver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One line of "i" and spaces, white on black, in a 1280×720 canvas drawn at `height` pixels high.
std::string scena(int fontSize) {
    return R"(<scene>
  <object name="Camera" position="0 0 -10"><Camera background="0 0 0 1"/></object>
  <object name="Canvas">
    <Canvas referenceResolution="1280 720"/>
    <object name="riadok">
      <rect position="0 0" size="1200 200"/>
      <Label text="i i i i i i i i i i i i i i i i i i i i i i i i" color="1 1 1 1" fontSize=")" +
           std::to_string(fontSize) + R"(" align="middleCenter" wordWrap="false"/>
    </object>
  </object>
</scene>)";
}

// How many separate runs of lit columns the band of rows [y0, y1) holds.
int runsOfInk(const std::vector<unsigned char>& px, int w, int y0, int y1) {
    int runs = 0;
    bool inInk = false;
    for (int x = 0; x < w; ++x) {
        int brightest = 0;
        for (int y = y0; y < y1; ++y) {
            brightest = std::max(brightest, static_cast<int>(px[(static_cast<std::size_t>(y) * w + x) * 4]));
        }
        const bool ink = brightest > 60;
        runs += ink && !inInk ? 1 : 0;
        inInk = ink;
    }
    return runs;
}

TEST(SmallText, EveryNarrowLetterOfALineIsDrawnAtAnySizeAndPlace) {
    // Heights where the canvas' scale puts the letters at many different fractions of a pixel; the font
    // sizes give letters of about 7 to 10 pixels there.
    for (const int height : {360, 405, 432}) {
        for (const int fontSize : {20, 24, 28}) {
            SCOPED_TRACE("height " + std::to_string(height) + ", font " + std::to_string(fontSize));
            WindowDriverOptions o;
            o.offscreen = true;
            o.audio = false;
            o.idleWait = false;
            o.size = {static_cast<float>(height) * 16 / 9, static_cast<float>(height)};
            auto d = WindowDriver::create(o);
            ASSERT_TRUE(d);
            WindowDriver* driver = d.get();
            App app(std::move(d));
            auto s = parseScene(scena(fontSize), "small_text", "small_text", o.size);
            ASSERT_TRUE(s) << s.error();
            app.setScene(std::move(*s));
            app.frame();
            app.frame();
            int w = 0, h = 0;
            const std::vector<unsigned char> px = driver->pixels(&w, &h);
            ASSERT_EQ(h, height);
            const auto& labels = drawnLabels();
            ASSERT_EQ(labels.size(), 1u);
            const Rect r = labels[0].textRect;
            EXPECT_EQ(runsOfInk(px, w, std::max(0, static_cast<int>(r.y)),
                                std::min(h, static_cast<int>(r.y + r.height) + 1)),
                      24);
        }
    }
}

} // namespace
