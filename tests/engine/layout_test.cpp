// UI rectangles: canvas scale from a reference resolution, anchors, offsets, screen rectangles, children
// that move and scale with their panel; and the camera's projection both ways.

#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/app/scene_loader.h"
#include "engine/core/camera.h"
#include "engine/input/picker.h"
#include "engine/ui/canvas.h"
#include "tests/engine/probe.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace layout_test {

using namespace engine;

namespace {
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}
void expectNear(Rect a, Rect b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
    EXPECT_NEAR(a.width, b.width, 1e-3) << "width";
    EXPECT_NEAR(a.height, b.height, 1e-3) << "height";
}
} // namespace

TEST(Layout, CanvasScalesWithTheScreenFromItsReferenceResolution) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 keepInView{0, 0};
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{1280, 720}, 0.5f, 2.0f / 3},
        {{2880, 1620}, 0.0f, 1.5f},
        {{3840, 1080}, 0.5f, std::sqrt(2.0f)}, // twice as wide, as high: halfway in log space
        {{3840, 1080}, 1.0f, 1.0f},
        // A part that must stay in view scales a screen down only where the blend would cut it off: on a
        // portrait screen its width decides, on a wide one the blend stays.
        {{1280, 720}, 0.5f, 2.0f / 3, {1660, 980}},
        {{405, 720}, 0.5f, 405.0f / 1660, {1660, 980}},
        {{3840, 1080}, 0.5f, 1080.0f / 980, {1660, 980}},
        {{2048, 1536}, 0.5f, std::sqrt(2048.0f / 1920 * 1536.0f / 1080), {1660, 980}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Canvas::scaleFor(c.screen, {1920, 1080}, c.match, c.keepInView), c.scale, 1e-5)
            << c.screen.x << " x " << c.screen.y;
    }
}

TEST(Layout, AnchorsOffsetsAndScreenRectangles) {
    Runner runner(1.0f / 50, {2880, 1620}); // canvas scale 1.5 for a 1920×1080 reference
    auto scene =
        parseScene(R"(<scene><object name="Canvas"><Canvas referenceResolution="1920 1080" match="0"/>
        <object name="PanelLog">
          <rect anchorMin="1 0" anchorMax="1 1" pivot="1 0.5" position="0 0" size="500 0"/>
          <object name="txtLog"><rect anchorMin="0 1" anchorMax="1 1" pivot="0.5 1" position="0 -10" size="-20 100"/></object>
        </object>
        <object name="tlHod"><rect anchorMin="0.5 0" anchorMax="0.5 0" position="0 120" size="300 120"/></object>
      </object></scene>)",
                   "l.scene", "l", runner.app().screenSize());
    ASSERT_TRUE(scene) << scene.error();
    runner.app().setScene(std::move(*scene));
    Scene& s = *runner.app().scene();
    EXPECT_FLOAT_EQ(s.findAny("Canvas")->getComponent<Canvas>()->scaleFactor(), 1.5f);

    // The button: 120 units above the bottom edge, in pixels 180; its rectangle 450×180 pixels.
    RectTransform* hod = s.findAny("tlHod")->rectTransform();
    expectNear(hod->screenRect(), {1440 - 225, 1620 - 180 - 90, 450, 180});
    Vec3 p = s.findAny("tlHod")->transform().position();
    expectNear(Vec2{p.x, p.y}, Vec2{1440, 180});

    // The log panel stretches over the full height at the right edge.
    RectTransform* log = s.findAny("PanelLog")->rectTransform();
    expectNear(log->size(), {500, 1080});
    expectNear(log->screenRect(), {2880 - 750, 0, 750, 1620});
    // Its upper edge lowered by 200 units: the panel shrinks from the top and its top child follows.
    expectNear(log->offsetMax(), {0, 0});
    log->setOffsetMax({log->offsetMax().x, -200});
    expectNear(log->size(), {500, 880});
    expectNear(log->screenRect(), {2880 - 750, 300, 750, 1320});
    RectTransform* text = s.findAny("txtLog")->rectTransform();
    expectNear(text->anchoredPosition(), {0, -10});
    expectNear(text->screenRect(), {2880 - 750 + 15, 300 + 15, 720, 150});

    // Moving the panel in world (pixel) terms moves its children with it; scaling it scales them.
    Transform& t = s.findAny("PanelLog")->transform();
    Vec3 before = t.position();
    t.setPosition(before - Vec3{750, 0, 0});
    EXPECT_NEAR(text->screenRect().x, 2880 - 1500 + 15, 1e-3);
    t.setLocalScale({0, 0, 0});
    EXPECT_EQ(text->screenRect().width, 0);
    t.setLocalScale({1, 1, 1});

    // A new screen size keeps the anchored positions: the button stays 120 units above the bottom.
    static_cast<HeadlessDriver&>(runner.app().driver()).setScreenSize({1920, 1200});
    runner.frames(1);
    expectNear(hod->anchoredPosition(), {0, 120});
    expectNear(hod->screenRect(), {960 - 150, 1200 - 120 - 60, 300, 120});
}

TEST(Camera, ProjectsPointsAndCastsRaysThroughPixels) {
    GameObject o("Camera");
    o.transform().setPosition({0, 10, -10});
    o.transform().setRotation(Quat::euler(45, 0, 0)); // looking down at the table's centre
    auto* camera = o.addComponent<Camera>();
    Vec2 screen{1280, 720};

    Vec3 centre = camera->worldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3);
    // Right on the table is right on the screen; nearer the camera is lower on the screen.
    EXPECT_GT(camera->worldToScreenPoint({1, 0, 0}, screen).x, 640);
    EXPECT_GT(camera->worldToScreenPoint({0, 0, -2}, screen).y, 360);
    EXPECT_LT(camera->worldToScreenPoint({0, 20, -20}, screen).z, 0); // behind

    // A pixel's ray passes through the point that projects onto it, and the picker finds the box there.
    Vec3 target{2, 0.5f, 1};
    Vec3 sp = camera->worldToScreenPoint(target, screen);
    Ray ray = camera->screenPointToRay({sp.x, sp.y}, screen);
    Vec3 along = ray.at((target - ray.origin).magnitude());
    EXPECT_NEAR((along - target).magnitude(), 0, 1e-3);
    EXPECT_NEAR(rayBoxDistance(ray, target, Quat::euler(0, 30, 0), {0.5f, 0.5f, 0.5f}),
                (target - ray.origin).magnitude() - 0.5f, 0.3f);
    EXPECT_LT(rayBoxDistance(ray, target + Vec3{3, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), 0);

    // The matrices the renderer uses agree with the projection.
    Mat4 clip = camera->projectionMatrix(screen.x / screen.y) * camera->viewMatrix();
    float out[4];
    clip.transform(target, 1, out);
    EXPECT_NEAR((out[0] / out[3] + 1) * 0.5f * screen.x, sp.x, 1e-2);
    EXPECT_NEAR((1 - out[1] / out[3]) * 0.5f * screen.y, sp.y, 1e-2);
}

} // namespace layout_test
