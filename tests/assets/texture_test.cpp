// The generated textures as the renderer will load them: size and format, the die faces' pip layout that the
// mesh relies on, and the looks that are easy to break (a seam in a tiling texture, pips that reach the
// edges).

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace {

struct Pixel {
    float r, g, b;
};

float distance(Pixel a, Pixel b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}
float luminance(Pixel p) {
    return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
}

struct Png {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> bytes;

    Pixel at(int x, int y) const {
        const unsigned char* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Average over a (2·half + 1)² square, so single dithered pixels do not decide a check.
    Pixel mean(int cx, int cy, int half) const {
        Pixel sum{0, 0, 0};
        int n = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x, ++n) {
                Pixel p = at(x, y);
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
            }
        return {sum.r / n, sum.g / n, sum.b / n};
    }
};

Png load(const std::string& relative) {
    std::string path = std::string(TAMBREL_TEST_ASSETS_DIR) + "/" + relative;
    Png png;
    unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &png.channels, 3);
    if (data == nullptr) {
        ADD_FAILURE() << "cannot load " << path << ": " << stbi_failure_reason();
        return {};
    }
    png.bytes.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 3);
    stbi_image_free(data);
    return png;
}

TEST(GeneratedTextures, HaveTheirSizesAndAreRgb) {
    struct Case {
        const char* path;
        int width, height;
    } cases[] = {
        {"Textures/d6/d6-green-dots.png", 768, 512},
        {"Textures/d6/d6-yellow-dots.png", 768, 512},
        {"Textures/d6/d6-red-dots.png", 768, 512},
        {"Textures/felt.png", 512, 512},
        {"Textures/wood.png", 512, 512},
        {"Textures/background.png", 1024, 576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Png png = load(c.path);
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_EQ(png.channels, 3);
    }
}

// The face contract: value v in column (v − 1) % 3, row (v − 1) / 3 of 256-pixel cells, pips on a grid at
// 28 %, 50 % and 72 % of the cell; 2 and 3 run from top-left to bottom-right, 6 is two columns of three.
constexpr int kCell = 256;
struct GridSpot {
    float x, y;
};
constexpr GridSpot kSpots[7] = {{0.28f, 0.28f}, {0.72f, 0.28f}, {0.28f, 0.5f}, {0.5f, 0.5f},
                                {0.72f, 0.5f},  {0.28f, 0.72f}, {0.72f, 0.72f}};
// For each face value, which of the seven spots carry a pip (in the order of kSpots).
constexpr bool kLayout[6][7] = {
    {0, 0, 0, 1, 0, 0, 0}, // 1
    {1, 0, 0, 0, 0, 0, 1}, // 2
    {1, 0, 0, 1, 0, 0, 1}, // 3
    {1, 1, 0, 0, 0, 1, 1}, // 4
    {1, 1, 0, 1, 0, 1, 1}, // 5
    {1, 1, 1, 0, 1, 1, 1}, // 6
};

struct DieCase {
    const char* path;
    const char* colour;
    std::function<bool(Pixel)> isPipColour;
    float faceShade; // a die set aside has a darker face
    bool rim;        // a selected die has a dark band round every face
};

const DieCase kDice[] = {
    {"Textures/d6/d6-green-dots.png", "green", [](Pixel p) { return p.g > p.r + 0.15f && p.g > p.b + 0.15f; },
     1, false},
    {"Textures/d6/d6-yellow-dots.png", "yellow",
     [](Pixel p) { return p.r > 0.5f && p.g > 0.4f && p.b < 0.5f * std::min(p.r, p.g); }, 1, true},
    {"Textures/d6/d6-red-dots.png", "red", [](Pixel p) { return p.r > p.g + 0.3f && p.r > p.b + 0.3f; }, 0.7f,
     false},
};

// The plain face colour: the mean of a spot that no face uses, inside any rim band.
Pixel faceColour(const Png& png, int cellX, int cellY) {
    return png.mean(cellX + kCell / 2, cellY + 45, 4);
}

TEST(DieTextures, FaceColourIsWarmIvoryAndTheMarginStaysPlain) {
    for (const DieCase& die : kDice) {
        SCOPED_TRACE(die.path);
        Png png = load(die.path);
        ASSERT_EQ(png.width, 3 * kCell);
        for (int v = 1; v <= 6; ++v) {
            SCOPED_TRACE("face " + std::to_string(v));
            int cellX = (v - 1) % 3 * kCell, cellY = (v - 1) / 3 * kCell;
            Pixel face = faceColour(png, cellX, cellY);
            EXPECT_GT(std::min({face.r, face.g, face.b}), 0.8f * die.faceShade);
            EXPECT_GT(face.r, face.b + 0.02f * die.faceShade) << "ivory, not a cold white";
            // The mesh's rounded edges sample the outer part of each cell: nothing but the face colour (or
            // the rim band, of even colour and dark against the face) may be drawn there.
            constexpr int kMargin = 40, kBand = 24;
            const Pixel rim = png.mean(cellX + kCell / 2, cellY + 12, 4);
            if (die.rim) {
                EXPECT_LT(luminance(rim), 0.5f * luminance(face)) << "the rim stands out in grey too";
            }
            float worst = 0;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    int edge = std::min({x, y, kCell - 1 - x, kCell - 1 - y});
                    if (edge >= kMargin || (die.rim && edge >= kBand && edge < kBand + 12))
                        continue; // the middle of the face, or the soft inner edge of the band
                    Pixel want = die.rim && edge < kBand ? rim : face;
                    worst = std::max(worst, distance(png.at(cellX + x, cellY + y), want));
                }
            EXPECT_LT(worst, 0.06f);
        }
    }
}

TEST(DieTextures, PipsSitWhereTheFaceContractPutsThem) {
    for (const DieCase& die : kDice) {
        SCOPED_TRACE(die.path);
        Png png = load(die.path);
        ASSERT_EQ(png.width, 3 * kCell);
        for (int v = 1; v <= 6; ++v) {
            int cellX = (v - 1) % 3 * kCell, cellY = (v - 1) / 3 * kCell;
            Pixel face = faceColour(png, cellX, cellY);
            for (int s = 0; s < 7; ++s) {
                SCOPED_TRACE("face " + std::to_string(v) + ", spot " + std::to_string(s));
                Pixel p = png.mean(cellX + static_cast<int>(kSpots[s].x * kCell),
                                   cellY + static_cast<int>(kSpots[s].y * kCell), 3);
                if (kLayout[v - 1][s])
                    EXPECT_TRUE(die.isPipColour(p))
                        << die.colour << " pip expected, got " << p.r << " " << p.g << " " << p.b;
                else
                    EXPECT_LT(distance(p, face), 0.06f) << "no pip expected";
            }
        }
    }
}

TEST(DieTextures, PipAreaGrowsWithTheFaceValueAndOutlinesAreSmooth) {
    for (const DieCase& die : kDice) {
        SCOPED_TRACE(die.path);
        Png png = load(die.path);
        ASSERT_EQ(png.width, 3 * kCell);
        // Pixels of pip colour per face: a stray or missing pip anywhere in the cell changes the count.
        double area[7] = {};
        for (int v = 1; v <= 6; ++v) {
            int cellX = (v - 1) % 3 * kCell, cellY = (v - 1) / 3 * kCell;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x)
                    area[v] += die.isPipColour(png.at(cellX + x, cellY + y)) ? 1 : 0;
        }
        for (int v = 3; v <= 6; ++v)
            EXPECT_NEAR(area[v] / area[2], v / 2.0, 0.1 * v / 2.0) << "face " << v;
        EXPECT_GT(area[1], area[2] / 2) << "face 1's single pip";

        // Anti-aliasing: walking out of the centre pip of face 5, at least one pixel lies between pip and
        // face.
        int cx = kCell + kCell / 2, cy = kCell + kCell / 2;
        Pixel face = faceColour(png, kCell, kCell), pip = png.mean(cx, cy, 2);
        int between = 0;
        for (int x = cx; x < cx + kCell / 5; ++x) {
            Pixel p = png.at(x, cy);
            if (distance(p, face) > 0.15f && distance(p, pip) > 0.15f)
                ++between;
        }
        EXPECT_GE(between, 1);
        EXPECT_LE(between, 8) << "the outline should still be crisp";
    }
}

// Mean colour change between neighbours across the wrap seam, and anywhere inside the image.
struct SeamStats {
    double seam = 0, inside = 0;
};

SeamStats horizontalSeam(const Png& png) {
    SeamStats s;
    for (int y = 0; y < png.height; ++y) {
        s.seam += distance(png.at(png.width - 1, y), png.at(0, y));
        for (int x = 0; x + 1 < png.width; ++x)
            s.inside += distance(png.at(x, y), png.at(x + 1, y));
    }
    s.seam /= png.height;
    s.inside /= static_cast<double>(png.height) * (png.width - 1);
    return s;
}

SeamStats verticalSeam(const Png& png) {
    SeamStats s;
    for (int x = 0; x < png.width; ++x) {
        s.seam += distance(png.at(x, png.height - 1), png.at(x, 0));
        for (int y = 0; y + 1 < png.height; ++y)
            s.inside += distance(png.at(x, y), png.at(x, y + 1));
    }
    s.seam /= png.width;
    s.inside /= static_cast<double>(png.width) * (png.height - 1);
    return s;
}

TEST(SurfaceTextures, FeltAndWoodTileWithoutASeamAndHaveTheirColour) {
    struct Case {
        const char* path;
        std::function<bool(Pixel)> hasColour;
    } cases[] = {
        {"Textures/felt.png", [](Pixel p) { return p.g > p.r + 0.1f && p.g > p.b + 0.1f; }},
        {"Textures/wood.png", [](Pixel p) { return p.r > p.g + 0.05f && p.g > p.b + 0.05f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Png png = load(c.path);
        ASSERT_GT(png.width, 0);
        for (SeamStats s : {horizontalSeam(png), verticalSeam(png)})
            EXPECT_LT(s.seam, 1.5 * s.inside + 1.0 / 255) << "seam " << s.seam << ", inside " << s.inside;

        double sum = 0, sumSquares = 0;
        Pixel mean{0, 0, 0};
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                Pixel p = png.at(x, y);
                sum += luminance(p);
                sumSquares += luminance(p) * luminance(p);
                mean = {mean.r + p.r, mean.g + p.g, mean.b + p.b};
            }
        double n = static_cast<double>(png.width) * png.height;
        mean = {static_cast<float>(mean.r / n), static_cast<float>(mean.g / n),
                static_cast<float>(mean.b / n)};
        EXPECT_TRUE(c.hasColour(mean)) << mean.r << " " << mean.g << " " << mean.b;
        double deviation = std::sqrt(sumSquares / n - (sum / n) * (sum / n));
        EXPECT_GT(deviation, 0.004) << "a surface, not a flat fill";
        EXPECT_LT(deviation, 0.08) << "subtle enough not to fight the dice";
    }
}

TEST(SurfaceTextures, BackgroundIsADarkVignette) {
    Png png = load("Textures/background.png");
    ASSERT_GT(png.width, 0);
    float centre = luminance(png.mean(png.width / 2, png.height / 2, 8));
    for (auto [x, y] :
         {std::pair{10, 10}, {png.width - 11, 10}, {10, png.height - 11}, {png.width - 11, png.height - 11}})
        EXPECT_LT(luminance(png.mean(x, y, 8)), centre * 0.5f);
    EXPECT_LT(centre, 0.3f);
    EXPECT_GT(centre, 0.05f);
}

} // namespace
