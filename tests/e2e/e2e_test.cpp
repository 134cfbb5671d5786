// The tambrel executable end to end: offscreen with no display server, and in a real X window under Xvfb
// (scripts/test starts one and names it in TAMBREL_TEST_DISPLAY). Screenshots are checked pixel by pixel.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <stb_image.h>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pixels as three bytes each (red, green, blue), row after row from the top. When a file can't be
// loaded px stays empty, so the size has to be checked before a pixel is read.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Sum of the three channels, 0 to 765. Nothing checks the range, so x and y must lie inside
    // the image. In a picture 1280 wide, (10, 2) starts at byte (2 * 1280 + 10) * 3 = 7710.
    int brightness(int x, int y) const {
        auto i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        return px[i] + px[i + 1] + px[i + 2];
    }
    // Over 600 means the channels average above 200, so only near-white pixels count; pure green
    // sums to 255 and is no ink.
    bool ink(int x, int y) const { return brightness(x, y) > 600; }
    // x1 and y1 are exclusive, so bands that share an edge count no pixel twice.
    int inkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += ink(x, y);
        return n;
    }
};

Image load(const std::string& path) {
    Image img;
    int n = 0;
    // The last argument makes stb_image deliver three channels whatever the file holds, which the
    // factor 3 in the indexing relies on; n only receives the file's own channel count.
    unsigned char* p = stbi_load(path.c_str(), &img.w, &img.h, &n, 3);
    if (p) {
        img.px.assign(p, p + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3);
        stbi_image_free(p);
    }
    return img;
}

// Emptied at each start, so a screenshot or log from an earlier run can't satisfy a check. Names
// must differ between tests; the folder stays afterwards for inspection.
fs::path workDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tambrel-e2e-" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string resourcesPath() {
    return std::string(TAMBREL_E2E_FIXTURES) + ":" + TAMBREL_RESOURCES_DIR + ":" +
           TAMBREL_GENERATED_RESOURCES_DIR;
}

// Runs the game with the given display ("" for none) and arguments; returns its exit status.
int runGame(const std::string& display, const std::string& args, const fs::path& dir) {
    // Both variables are removed, not merely left alone, or a developer's own desktop session
    // would lend the game a window.
    std::string env = display.empty() ? "env -u DISPLAY -u WAYLAND_DISPLAY" : "env DISPLAY=" + display;
    env += " SDL_AUDIODRIVER=dummy TAMBREL_RESOURCES_PATH='" + resourcesPath() + "' XDG_DATA_HOME='" +
           dir.string() + "'";
    // Both output streams land in out.txt, which each run in the same folder overwrites. args goes
    // to the shell as it is, so callers quote the paths they put in it.
    std::string cmd = env + " '" + TAMBREL_EXE + "' --data-dir '" + dir.string() + "' " + args + " > '" +
                      (dir / "out.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that does not exist yet reads as an empty string, which the polling loops below depend
// on.
std::string readFile(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The felt in the middle of the table and legible text with diacritics in the three rows of textProbe.
void expectTableAndText(const Image& img) {
    // A failed size check leaves this function before any pixel is indexed; the loops below use
    // the fixed width 1280.
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    int r = 0, g = 0, b = 0;
    for (int y = 500; y < 520; ++y)
        for (int x = 630; x < 650; ++x) {
            auto i = (static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)) * 3;
            r += img.px[i], g += img.px[i + 1], b += img.px[i + 2];
        }
    // The patch is 20 by 20 pixels, so the sums differ by more than 400 * 15 when green averages
    // over 15 levels above red.
    EXPECT_GT(g, r + 400 * 15) << "the felt shows green in the middle of the table";
    EXPECT_GT(g, b);

    const int withMarks = img.inkIn(40, 40, 1240, 120), without = img.inkIn(40, 160, 1240, 240);
    EXPECT_GT(withMarks, 3000) << "the first row has text";
    EXPECT_GT(without, 3000) << "the second row has text";
    // More than five percent extra ink, in whole numbers: with 4000 pixels in the second row the
    // first needs over 4200.
    EXPECT_GT(withMarks, without * 21 / 20) << "carons, accents and rings add ink above the letters";
    // Row by row the first must not be the question marks of the third, which is what missing glyphs draw.
    int differ = 0, any = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 40; x < 1240; ++x) {
            bool a = img.ink(x, 40 + y), q = img.ink(x, 280 + y);
            differ += a != q;
            any += a || q;
        }
    // any counts pixels inked in either row, differ those inked in just one. Identical rows give
    // 0, and two blank rows fail as well, since 0 is not greater than 0.
    EXPECT_GT(differ, any / 3) << "the letters with diacritics are not drawn as question marks";
}

TEST(EndToEnd, OffscreenScreenshotShowsTheTableAndTextWithDiacritics) {
    fs::path dir = workDir("offscreen");
    fs::path shot = dir / "shot.png";
    int rc =
        runGame("", "--offscreen --scene textProbe --screenshot '" + shot.string() + "' --frames 5", dir);
    ASSERT_EQ(rc, 0) << readFile(dir / "out.txt");
    Image img = load(shot.string());
    expectTableAndText(img);
}

TEST(EndToEnd, NoDisplayRendersOffscreenAndSaysSo) {
    fs::path dir = workDir("nodisplay");
    fs::path shot = dir / "shot.png";
    int rc = runGame("", "--scene demoStol --screenshot '" + shot.string() + "' --frames 3", dir);
    ASSERT_EQ(rc, 0) << readFile(dir / "out.txt");
    EXPECT_NE(readFile(dir / "out.txt").find("rendering offscreen"), std::string::npos);
    EXPECT_TRUE(fs::exists(shot));
}

TEST(EndToEnd, BadWindowOptionsAreRefused) {
    fs::path dir = workDir("options");
    EXPECT_NE(runGame("", "--offscreen --screenshot x.png", dir), 0) << "--screenshot without --frames";
    EXPECT_EQ(runGame("", "--offscreen --scene demoStol --frames 3", dir), 0)
        << "--frames alone quits after them";
    EXPECT_NE(runGame("", "--offscreen --quality 9 --scene demoStol", dir), 0);
    EXPECT_NE(runGame("", "--offscreen --scene noSuchScene --screenshot x.png --frames 2", dir), 0);
}

TEST(EndToEnd, AScreenshotIntoAMissingFolderIsOneErrorAndFailsTheRun) {
    fs::path dir = workDir("missing-folder");
    fs::path shot = dir / "no-such-folder" / "shot.png";
    EXPECT_NE(
        runGame("", "--offscreen --scene demoStol --screenshot '" + shot.string() + "' --frames 3", dir), 0);
    const std::string out = readFile(dir / "out.txt");
    std::size_t errors = 0;
    for (std::size_t at = out.find("error: "); at != std::string::npos; at = out.find("error: ", at + 1))
        ++errors;
    EXPECT_EQ(errors, 1u) << out;
    EXPECT_NE(out.find("error: screenshot: cannot write " + shot.string()), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(shot.parent_path()));
}

// A variable that is set but empty counts as unset, so the X tests skip instead of starting the
// game without a display.
const char* testDisplay() {
    const char* d = std::getenv("TAMBREL_TEST_DISPLAY");
    return d && *d ? d : nullptr;
}

TEST(EndToEndX, WindowScreenshotUnderXvfbShowsTheTableAndText) {
    const char* display = testDisplay();
    if (!display)
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    fs::path dir = workDir("xvfb");
    fs::path shot = dir / "shot.png";
    int rc = runGame(display, "--scene textProbe --screenshot '" + shot.string() + "' --frames 10", dir);
    ASSERT_EQ(rc, 0) << readFile(dir / "out.txt");
    std::string out = readFile(dir / "out.txt");
    EXPECT_EQ(out.find("offscreen"), std::string::npos) << "a real X window: " << out;
    expectTableAndText(load(shot.string()));
}

TEST(EndToEndX, F12WritesAScreenshotAndTheWindowQuitsOnSigterm) {
    const char* display = testDisplay();
    if (!display)
        GTEST_SKIP() << "TAMBREL_TEST_DISPLAY is not set (scripts/test starts Xvfb and sets it)";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    fs::path dir = workDir("f12");
    // An earlier run's screenshot and a link at the next number: neither is replaced or followed.
    fs::path outside = dir.parent_path() / "f12-outside.txt";
    { std::ofstream(outside) << "outside"; }
    { std::ofstream(dir / "tambrel-screenshot-1.png") << "earlier"; }
    fs::create_symlink(outside, dir / "tambrel-screenshot-2.png");
    std::string env = std::string("DISPLAY=") + display + " SDL_AUDIODRIVER=dummy TAMBREL_RESOURCES_PATH='" +
                      resourcesPath() + "' XDG_DATA_HOME='" + dir.string() + "'";
    // Not runGame, which waits for the game to end: this one must keep running while keys are
    // sent. The shell puts it in the background, and as env replaces itself with the game, $! is
    // the game's own process id.
    std::string start = "env " + env + " '" + TAMBREL_EXE + "' --data-dir '" + dir.string() +
                        "' --scene textProbe --title tambrel-e2e-f12 > '" + (dir / "out.txt").string() +
                        "' 2>&1 & echo $! > '" + (dir / "pid").string() + "'";
    ASSERT_EQ(std::system(start.c_str()), 0);
    std::string pid;
    for (int i = 0; i < 50 && pid.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pid = readFile(dir / "pid");
    }
    ASSERT_FALSE(pid.empty());
    // echo ends the id with a newline, which would split the kill commands built from it.
    pid = pid.substr(0, pid.find('\n'));
    // Keys sent before the window shows its first frame would go nowhere.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Running out of time does not fail here; the steps go on so that the game is still stopped,
    // and the assertions after that report it.
    while (std::chrono::steady_clock::now() < deadline &&
           readFile(dir / "out.txt").find("first frame") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string key = std::string("DISPLAY=") + display +
                      " xdotool search --sync --name tambrel-e2e-f12 key --window %1 F12 >/dev/null 2>&1";
    // The result is only kept for now: asserting before the SIGTERM would leave the game running
    // on failure. timeout bounds the search, since --sync waits until a matching window exists.
    int keyed = std::system(("timeout 20 sh -c \"" + key + "\"").c_str());
    // Numbers 1 and 2 are taken by the file and the link above, so the next free one is 3.
    fs::path shot = dir / "tambrel-screenshot-3.png";
    for (int i = 0; i < 250 && !fs::exists(shot); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::system(("kill -TERM " + pid).c_str());
    bool gone = false;
    for (int i = 0; i < 250 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Signal 0 delivers nothing and only asks whether the process exists; a nonzero status
        // means it has ended. The loop allows 250 * 20 ms, about five seconds.
        gone = std::system(("kill -0 " + pid + " 2>/dev/null").c_str()) != 0;
    }
    EXPECT_TRUE(gone) << "the window closes on SIGTERM";
    ASSERT_EQ(keyed, 0) << "xdotool found the window and pressed F12";
    ASSERT_TRUE(fs::exists(shot)) << readFile(dir / "out.txt");
    EXPECT_EQ(readFile(dir / "tambrel-screenshot-1.png"), "earlier");
    // The link must still be a link, and its target unchanged: the first catches replacing it, the
    // second writing through it.
    EXPECT_TRUE(fs::is_symlink(dir / "tambrel-screenshot-2.png"));
    EXPECT_EQ(readFile(outside), "outside");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    expectTableAndText(load(shot.string()));
}

} // namespace
