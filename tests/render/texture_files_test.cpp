// Texture files decoded off the GL thread: the mipmap chain, and preloading.

#include "engine/render/texture_files.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Gives a test its own texture root on disk. The process id in the directory name keeps test
// processes running side by side from sharing files, and the whole tree goes after the test.
class TextureFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("tambrel-texture-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Textures");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // An RGBA image whose every channel of pixel (x, y) is value(x, y).
    void write(const std::string& name, int w, int h, int (*value)(int, int)) {
        std::vector<unsigned char> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    px.push_back(static_cast<unsigned char>(value(x, y)));
        auto file = (root_ / "Textures" / (name + ".png")).string();
        // A failed assertion leaves only this helper; the test body carries on after the call.
        ASSERT_TRUE(stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4));
    }
    // The first root does not exist unless a test creates it, so lookups normally have to pass
    // over it and find the file in the second.
    std::vector<std::string> roots() const { return {(root_ / "missing").string(), root_.string()}; }

    std::filesystem::path root_;
};

TEST_F(TextureFilesTest, TheMipmapChainAveragesEachTwoByTwoBlockDownToOnePixel) {
    // Sizes halve rounding down and stop at 1 on a side, until both sides are 1: 3x3 goes straight
    // to 1x1, while 1x4 keeps its width of 1 through 1x2.
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {4, 2, {{4, 2}, {2, 1}, {1, 1}}},
        {3, 3, {{3, 3}, {1, 1}}}, // odd sizes: the last row and column are not doubled
        {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The value tells columns and rows apart. Row 3 of the 1x4 image would be 300 and is
        // stored as 44, which does no harm because only the sizes and row 1 are compared there.
        write("t", c.w, c.h, [](int x, int y) { return 10 * x + 100 * y; });
        DecodedTexture t = decodeTexture(textureFile(roots(), "Textures/t"));
        ASSERT_TRUE(t.ok()) << t.error;
        ASSERT_EQ(t.levels.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(t.levels[i].width, c.sizes[i].first);
            EXPECT_EQ(t.levels[i].height, c.sizes[i].second);
        }
        EXPECT_EQ(t.level(0)[(1 * static_cast<std::size_t>(c.w) + 0) * 4 + 2], c.h > 1 ? 100 : 0)
            << "rows stay top first";
    }
    // 4×2: level 1 pixel 1 averages x 2..3 of both rows: (20 + 30 + 120 + 130) / 4 = 75.
    write("t", 4, 2, [](int x, int y) { return 10 * x + 100 * y; });
    DecodedTexture t = decodeTexture(textureFile(roots(), "Textures/t"));
    // Four bytes make a pixel, so index 4 is the first channel of the second pixel.
    EXPECT_EQ(t.level(1)[4], 75);
    EXPECT_EQ(t.level(1)[0], 55); // (0 + 10 + 100 + 110 + 2) / 4, rounded
    EXPECT_EQ(t.level(2)[0], 65); // (55 + 75) / 2
}

TEST_F(TextureFilesTest, AFileThatIsNotAnImageReportsWhyAndAMissingOneHasNoFile) {
    std::filesystem::path bad = root_ / "Textures" / "bad.png";
    std::FILE* f = std::fopen(bad.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a png", f);
    std::fclose(f);
    // The lookup goes by name and finds the file; its contents are only judged when it is decoded.
    DecodedTexture t = decodeTexture(textureFile(roots(), "Textures/bad"));
    EXPECT_FALSE(t.ok());
    EXPECT_FALSE(t.error.empty());
    EXPECT_EQ(textureFile(roots(), "Textures/none"), "");
    // The empty path that a failed lookup returns can be passed straight on: it decodes to a
    // texture that is not ok.
    EXPECT_FALSE(decodeTexture("").ok());
}

TEST_F(TextureFilesTest, AJpegStandsInWhereAPathHasNoPngAndAPngComesFirst) {
    // Grey 128 survives JPEG's rounding within a step or two.
    std::vector<unsigned char> grey(6 * 4 * 3, 128);
    // Creates the parent directories as well, so the same helper can bring the missing root into
    // being further down.
    const auto jpeg = [&](const std::filesystem::path& at) {
        std::filesystem::create_directories(at.parent_path());
        ASSERT_TRUE(stbi_write_jpg(at.string().c_str(), 6, 4, 3, grey.data(), 95));
    };
    jpeg(root_ / "Textures" / "j.jpg");
    const std::string file = textureFile(roots(), "Textures/j");
    EXPECT_EQ(std::filesystem::path(file).filename(), "j.jpg");
    DecodedTexture t = decodeTexture(file);
    ASSERT_TRUE(t.ok()) << t.error;
    EXPECT_EQ(t.width, 6);
    EXPECT_NEAR(t.level(0)[0], 128, 2);
    // JPEG carries no alpha channel, so the fourth byte has to be filled in on decoding.
    EXPECT_EQ(t.level(0)[3], 255) << "opaque";

    // Beside a PNG of the same name the PNG is taken; an earlier root's JPEG comes before a later one's PNG.
    write("j", 2, 2, [](int, int) { return 7; });
    EXPECT_EQ(std::filesystem::path(textureFile(roots(), "Textures/j")).filename(), "j.png");
    // Roots are searched in order and the choice between PNG and JPEG is made inside one root, so
    // this file now hides the PNG in the second root.
    jpeg(root_ / "missing" / "Textures" / "j.jpg");
    EXPECT_EQ(textureFile(roots(), "Textures/j"), (root_ / "missing" / "Textures" / "j.jpg").string());
    std::filesystem::remove_all(root_ / "missing");
}

TEST_F(TextureFilesTest, APreloadedTextureIsTakenOnceAndUnknownOnesAreNotPreloaded) {
    write("a", 8, 8, [](int x, int) { return x * 30; });
    write("b", 2, 2, [](int, int) { return 7; });
    TexturePreload preloaded;
    // A repeated path, one without a file and an empty one are accepted in the same list as a good
    // one.
    preloaded.preload(roots(), {"Textures/a", "Textures/a", "Textures/none", ""});
    const std::string fileA = textureFile(roots(), "Textures/a");
    // Textures are taken by the resolved file, not by the resource path given to preload. No wait
    // stands between the two calls, so a finished texture must come back even when asked for at
    // once.
    auto a = preloaded.take(fileA);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->ok());
    EXPECT_EQ(a->width, 8);
    // Listing the path twice above did not leave a second copy to take.
    EXPECT_FALSE(preloaded.take(fileA)) << "taken already";
    EXPECT_FALSE(preloaded.take(textureFile(roots(), "Textures/none")));

    // The same object serves again after its first batch; dropping forgets a texture that was
    // preloaded but not yet taken.
    preloaded.preload(roots(), {"Textures/b"});
    preloaded.drop();
    EXPECT_FALSE(preloaded.take(textureFile(roots(), "Textures/b"))) << "dropped";
}

} // namespace
