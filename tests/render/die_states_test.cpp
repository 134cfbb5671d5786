// The three states of a die (free, selected, set aside) must be told apart without their colours: in a frame
// seen in grey, and in the same frame as a viewer without green-sensitive cones sees it. Each die's upper
// face is measured in lightness (CIE L*, 0 to 100) in two places: the middle of the face and the band along
// its edge; between every two states one of them must differ clearly.

#include "engine/render/renderer.h"
#include "engine/render/window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;

float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float lightness(float y) {
    float f = y > 216.0f / 24389 ? std::cbrt(y) : (24389.0f / 27 * y + 16) / 116;
    return 116 * f - 16;
}

enum class Vision { Grey, Deuteranopia };

// L* of one pixel: its luminance as it is, or after the full-severity deuteranopia matrix of Machado,
// Oliveira and Fernandes (2009), applied in linear RGB.
float lightnessOf(const std::uint8_t* px, Vision vision) {
    float r = toLinear(px[0] / 255.0f), g = toLinear(px[1] / 255.0f), b = toLinear(px[2] / 255.0f);
    if (vision == Vision::Deuteranopia) {
        float r2 = 0.367322f * r + 0.860646f * g - 0.227968f * b;
        float g2 = 0.280085f * r + 0.672501f * g + 0.047413f * b;
        float b2 = -0.011820f * r + 0.042940f * g + 0.968881f * b;
        r = std::clamp(r2, 0.0f, 1.0f), g = std::clamp(g2, 0.0f, 1.0f), b = std::clamp(b2, 0.0f, 1.0f);
    }
    return lightness(0.2126f * r + 0.7152f * g + 0.0722f * b);
}

struct Measure {
    float middle = 0; // median L* of the middle of the upper face (pips are a minority there)
    float edge = 0;   // median L* of the band just inside the upper face's rounded edge
};

float median(std::vector<float> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

class DieStates : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window_ =
            Window::open({.width = kWidth, .height = kHeight, .offscreen = true, .hidden = true}, &error);
        ASSERT_TRUE(window_) << error;
        renderer_ = Renderer::create({.resourceRoots = {TAMBREL_GENERATED_RESOURCES_DIR}}, &error);
        ASSERT_TRUE(renderer_) << error;
        view_.eye = {34.0f, 14.0f, -1.0f};
        view_.view = lookAtMatrix(view_.eye, {34.0f, -1.5f, 10.5f}, {0, 1, 0});
        view_.projection = perspectiveMatrix(45, static_cast<float>(kWidth) / kHeight, 0.3f, 200);
        view_.items.push_back({.mesh = "table", .texture = "Textures/felt", .position = {34, -1.5f, 11.5f}});
        view_.items.push_back(
            {.mesh = "tableRim", .texture = "Textures/wood", .position = {34, -1.5f, 11.5f}});
        for (int i = 0; i < 6; ++i) {
            view_.items.push_back({.mesh = "die", .texture = kTextures[i / 2], .position = centre(i)});
        }
    }

    static Vec3 centre(int i) { return {26.5f + 3.0f * static_cast<float>(i), -1.0f, 11.0f}; }

    std::vector<std::uint8_t> render(int quality) {
        renderer_->setQualityLevel(quality, true);
        renderer_->beginFrame(kWidth, kHeight, view_.clear);
        renderer_->drawScene(view_);
        renderer_->endFrame();
        int w = 0, h = 0;
        auto px = renderer_->readPixels(&w, &h);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        renderer_->saveScreenshot((std::filesystem::temp_directory_path() /
                                   ("tambrel-die-states-" + std::to_string(quality) + ".png"))
                                      .string());
        return px;
    }

    // Samples the upper face of die i on a fine grid of its own coordinates (-0.5..0.5; the rounded edge
    // starts at 0.42) and takes the medians of the two regions.
    Measure measure(const std::vector<std::uint8_t>& px, int i, Vision vision) {
        std::vector<float> middle, edge;
        const Mat4 clip = view_.projection * view_.view;
        for (float a = -0.41f; a <= 0.41f; a += 0.01f) {
            for (float b = -0.41f; b <= 0.41f; b += 0.01f) {
                const float out = std::max(std::abs(a), std::abs(b));
                const bool inMiddle = out < 0.3f;
                const bool inEdge = out > 0.40f;
                if (!inMiddle && !inEdge) {
                    continue;
                }
                Vec3 p = centre(i) + Vec3{a, 0.5f, b};
                float c[4];
                clip.transform(p, 1, c);
                auto x = static_cast<int>((c[0] / c[3] + 1) * 0.5f * kWidth);
                auto y = static_cast<int>((1 - c[1] / c[3]) * 0.5f * kHeight);
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const std::uint8_t* q =
                    &px[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
                (inMiddle ? middle : edge).push_back(lightnessOf(q, vision));
            }
        }
        EXPECT_GT(middle.size(), 20u);
        EXPECT_GT(edge.size(), 20u);
        return {middle.empty() ? 0 : median(middle), edge.empty() ? 0 : median(edge)};
    }

    static constexpr std::array<const char*, 3> kTextures = {
        "Textures/d6/d6-green-dots", "Textures/d6/d6-yellow-dots", "Textures/d6/d6-red-dots"};
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    SceneView view_;
};

TEST_F(DieStates, FreeSelectedAndSetAsideDifferInLightnessInGreyAndForRedGreenBlindness) {
    // A difference of 15 in L* is plain at a glance; dice of the same state agree within 4.
    constexpr float kClear = 15, kSame = 4;
    const char* names[3] = {"free", "selected", "set aside"};
    for (int quality : {0, 6}) {
        const auto px = render(quality);
        for (Vision vision : {Vision::Grey, Vision::Deuteranopia}) {
            SCOPED_TRACE("quality " + std::to_string(quality) +
                         (vision == Vision::Grey ? ", grey" : ", deuteranopia"));
            std::array<Measure, 6> m;
            for (int i = 0; i < 6; ++i) {
                m[static_cast<std::size_t>(i)] = measure(px, i, vision);
            }
            for (std::size_t s = 0; s < 3; ++s) {
                EXPECT_NEAR(m[2 * s].middle, m[2 * s + 1].middle, kSame) << names[s];
                EXPECT_NEAR(m[2 * s].edge, m[2 * s + 1].edge, kSame) << names[s];
            }
            for (std::size_t s = 0; s < 3; ++s) {
                for (std::size_t t = s + 1; t < 3; ++t) {
                    const Measure& a = m[2 * s];
                    const Measure& b = m[2 * t];
                    const float apart = std::max(std::abs(a.middle - b.middle), std::abs(a.edge - b.edge));
                    EXPECT_GT(apart, kClear) << names[s] << " " << a.middle << "/" << a.edge << " against "
                                             << names[t] << " " << b.middle << "/" << b.edge;
                }
            }
            // The free die keeps its plain look: bright in the middle and at the edge alike.
            EXPECT_NEAR(m[0].middle, m[0].edge, kSame);
        }
    }
}

} // namespace
