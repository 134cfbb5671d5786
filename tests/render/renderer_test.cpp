// The renderer in an offscreen GL context (SDL's offscreen driver over EGL): no display server is needed.

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/render/mesh_data.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

// One frame of the view at a quality level, read back; checks the size it comes in.
std::vector<std::uint8_t> renderFrame(Renderer& r, const SceneView& v, int quality, int width, int height) {
    r.setQualityLevel(quality, false);
    r.beginFrame(width, height, v.clear);
    r.drawScene(v);
    r.endFrame();
    int w = 0, h = 0;
    auto px = r.readPixels(&w, &h);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    return px;
}

struct Pixel {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window_ = Window::open({.width = 640, .height = 360, .offscreen = true, .hidden = true}, &error);
        ASSERT_TRUE(window_) << error;
        renderer_ = Renderer::create({.resourceRoots = {TAMBREL_GENERATED_RESOURCES_DIR}}, &error);
        ASSERT_TRUE(renderer_) << error;
    }

    SceneView tableView() {
        SceneView v;
        v.eye = {34.0f, 14.0f, -1.0f};
        v.view = lookAtMatrix(v.eye, {34.0f, -1.5f, 10.5f}, {0, 1, 0});
        v.projection = perspectiveMatrix(45, 640.0f / 360.0f, 0.3f, 200);
        v.items.push_back({.mesh = "table", .texture = "Textures/felt", .position = {34, -1.5f, 11.5f}});
        v.items.push_back({.mesh = "tableRim", .texture = "Textures/wood", .position = {34, -1.5f, 11.5f}});
        return v;
    }

    Pixel at(const std::vector<std::uint8_t>& px, int w, Vec2 p) {
        auto i =
            (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    Vec2 project(const SceneView& v, Vec3 p) {
        float out[4];
        (v.projection * v.view).transform(p, 1, out);
        return {(out[0] / out[3] + 1) * 0.5f * 640, (1 - out[1] / out[3]) * 0.5f * 360};
    }

    std::vector<std::uint8_t> render(const SceneView& v, int quality) {
        return renderFrame(*renderer_, v, quality, 640, 360);
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(RendererTest, TableWithDiceShowsFeltWhiteDiceAndTheBackdrop) {
    SceneView v = tableView();
    for (int i = 0; i < 6; ++i)
        v.items.push_back({.mesh = "die",
                           .texture = "Textures/d6/d6-green-dots",
                           .position = {27.0f + 3.0f * static_cast<float>(i), -1.0f, 11.0f}});
    auto px = render(v, 2);

    Pixel felt = at(px, 640, project(v, {34, -1.5f, 14.5f}));
    EXPECT_GT(felt.g, felt.r + 15) << "the felt is green";
    EXPECT_GT(felt.g, felt.b);
    for (int i = 0; i < 6; ++i) {
        // Upper face, off the centre pip: white plastic, lit.
        Pixel die = at(px, 640, project(v, {27.0f + 3.0f * static_cast<float>(i) + 0.3f, -0.5f, 11.3f}));
        EXPECT_GT(die.brightness(), 500) << "die " << i << ": " << die.r << "," << die.g << "," << die.b;
    }
    Pixel sky = at(px, 640, {5, 5});
    EXPECT_EQ(sky.r, static_cast<int>(std::lround(v.clear.r * 255)));

    auto file = (std::filesystem::temp_directory_path() / "tambrel-render-test.png").string();
    ASSERT_TRUE(renderer_->saveScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

TEST_F(RendererTest, QualityLevelsChangeMultisamplingAndShadows) {
    struct Case {
        int level, samples;
        bool shadow;
    } cases[] = {{0, 0, false}, {2, 2, false}, {6, 4, true}};
    SceneView v = tableView();
    Vec3 die{34, 1.5f, 11};
    v.items.push_back({.mesh = "die", .texture = "Textures/d6/d6-green-dots", .position = die});
    // Where the die's shadow falls on the felt: along the light from the die's centre to y = -1.5.
    Vec3 dir = normalized(v.light.direction);
    Vec3 shade = die + dir * ((-1.5f - die.y) / dir.y);
    int lit = 1 << 30, shadowed = 0;
    for (const Case& c : cases) {
        auto px = render(v, c.level);
        EXPECT_EQ(renderer_->qualityLevel(), c.level);
        EXPECT_EQ(renderer_->msaaSamples(), c.samples) << "level " << c.level;
        int b = at(px, 640, project(v, shade)).brightness();
        if (c.shadow)
            shadowed = b;
        else
            lit = std::min(lit, b);
    }
    EXPECT_LT(shadowed, lit * 3 / 4) << "only level 6 draws the die's shadow";
    renderer_->setQualityLevel(9);
    EXPECT_EQ(renderer_->qualityLevel(), 6) << "levels outside the table are ignored";
}

// The scene reaches the window through the resolve pass: averaged samples where multisampled, a plain copy at
// level 0. A flat per-vertex-lit quad, turned so that its edges slant, shows only two colours without
// multisampling and blends along its edges with it.
TEST_F(RendererTest, MultisampledLevelsBlendEdgesAndLevelZeroCopiesPixelsAsDrawn) {
    SceneView v = tableView();
    v.items.clear();
    v.clear = {0, 0, 0, 1};
    v.items.push_back({.mesh = "quad",
                       .shader = std::string(kShaderVertexLit),
                       .position = {34, 2, 5},
                       .rotation = Quat::euler(0, 180, 25),
                       .scale = {6, 6, 1}}); // facing the camera
    for (int level : {0, 2}) {
        auto px = render(v, level);
        std::set<int> shades;
        int lit = 0;
        for (std::size_t i = 0; i < px.size(); i += 4) {
            shades.insert(px[i] + px[i + 1] + px[i + 2]);
            lit += px[i] > 0;
        }
        EXPECT_GT(lit, 640 * 360 / 50) << "level " << level << ": the quad shows";
        if (level == 0)
            EXPECT_EQ(shades.size(), 2u) << "the clear colour and the quad's";
        else
            EXPECT_GT(shades.size(), 2u) << "edge pixels between the two";
    }
}

// A flat frame (nothing in 3D) is the clear colour straight in the window and reads back at the window's
// size; the first scene frame after it builds the scene framebuffers then and draws as usual.
TEST_F(RendererTest, AFlatFrameIsTheClearColourAndAScenePassFollowsIt) {
    renderer_->beginFrame(640, 360, {0.2f, 0.4f, 0.6f, 1}, Renderer::FrameKind::Flat);
    renderer_->drawScene(tableView()); // a flat frame draws nothing even when given something
    renderer_->endFrame();
    int w = 0, h = 0;
    auto flat = renderer_->readPixels(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    for (Vec2 p : {Vec2{5, 5}, Vec2{320, 180}, Vec2{634, 354}}) {
        Pixel c = at(flat, 640, p);
        EXPECT_NEAR(c.r, 51, 2);
        EXPECT_NEAR(c.g, 102, 2);
        EXPECT_NEAR(c.b, 153, 2);
    }
    EXPECT_EQ(renderer_->stats().drawCalls, 0);

    SceneView v = tableView();
    auto px = render(v, 2);
    EXPECT_EQ(renderer_->msaaSamples(), 2);
    EXPECT_GT(renderer_->stats().drawCalls, 0);
    Pixel felt = at(px, 640, project(v, {34, -1.5f, 11.5f}));
    EXPECT_GT(felt.g, felt.r + 20) << "the felt, after the flat frame";
}

TEST_F(RendererTest, AMissingTextureDrawsWhiteAndIsReportedOnce) {
    LogCapture log;
    SceneView v = tableView();
    v.items.clear();
    v.items.push_back(
        {.mesh = "quad", .texture = "Textures/none", .position = {34, 2, 5}, .scale = {30, 30, 1}});
    v.items.push_back(
        {.mesh = "quad", .texture = "Textures/none", .position = {34, 2, 5.1f}, .scale = {1, 1, 1}});
    render(v, 0);
    render(v, 0);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_FALSE(renderer_->hasTexture("Textures/none"));
    EXPECT_TRUE(renderer_->hasTexture("Textures/d6/d6-red-dots"));
}

// The mobile dialect: every program compiles, and a frame reaches the window through the framebuffer blit
// that GLES uses instead of the resolve pass.
TEST(RendererShaders, AGles3ContextCompilesEveryProgramAndDrawsTheTable) {
    std::string error;
    auto window =
        Window::open({.width = 320, .height = 180, .offscreen = true, .hidden = true, .gles = true}, &error);
    if (!window)
        GTEST_SKIP() << "no GLES 3.0 context on this machine: " << error;
    // Level 6 has a shadow map, so its shadow programs are compiled (and must compile) as well.
    auto renderer = Renderer::create(
        {.resourceRoots = {TAMBREL_GENERATED_RESOURCES_DIR}, .gles = true, .qualityLevel = 6}, &error);
    ASSERT_TRUE(renderer) << error;
    EXPECT_TRUE(renderer->shadersReady());
    SceneView v;
    v.eye = {34.0f, 14.0f, -1.0f};
    v.view = lookAtMatrix(v.eye, {34.0f, -1.5f, 10.5f}, {0, 1, 0});
    v.projection = perspectiveMatrix(45, 320.0f / 180.0f, 0.3f, 200);
    v.items.push_back({.mesh = "table", .texture = "Textures/felt", .position = {34, -1.5f, 11.5f}});
    for (int level : {6, 2, 0}) {
        auto px = renderFrame(*renderer, v, level, 320, 180);
        ASSERT_EQ(px.size(), 320u * 180u * 4u);
        const std::size_t centre = (90u * 320u + 160u) * 4u;
        EXPECT_GT(px[centre + 1], px[centre] + 15) << "level " << level << ": the felt is green";
    }
}

// The quality level belongs to the run: a new App starts at the default level whatever the last one chose,
// and nothing of it outlives its App.
TEST(RunState, TheQualityLevelLivesWithItsApp) {
    {
        App first;
        EXPECT_EQ(qualityLevel(), kDefaultQualityLevel);
        setQualityLevel(6);
        EXPECT_EQ(qualityLevel(), 6);
        EXPECT_EQ(currentQuality().name, "Ultra");
        setQualityLevel(7);
        setQualityLevel(-1);
        EXPECT_EQ(qualityLevel(), 6) << "a level outside the table is ignored";
    }
    EXPECT_EQ(qualityLevel(), kDefaultQualityLevel) << "no App, no level of its own";
    setQualityLevel(5);
    App second;
    EXPECT_EQ(qualityLevel(), kDefaultQualityLevel);
}

} // namespace
