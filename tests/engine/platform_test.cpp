// Resources by path under the roots, the data folder's order of choice, the version text, and the log
// file that lines go to.

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/graphic.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace platform_test {

using namespace engine;

TEST(Resources, ResolveByKindUnderTheRootsAndReportMissingOnes) {
    {
        const ResourceRootsScope roots({"/nonexistent-root", TAMBREL_ENGINE_FIXTURES});
        EXPECT_TRUE(Resources::resolve("Textures/dot", ResourceKind::Texture));
        EXPECT_FALSE(Resources::resolve("Textures/dot", ResourceKind::Sound));
        EXPECT_TRUE(Resources::resolve("scenes/basic", ResourceKind::Scene));
        EXPECT_FALSE(
            Resources::resolve("../fixtures/scenes/basic", ResourceKind::Scene)); // stays inside the roots

        auto text = Resources::readText("scenes/second", ResourceKind::Scene);
        ASSERT_TRUE(text);
        EXPECT_NE(text->find("druhy"), std::string::npos);
        auto missing = Resources::readText("lang");
        ASSERT_FALSE(missing);
        EXPECT_NE(missing.error().find("lang"), std::string::npos);
        EXPECT_FALSE(Resources::readBytes("nothing"));

        Texture a = Resources::texture("Textures/dot");
        EXPECT_TRUE(a);
        EXPECT_EQ(a, Resources::texture("Textures/dot")); // one id per path
        LogCapture log;
        EXPECT_FALSE(Resources::texture("Textures/none"));
        EXPECT_EQ(log.errorCount(), 1);
    }
    // The default roots are the source tree's and the build's resources folders.
    EXPECT_EQ(Resources::roots().size(), 2u);
}

TEST(Resources, ReadTextGivesTheFileByteForByte) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tambrel-read-text-" + std::to_string(::getpid()));
    fs::create_directories(root);
    const ResourceRootsScope roots({root.string()});
    const std::string cases[] = {"", "one line without an end",
                                 std::string("nul\0inside\r\nand CRLF\r\n", 22),
                                 std::string(100000, 'x') + "\xc4\x8d"};
    for (const std::string& bytes : cases) {
        std::ofstream(root / "f.txt", std::ios::binary) << bytes;
        auto text = Resources::readText("f", ResourceKind::Text);
        ASSERT_TRUE(text) << text.error();
        EXPECT_EQ(*text, bytes);
        auto raw = Resources::readBytes("f.txt");
        ASSERT_TRUE(raw);
        EXPECT_EQ(std::string(raw->begin(), raw->end()), bytes);
    }
    fs::remove_all(root);
}

// Roots are put in force by scopes and by an App given roots; each one's roots end with it, whatever the
// order of the ends, and the next run gets the roots around it.
TEST(Resources, TheRootsInForceAreTheInnermostOwnersAndComeBackWhenItEnds) {
    const std::vector<std::string> defaults = Resources::roots();
    const std::vector<std::string> outerRoots{"/nonexistent-outer"},
        innerRoots{"/nonexistent-a", "/nonexistent-b"};
    {
        const ResourceRootsScope outer(outerRoots);
        EXPECT_EQ(Resources::roots(), outerRoots);
        {
            const ResourceRootsScope inner(innerRoots);
            EXPECT_EQ(Resources::roots(), innerRoots);
            {
                const ResourceRootsScope none({});
                EXPECT_EQ(Resources::roots(), defaults) << "an empty list stands for the defaults";
            }
            EXPECT_EQ(Resources::roots(), innerRoots);
        }
        EXPECT_EQ(Resources::roots(), outerRoots);
        {
            App run(std::make_unique<HeadlessDriver>(), {.resourceRoots = {TAMBREL_ENGINE_FIXTURES}});
            EXPECT_EQ(Resources::roots(), std::vector<std::string>{TAMBREL_ENGINE_FIXTURES});
            EXPECT_TRUE(Resources::resolve("scenes/basic", ResourceKind::Scene));
        }
        EXPECT_EQ(Resources::roots(), outerRoots) << "the App's roots end with it";
        EXPECT_FALSE(Resources::resolve("scenes/basic", ResourceKind::Scene));
        App next;
        EXPECT_EQ(Resources::roots(), outerRoots) << "the next run gets the roots around it";
    }
    EXPECT_EQ(Resources::roots(), defaults);

    // A run that ends before a scope opened during it: the scope's roots hold until it ends too.
    auto run = std::make_unique<App>(std::make_unique<HeadlessDriver>(),
                                     AppOptions{.resourceRoots = {TAMBREL_ENGINE_FIXTURES}});
    {
        const ResourceRootsScope during(innerRoots);
        run.reset();
        EXPECT_EQ(Resources::roots(), innerRoots);
    }
    EXPECT_EQ(Resources::roots(), defaults);
}

// Ids are unique per path within a run; a new App numbers its textures afresh, and code with no App keeps a
// table of its own.
TEST(Resources, EachAppStartsATextureTableOfItsOwn) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tambrel-texture-table-" + std::to_string(::getpid()));
    fs::create_directories(root / "Textures");
    std::ofstream(root / "Textures/a.png");
    std::ofstream(root / "Textures/b.png");
    const ResourceRootsScope roots({root.string()});

    const Texture outside = Resources::texture("Textures/a");
    ASSERT_TRUE(outside);
    int firstId = 0;
    for (const auto& [first, second] :
         {std::pair{"Textures/a", "Textures/b"}, std::pair{"Textures/b", "Textures/a"}}) {
        App run;
        const Texture t = Resources::texture(first);
        const Texture other = Resources::texture(second);
        ASSERT_TRUE(t && other) << first;
        EXPECT_NE(t.id, other.id) << first;
        EXPECT_EQ(Resources::texture(first), t) << "one id per path within the run";
        EXPECT_EQ(Resources::texture(second), other);
        if (firstId == 0) {
            firstId = t.id;
        }
        EXPECT_EQ(t.id, firstId) << first << ": a new run starts a new table";
    }
    EXPECT_EQ(Resources::texture("Textures/a"), outside);
    fs::remove_all(root);
}

TEST(Platform, DataFolderVersionAndLogFile) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("tambrel-engine-test-" + std::to_string(::getpid()));
    ::setenv("TAMBREL_DATA_DIR", (base / "env").c_str(), 1);
    EXPECT_EQ(platform::dataFolder(), (base / "env").string());
    EXPECT_TRUE(fs::is_directory(base / "env"));
    platform::setDataFolder((base / "option/").string()); // the --data-dir option comes first
    EXPECT_EQ(platform::dataFolder(), (base / "option").string());
    EXPECT_EQ(platform::dataPath("stavhry18.dat"), (base / "option" / "stavhry18.dat").string());
    platform::setDataFolder("");
    ::unsetenv("TAMBREL_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    EXPECT_EQ(platform::dataFolder(), (base / "xdg" / "tambrel").string());

    EXPECT_EQ(platform::versionText(), TAMBREL_EXPECTED_VERSION);

    std::string logFile = platform::dataPath("tambrel.log");
    {
        LogCapture capture; // keeps stderr quiet; the file gets the lines all the same
        ASSERT_TRUE(openLogFile(logFile));
        logInfo("hello");
        logError("broken");
        closeLogFile();
    }
    std::ifstream in(logFile);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "info: hello\nerror: broken\n");
    fs::remove_all(base);
}

TEST(Fade, CrossFadeFollowsGameTimeAndClampsOnlyWhenDrawn) {
    time() = Time{};
    Label label;
    label.setFadeAlpha(0);
    auto step = [&](float dt) {
        time().deltaTime = dt;
        time().unscaledDeltaTime = dt;
        label.update();
    };
    // Toward 255 over 0.5 s: past 1 almost at once, drawn fully opaque.
    label.crossFadeAlpha(255, 0.5f);
    step(0.02f);
    EXPECT_NEAR(label.fadeAlpha(), 255 * 0.04f, 1e-3);
    EXPECT_EQ(label.drawnAlpha(), 1.0f);
    for (int i = 0; i < 30; ++i) {
        step(0.02f);
    }
    EXPECT_EQ(label.fadeAlpha(), 255.0f);
    // Back to 0 over 2.5 s: it stays opaque until the last hundredth of the fade.
    label.crossFadeAlpha(0, 2.5f);
    for (int i = 0; i < 120; ++i) {
        step(0.02f);
    }
    EXPECT_EQ(label.drawnAlpha(), 1.0f);
    // Paused: game time stands still, the fade with it.
    float held = label.fadeAlpha();
    step(0);
    EXPECT_EQ(label.fadeAlpha(), held);
    for (int i = 0; i < 6; ++i) { // a frame more than the 2.5 s, for the float sums
        step(0.02f);
    }
    EXPECT_EQ(label.fadeAlpha(), 0.0f);
    EXPECT_EQ(label.drawnAlpha(), 0.0f);
}

} // namespace platform_test
