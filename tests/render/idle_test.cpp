// The window stops redrawing once nothing on screen changes, and draws again on input. Offscreen, so that it
// runs with no display; the waiting between frames is the same code path with a real window.

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/quality.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window_driver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(WindowIdle, AStillTableIsNotRedrawnUntilSomethingMovesOrInputComes) {
    ensurePhysics();
    WindowDriverOptions o;
    o.offscreen = true;
    o.audio = false;
    o.size = {320, 180};
    auto d = WindowDriver::create(o);
    ASSERT_TRUE(d);
    WindowDriver* driver = d.get();
    App app(std::move(d));
    ASSERT_TRUE(app.loadSceneNow("demoStol"));
    for (int i = 0; i < 400; ++i)
        app.frame(); // the dice fall and come to rest

    long long drawn = driver->framesDrawn(), skipped = driver->framesSkipped();
    for (int i = 0; i < 50; ++i)
        app.frame();
    EXPECT_EQ(driver->framesDrawn(), drawn) << "a still table is not redrawn";
    EXPECT_EQ(driver->framesSkipped(), skipped + 50);

    app.input().push(InputEvent::pointerMove({100, 100}));
    app.frame();
    EXPECT_EQ(driver->framesDrawn(), drawn + 1) << "input wakes it";

    for (int i = 0; i < 5; ++i)
        app.frame();
    drawn = driver->framesDrawn();
    GameObject* die = app.find("kocka1");
    ASSERT_NE(die, nullptr);
    die->transform().setPosition(die->transform().position() + Vec3{0, 2, 0});
    app.frame();
    EXPECT_GT(driver->framesDrawn(), drawn) << "a moving die is drawn";
}

// A window run starts at the level it was opened with, or at the default when that is none, never at the
// last run's, with no reset between them; the labels a run drew go with it.
TEST(WindowRunState, EachRunHasItsOwnQualityLevelAndDrawnLabels) {
    WindowDriverOptions o;
    o.offscreen = true;
    o.audio = false;
    o.size = {320, 180};
    o.qualityLevel = 4;
    {
        App app(WindowDriver::create(o));
        ASSERT_TRUE(app.loadSceneNow("demoStol"));
        EXPECT_EQ(qualityLevel(), 4);
        setQualityLevel(1);
        app.frame();
        EXPECT_EQ(qualityLevel(), 1);
    }
    EXPECT_TRUE(drawnLabels().empty()) << "no App, no labels";
    o.qualityLevel = 99;
    App next(WindowDriver::create(o));
    EXPECT_EQ(qualityLevel(), kDefaultQualityLevel);
}

} // namespace
