/*
 * Checks what the game asks of the desktop it runs on: the kind of network connection, a folder
 * for its data, opening a link and keeping the screen awake. Made-up interface lists, a temporary
 * home folder and a fake xdg-open on the PATH replace the real surroundings, while the screen
 * saver test opens a real hidden window.
 */
#include "engine/platform/services.h"
#include "engine/render/window.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace engine::platform;
namespace fs = std::filesystem;

namespace {

TEST(Reachability, OnlyAnInterfaceOtherThanLoopbackThatIsUpWithAnAddressCounts) {
    // The three flags of an interface are up, loopback and has an address. In the last case the
    // carrier interface is listed first, yet the local network wins.
    struct Case {
        std::vector<NetworkInterface> interfaces;
        Reachability expected;
    } cases[] = {
        {{}, Reachability::NotReachable},
        {{{"lo", true, true, true}}, Reachability::NotReachable},
        {{{"lo", true, true, true}, {"eth0", false, false, true}}, Reachability::NotReachable},
        {{{"eth0", true, false, false}}, Reachability::NotReachable},
        {{{"lo", true, true, true}, {"eth0", true, false, true}}, Reachability::ViaLocalNetwork},
        {{{"wlan0", true, false, true}}, Reachability::ViaLocalNetwork},
        {{{"wwan0", true, false, true}}, Reachability::ViaCarrierNetwork},
        {{{"wwan0", true, false, true}, {"wlan0", true, false, true}}, Reachability::ViaLocalNetwork},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(reachabilityOf(cases[i].interfaces), cases[i].expected) << "case " << i;
    // The machine's own list always has at least the loopback interface.
    bool loopback = false;
    for (const auto& i : networkInterfaces())
        loopback = loopback || i.loopback;
    EXPECT_TRUE(loopback);
}

TEST(PrefPath, FollowsXdgDataHomeAndIsCreated) {
    fs::path home = fs::temp_directory_path() / "tambrel-pref-test";
    // Removed beforehand so that the folder found below must have been created by prefPath()
    // itself.
    fs::remove_all(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::string p = prefPath();
    EXPECT_EQ(p, (home / "tambrel").string());
    EXPECT_TRUE(fs::is_directory(p));
    fs::remove_all(home);
}

TEST(OpenUrl, HandsTheLinkToXdgOpen) {
    fs::path bin = fs::temp_directory_path() / "tambrel-fake-xdg";
    fs::create_directories(bin);
    fs::path record = bin / "opened.txt";
    // The script appends, so a record left by an earlier run would satisfy the wait below at once.
    fs::remove(record);
    {
        // The inner block closes the stream, so the whole script is on disk before it is run.
        std::ofstream f(bin / "xdg-open");
        f << "#!/bin/sh\necho \"$1\" >> '" << record.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The fake's folder goes first, so it is found before an installed xdg-open.
    std::string path = bin.string() + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);

    EXPECT_FALSE(openUrl(""));
    ASSERT_TRUE(openUrl("https://example.org/pravidla?lang=sk"));
    // xdg-open runs in a process of its own; wait for it.
    std::string opened;
    // Waits at most 100 times 20 ms, two seconds; until the record exists, getline leaves the
    // string empty and the loop tries again.
    for (int i = 0; i < 100 && opened.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream f(record);
        std::getline(f, opened);
    }
    EXPECT_EQ(opened, "https://example.org/pravidla?lang=sk");
}

TEST(SleepTimeout, NeverSleepKeepsTheScreenAwakeUntilReleased) {
    setSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_FALSE(screenSaverAllowed()) << "asked before the window opens";
    auto window = engine::Window::open({.width = 64, .height = 64, .offscreen = true, .hidden = true});
    ASSERT_TRUE(window);
    EXPECT_FALSE(screenSaverAllowed()) << "applied when it opens";
    setSleepTimeout(SleepTimeout::SystemSetting);
    EXPECT_TRUE(screenSaverAllowed());
    setSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_FALSE(screenSaverAllowed());
    // The setting outlives a single call, so it is put back for whatever runs next.
    setSleepTimeout(SleepTimeout::SystemSetting);
    EXPECT_NE(platformDescription().find("SDL 2."), std::string::npos);
}

} // namespace
