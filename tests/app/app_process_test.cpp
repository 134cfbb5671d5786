// The executable as a process among others: its command line checked whole before anything exists, one run
// at a time on a data folder, the signals a terminal or a pipe sends, and a saved game it cannot read.
#include "model/save_file.h"
#include "tests/app/game_process.h"
#include "tests/model/sample_states.h"
#include "tests/model/temp_folder.h"

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using app_test::Game;
using model_test::readBytes;
using model_test::writeBytes;

struct Ran {
    int status = -1;
    std::string output;
};

// `command` in sh, in `dir`, with $EXE the executable; waits for it.
Ran runShell(const model_test::TempFolder& dir, const std::string& command) {
    writeBytes(dir / "run.sh", "cd '" + dir.path().string() + "' || exit 99\nEXE='" + TAMBREL_EXE + "'\n" +
                                   "export SDL_AUDIODRIVER=dummy\nunset DISPLAY WAYLAND_DISPLAY\n" + command +
                                   "\n");
    const std::string out = (dir / "run.out").string();
    const int raw = std::system(("sh '" + (dir / "run.sh").string() + "' > '" + out + "' 2>&1").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(out)};
}

// Pixels of a notice's blue title bar in the band where it sits on a 1280×720 screen.
int noticeTitlePixels(const fs::path& png) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    if (!px) {
        return -1;
    }
    int count = 0;
    for (int y = 148; y < 165 && y < h; ++y) {
        for (int x = 200; x < 1080 && x < w; ++x) {
            const unsigned char* p =
                px +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
            count += p[2] > 90 && p[2] > p[0] + 40 && p[2] > p[1] + 20 ? 1 : 0;
        }
    }
    stbi_image_free(px);
    return count;
}

class AppProcess : public ::testing::Test {
protected:
    std::string script(const std::string& text, const std::string& name = "s.script") {
        writeBytes(dir / name, text);
        return "--headless --script '" + (dir / name).string() + "'";
    }
    std::string logFile() { return readBytes(dir / "tambrel.log"); }
    stavHry saved() {
        auto read = model::readStateFile(dir / model::saveFileName);
        EXPECT_TRUE(read.state) << read.error;
        return read.state.value_or(stavHry());
    }
    // A state in which a person is to throw: nothing changes while a script waits at the table.
    void saveThreePlayers() {
        stavHry state = model_test::threePlayers();
        state.hraci.aktualHrac = 0;
        ASSERT_FALSE(model::writeStateFile(dir / model::saveFileName, state));
    }

    model_test::TempFolder dir;
};

TEST_F(AppProcess, TheWholeCommandLineIsCheckedBeforeAFolderOrALogIsMade) {
    writeBytes(dir / "s.script", "frames 2\n");
    struct Case {
        std::string args;
        std::string error;
        std::string environment = "HOME=\"$PWD/home\" XDG_DATA_HOME=\"$PWD/xdg\"";
    };
    const std::vector<Case> cases = {
        {"--headless --script s.script --data-dir",
         "tambrel: option --data-dir needs a value\nusage: tambrel "},
        {"--data-dir '' --headless --script s.script", "tambrel: bad value \"\" for --data-dir"},
        {"--headless --script s.script --frame-step 1e30", "tambrel: bad value \"1e30\" for --frame-step"},
        {"--headless --script s.script --frame-step nan", "for --frame-step"},
        {"--headless --script s.script --frame-step 0", "for --frame-step"},
        {"--headless --script s.script --screen 0x720", "for --screen"},
        {"--offscreen --quality 7", "for --quality"},
        {"--offscreen --frames 0", "for --frames"},
        {"--headless --script missing.script", "error: cannot read the script missing.script"},
        // Neither XDG_DATA_HOME nor HOME names a folder: none is guessed (the current directory was).
        {"--headless --script s.script", "error: no data folder", "-u HOME -u XDG_DATA_HOME"},
        {"--headless --script s.script", "error: no data folder", "HOME= XDG_DATA_HOME="},
    };
    for (const Case& c : cases) {
        Ran ran = runShell(dir, "env -u TAMBREL_DATA_DIR " + c.environment + " \"$EXE\" " + c.args);
        EXPECT_EQ(ran.status, 1) << c.args << ": " << ran.output;
        EXPECT_NE(ran.output.find(c.error), std::string::npos) << c.args << ": " << ran.output;
        for (const char* made : {"home", "xdg", "tambrel.log", "tambrel.lock", "stavhry18.dat"}) {
            EXPECT_FALSE(fs::exists(dir / made)) << c.args << " made " << made;
        }
    }
    // The data folder named by TAMBREL_DATA_DIR alone is enough.
    Ran ran = runShell(dir, "env -u HOME -u XDG_DATA_HOME TAMBREL_DATA_DIR=\"$PWD/t\" \"$EXE\" --headless "
                            "--script s.script");
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_TRUE(fs::exists(dir / "t" / "tambrel.log"));
}

// The first run sets up a game of its own and throws; a second run on the same folder, headless or in a
// window, is refused at once, and the first run's game is what the folder holds when it quits.
TEST_F(AppProcess, ASecondRunOnTheFolderIsRefusedAndNothingOfTheFirstIsLost) {
    const std::string first = readBytes(fs::path(TAMBREL_APP_TESTS) / "throw_and_state.script");
    for (int trial = 0; trial < 8; ++trial) {
        fs::remove(dir / model::saveFileName);
        const std::string name = "Prvý " + std::to_string(trial);
        std::string setUp = first;
        for (std::size_t at; (at = setUp.find("Hráč 1")) != std::string::npos;) {
            setUp.replace(at, std::string("Hráč 1").size(), name);
        }
        Game a(dir, script(setUp + "print txtPocetKol\nwait 100000\n", "a.script"), "", "a.txt");
        ASSERT_TRUE(a.waitFor("\"pocHodov\": 1")) << a.output();
        const std::string held = readBytes(dir / model::saveFileName);

        const bool window = trial % 2 == 1;
        Game b(dir,
               window ? std::string("--offscreen --frames 5")
                      : script("tap tlNovaHra\ntap InpFmenoHraca\ntype Druhý\nkey enter\ntap tlHraj\n",
                               "b.script"),
               "", "b.txt");
        EXPECT_EQ(b.wait(), 1) << b.output();
        EXPECT_NE(b.output().find("error: the data folder " + dir.path().string() + " is in use"),
                  std::string::npos)
            << b.output();
        EXPECT_EQ(readBytes(dir / model::saveFileName), held) << "the second run saved nothing";

        a.signal(SIGTERM);
        EXPECT_EQ(a.wait(), 128 + SIGTERM) << a.output();
        stavHry back = saved();
        ASSERT_EQ(back.hraci.pocHracov, 2) << "trial " << trial;
        EXPECT_EQ(back.hraci.getHrac(0).meno, name);
        EXPECT_EQ(back.hraci.getHrac(0).pocHodov, 1);
    }
}

// In a window the player reads why: a held folder gives a window with Quit only over no game at all, an
// unreadable save a window over the main menu. Neither is drawn when nothing is wrong.
TEST_F(AppProcess, AWindowRunShowsThePlayerWhyInAWindow) {
    const std::string shot = "--offscreen --frames 8 --screenshot '" + (dir / "shot.png").string() + "'";
    {
        Game plain(dir, shot);
        EXPECT_EQ(plain.wait(), 0) << plain.output();
        EXPECT_LT(noticeTitlePixels(dir / "shot.png"), 100);
    }
    {
        saveThreePlayers();
        Game a(dir, script("scene hlScena\nprint txtPocetKol\nwait 100000\n", "a.script"), "", "a.txt");
        ASSERT_TRUE(a.waitFor("7\n")) << a.output();
        Game b(dir, shot, "", "b.txt");
        EXPECT_EQ(b.wait(), 1) << b.output();
        EXPECT_GT(noticeTitlePixels(dir / "shot.png"), 8000) << "the notice";
    }
    fs::remove(dir / model::saveFileName);
    fs::create_directory(dir / model::saveFileName);
    Game c(dir, shot);
    // The run could not save, and its exit status says so as a scripted run's does.
    EXPECT_EQ(c.wait(), 1) << c.output();
    EXPECT_GT(noticeTitlePixels(dir / "shot.png"), 8000) << "the notice";
}

TEST_F(AppProcess, AKilledRunsLockNeverBlocksTheNextStart) {
    saveThreePlayers();
    for (int trial = 0; trial < 3; ++trial) {
        Game a(dir, script("scene hlScena\nprint txtPocetKol\nwait 100000\n", "a.script"), "", "a.txt");
        ASSERT_TRUE(a.waitFor("7\n")) << a.output();
        a.signal(SIGKILL);
        EXPECT_EQ(a.wait(), -1);
        Game b(dir, script("scene hlScena\nprint txtPocetKol\n", "b.script"), "", "b.txt");
        EXPECT_EQ(b.wait(), 0) << b.output();
        EXPECT_NE(b.output().find("7\n"), std::string::npos) << b.output();
    }
}

// A terminal closed (SIGHUP) or Ctrl+\ (SIGQUIT) ends the run as SIGTERM does, through one save, also when
// they keep coming during a save of megabytes.
TEST_F(AppProcess, HangupAndQuitSaveAndEndTheRunAsTerminateDoes) {
    for (int sig : {SIGHUP, SIGQUIT}) {
        stavHry state = model_test::threePlayers();
        state.hraci.aktualHrac = 0;
        state.logAutomatu = model_test::bigLog(4 << 20).logAutomatu;
        ASSERT_FALSE(model::writeStateFile(dir / model::saveFileName, state));
        fs::remove(dir / "tambrel.log");
        Game game(dir, script("scene hlScena\nprint txtPocetKol\nwait 100000\n"));
        ASSERT_TRUE(game.waitFor("7\n")) << game.output();
        for (int i = 0; i < 2000 && !game.exited(); ++i) {
            game.signal(sig);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        EXPECT_EQ(game.exited() ? game.status() : game.wait(), 128 + sig) << game.output();
        stavHry back = saved();
        EXPECT_NE(back.logAutomatu.find("------- STOP -------"), std::string::npos);
        EXPECT_EQ(back.logAutomatu.find("------- STOP -------"),
                  back.logAutomatu.rfind("------- STOP -------"));
        EXPECT_EQ(back.hraci, state.hraci);
        EXPECT_NE(logFile().find("quitting on signal " + std::to_string(sig)), std::string::npos);
    }
}

// SIGUSR1, SIGUSR2 and SIGPIPE are ignored: the run goes on, and ends (and saves) when told to.
TEST_F(AppProcess, UserSignalsAndSigpipeAreIgnored) {
    saveThreePlayers();
    Game game(dir, script("scene hlScena\nprint txtPocetKol\nwait 100000\n"));
    ASSERT_TRUE(game.waitFor("7\n")) << game.output();
    for (int sig : {SIGUSR1, SIGUSR2, SIGPIPE}) {
        for (int i = 0; i < 3; ++i) {
            game.signal(sig);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(game.exited()) << game.output();
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(), 128 + SIGTERM) << game.output();
    EXPECT_NE(saved().logAutomatu.find("------- STOP -------"), std::string::npos);
}

// A script's output into a pipe that nobody reads any more: the write fails, the script stops there with an
// error, and the run quits through its save instead of dying of SIGPIPE.
TEST_F(AppProcess, AClosedPipeFailsTheScriptInsteadOfKillingTheRun) {
    saveThreePlayers();
    writeBytes(dir / "s.script", "scene hlScena\nprint txtPocetKol\nprint txtPocetKol\n");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const std::string data = dir.path().string(), scriptFile = (dir / "s.script").string(),
                      err = (dir / "err.txt").string();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(e, 2);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(TAMBREL_EXE, TAMBREL_EXE, "--headless", "--data-dir", data.c_str(), "--script",
                scriptFile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_NE(readBytes(err).find("error: script line 2: cannot write the output"), std::string::npos)
        << readBytes(err);
    EXPECT_NE(saved().logAutomatu.find("------- STOP -------"), std::string::npos) << "saved at quit";
}

// A save that is there but cannot be read: left as it is, and the run that could not save says so with an
// error line and, in a script, a failing exit status. A window run logs it and goes on.
TEST_F(AppProcess, AnUnreadableSaveFailsAScriptedRunAndIsLeftAsItIs) {
    const fs::path save = dir / model::saveFileName;
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<bool()> stillThere;
    };
    const std::vector<Case> cases = {
        {"folder", [&] { fs::create_directory(save); },
         [&] { return fs::is_directory(fs::symlink_status(save)); }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); },
         [&] { return fs::is_fifo(fs::symlink_status(save)); }},
        {"dangling link", [&] { fs::create_symlink(dir / "nowhere", save); },
         [&] { return fs::is_symlink(fs::symlink_status(save)) && !fs::exists(dir / "nowhere"); }},
    };
    for (const Case& c : cases) {
        for (const std::string& args :
             {script("scene hlScena\nframes 2\n"), std::string("--offscreen --scene hlScena --frames 3")}) {
            fs::remove_all(save);
            fs::remove(dir / "tambrel.log");
            c.plant();
            Game game(dir, args);
            EXPECT_EQ(game.wait(), 1) << c.what << ", " << args << ": " << game.output();
            EXPECT_NE(logFile().find("error: cannot read save file " + save.string()), std::string::npos)
                << c.what << ": " << logFile();
            EXPECT_NE(logFile().find("error: the game is not saved: " + save.string()), std::string::npos)
                << c.what << ": " << logFile();
            EXPECT_EQ(logFile().find("info: the game is not saved"), std::string::npos);
            EXPECT_TRUE(c.stillThere()) << c.what;
        }
    }

    // A file the player may not read: as an ordinary user (root reads any file), in a folder open to all.
    fs::remove_all(save);
    fs::remove(dir / "tambrel.log");
    ASSERT_FALSE(model::writeStateFile(save, model_test::threePlayers()));
    const std::string before = readBytes(save);
    fs::permissions(save, fs::perms::none);
    fs::permissions(dir.path(), fs::perms::all);
    writeBytes(dir / "s.script", "scene hlScena\nframes 2\n");
    const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    Ran ran = runShell(dir, asUser + "\"$EXE\" --headless --data-dir \"$PWD\" --script s.script");
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ran.status, 1) << ran.output;
    EXPECT_NE(ran.output.find("Permission denied"), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("error: the game is not saved: " + save.string()), std::string::npos)
        << ran.output;
    EXPECT_EQ(readBytes(save), before);
}

} // namespace
