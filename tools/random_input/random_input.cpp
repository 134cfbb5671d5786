// tambrel-random-input: drives the game headless with random input over its four scenes, as a careless or
// hostile person would: taps on named objects and on random points, drags, keys (Escape, Enter,
// Backspace, …), random bytes typed or pasted into the name field, waits, scene switches, the state printed,
// quits and restarts on the same data folder. After every run the save file must load and hold names of
// valid UTF-8 within the name field's 20 characters; any other outcome ends the tool with status 1.
//
//   tambrel-random-input --data-dir DIR [--seed S] [--commands N]
//
// A restart drops the run's App and game state and starts again at the main menu from the files of the
// folder, as a new process would; the game services and advertising stand-ins live on, as the machine's
// would. A paste arrives as the text event the window makes of the clipboard's bytes.

#include "config/build_config.h"
#include "engine/ads/local_ads.h"
#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/utf8.h"
#include "engine/gui/gui.h"
#include "engine/platform/platform.h"
#include "engine/services/local_game_services.h"
#include "menus/nastavenia.h"
#include "model/save_file.h"
#include "tools/state_json/state_json.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNameLimit = 20; // the name field's characterLimit in the set-up scene
const char* const kScenes[] = {"hlMenu", "novaHra", "nastavenia", "hlScena"};
const engine::Key kKeys[] = {engine::Key::Escape, engine::Key::Enter, engine::Key::Backspace,
                             engine::Key::Delete, engine::Key::Tab,   engine::Key::Space,
                             engine::Key::Left,   engine::Key::Right, engine::Key::Up,
                             engine::Key::Down,   engine::Key::Home,  engine::Key::End};
// Bytes that broke names before, among the random ones.
const char* const kKnownBad[] = {"\xf8\x88\x80\x80\x80"
                                 "abcdefghijklmnopq\xc3",
                                 "Ab\xff\xfe\xc0\x80\xed\xa0\x80Z",
                                 "\xed\xa0\x80",
                                 "\xf4\x90\x80\x80",
                                 "\xc3",
                                 "\xe2\x80",
                                 "\xc1\xbf",
                                 "\xc4\xbd"
                                 "ubo\xc5\xa1",
                                 "\xf0\x9f\x8e\xb2"};

// Bytes outside printable ASCII as \\xHH, so that a broken name neither breaks the line nor reaches the
// terminal raw.
std::string escaped(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

class Driver {
public:
    Driver(fs::path folder, std::uint64_t seed) : folder_(std::move(folder)), rng_(seed) {}

    int run(long commands) {
        long done = 0;
        while (done < commands) {
            ++runs_;
            start();
            while (done < commands && !runner_->app().finished()) {
                ++done;
                if (!step()) {
                    break; // a restart
                }
                if (!namesValid(*nastavenia::varStavHry(),
                                "in memory after command " + std::to_string(done))) {
                    return 1;
                }
            }
            if (!stop()) {
                return 1;
            }
        }
        std::cout << "random input: " << done << " commands, " << runs_ << " runs, " << saves_
                  << " saves loaded, " << names_ << " names checked, " << typed_
                  << " texts typed or pasted\n";
        return 0;
    }

private:
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void start() {
        nastavenia::varStavHry().reset();
        runner_ = std::make_unique<engine::Runner>(1.0f / 50, engine::Vec2{1280, 720});
        (void)runner_->loadScene("hlMenu");
        runner_->frames(1);
    }

    // Quits as a person closes the game, then checks what the run left in the folder.
    bool stop() {
        if (!runner_->app().finished()) {
            runner_->app().quit();
            runner_->app().frame();
        }
        runner_.reset();
        nastavenia::varStavHry().reset();
        const fs::path save = folder_ / model::saveFileName;
        model::ReadResult read = model::readStateFile(save);
        if (!read.state) {
            std::cerr << "random input: run " << runs_ << " left a save that does not load: " << read.error
                      << "\n";
            return false;
        }
        ++saves_;
        return namesValid(*read.state, "in the save after run " + std::to_string(runs_));
    }

    bool namesValid(const stavHry& s, const std::string& where) {
        for (int i = 0; i < s.hraci.pocHracov; ++i) {
            const std::string& name = s.hraci.getMeno(i);
            ++names_;
            if (!engine::isValidUtf8(name) || engine::utf8Length(name) > kNameLimit) {
                std::cerr << "random input: " << where << ": player " << i + 1 << " is named \""
                          << escaped(name) << "\" (" << name.size() << " bytes), not valid UTF-8 within "
                          << kNameLimit << " characters\n";
                return false;
            }
        }
        return true;
    }

    std::string randomBytes(std::size_t most) {
        std::string text;
        const std::size_t n = below(most + 1);
        while (text.size() < n) {
            const std::size_t kind = below(10);
            if (kind < 5) {
                text += static_cast<char>(below(256));
            } else if (kind < 8) {
                text += static_cast<char>('a' + below(26));
            } else {
                text += kKnownBad[below(std::size(kKnownBad))];
            }
        }
        return text;
    }

    // A named object of the running scene that a tap can reach, or a button of an immediate-mode window.
    std::string randomTarget() {
        std::vector<std::string> names;
        if (engine::Scene* scene = runner_->app().scene()) {
            for (engine::GameObject* o : scene->objects()) {
                if (o->activeInHierarchy() && !o->name().empty()) {
                    names.push_back(o->name());
                }
            }
        }
        for (const auto& item : engine::gui::lastPass()) {
            if (item.kind == engine::gui::DrawnItem::Kind::Button) {
                names.push_back(item.text);
            }
        }
        return names.empty() ? std::string("tlNovaHra") : names[below(names.size())];
    }

    engine::Vec2 randomPoint() { return {between(-20, 1300), between(-20, 740)}; }

    // One command; false asks for a restart.
    bool step() {
        engine::Runner& r = *runner_;
        const std::size_t pick = below(100);
        if (pick < 30) {
            (void)r.tap(randomTarget());
        } else if (pick < 40) {
            r.tapAt(randomPoint());
        } else if (pick < 46) {
            r.drag(randomPoint(), randomPoint(), between(0, 0.4f));
        } else if (pick < 58) {
            r.pressKey(kKeys[below(std::size(kKeys))], chance(0.2) ? between(0, 0.3f) : 0);
        } else if (pick < 72) {
            // Into the name field when the set-up shows it, else wherever the focus is.
            if (r.find("InpFmenoHraca") && chance(0.8)) {
                (void)r.tap("InpFmenoHraca");
            }
            r.type(randomBytes(40));
            ++typed_;
        } else if (pick < 76) {
            // Ctrl+V: the clipboard's bytes, sometimes many of them.
            r.type(randomBytes(chance(0.1) ? 20000 : 200));
            ++typed_;
        } else if (pick < 82) {
            r.waitRealSeconds(between(0, 1.5f));
        } else if (pick < 88) {
            r.frames(static_cast<int>(below(30)) + 1);
        } else if (pick < 93) {
            (void)r.loadScene(kScenes[below(std::size(kScenes))]);
            r.frames(1);
        } else if (pick < 98) {
            // The `state` command of scripts.
            if (nastavenia::varStavHry()) {
                (void)tool::stateToJson(*nastavenia::varStavHry());
            }
        } else {
            return false;
        }
        return true;
    }

    fs::path folder_;
    std::mt19937_64 rng_;
    std::unique_ptr<engine::Runner> runner_;
    long runs_ = 0, saves_ = 0, names_ = 0, typed_ = 0;
};

void installServices() {
    engine::services::Catalogue catalogue;
    for (const auto& a : build_config::achievements) {
        catalogue.achievements.push_back({a.id, a.title, a.steps});
    }
    for (const auto& l : build_config::leaderboards) {
        catalogue.leaderboards.push_back({l.id, l.title});
    }
    engine::services::install(std::make_unique<engine::services::LocalGameServices>(
        std::move(catalogue), engine::platform::dataPath("game_services.json")));
    engine::ads::install(std::make_unique<engine::ads::LocalAds>(build_config::storeLinkAdFree));
}

bool parse(const std::string& text, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

int usage() {
    std::cerr << "usage: tambrel-random-input --data-dir DIR [--seed S] [--commands N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::uint64_t seed = 1, commands = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string v = argv[++i];
        if (a == "--data-dir" && !v.empty()) {
            folder = v;
        } else if (!((a == "--seed" && parse(v, seed)) || (a == "--commands" && parse(v, commands)))) {
            return usage();
        }
    }
    if (folder.empty()) {
        return usage();
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    engine::platform::setDataFolder(folder);
    nastavenia::priecinokDat() = folder;
    // The game's own log lines (a scene switched to the table with nobody to play, and so on) are part of
    // the play; they go to the folder's log, not to the tool's output.
    engine::openLogFile(engine::platform::dataPath("tambrel.log"));
    engine::setLogSink([](engine::LogLevel, std::string_view) {});
    // Random taps reach the rules, privacy and store links: the desktop's opener is replaced by one that
    // opens nothing, so that a run never starts a browser.
    const fs::path bin = fs::path(folder) / "bin";
    fs::create_directories(bin, ec);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all, ec);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    installServices();
    std::cout << "random input: seed " << seed << ", data folder " << folder << "\n";
    return Driver(folder, seed).run(static_cast<long>(commands));
}
