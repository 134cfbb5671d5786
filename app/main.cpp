// The tambrel executable: everything is in the engine and in the game's libraries, whose components
// register themselves by name for the scene files.

#include "config/build_config.h"
#include "engine/ads/local_ads.h"
#include "engine/core/log.h"
#include "engine/core/runner.h"
#include "engine/platform/platform.h"
#include "engine/services/local_game_services.h"
#include "menus/nastavenia.h"
#include "tools/state_json/state_json.h"

#include <iostream>
#include <string>

#ifdef TAMBREL_WINDOW_MODE
#include "engine/render/window_main.h"
#endif

namespace {

// The save file lives in the data folder that --data-dir names (the runner sets the same folder again).
void nastavPriecinokDat(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--data-dir") {
            engine::platform::setDataFolder(argv[i + 1]);
        }
    }
    nastavenia::priecinokDat = engine::platform::dataFolder();
    // Before the state is loaded, so that its errors reach the log file too; the runner reopens the same
    // file and reports a failure to open it.
    engine::openLogFile(engine::platform::dataPath("tambrel.log"));
}

// The main menu loads the game state when it first starts. A scene opened by name in its place (--scene
// hlScena, for a look at the table) gets the saved game the menu would have loaded.
void nacitajStavPreScenu(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--scene" && std::string(argv[i + 1]) != engine::kStartScene) {
            nastavenia::nacitajStavHry();
        }
    }
}

// The desktop build's game services and advertising: the computer's user with a profile in the data folder,
// and house ads for the ad-free edition, both drawn by the game.
void nastavSluzby() {
    engine::services::Catalogue katalog;
    for (const auto& a : build_config::achievements) {
        katalog.achievements.push_back({a.id, a.title, a.steps});
    }
    for (const auto& l : build_config::leaderboards) {
        katalog.leaderboards.push_back({l.id, l.title});
    }
    engine::services::install(std::make_unique<engine::services::LocalGameServices>(
        std::move(katalog), engine::platform::dataPath("game_services.json")));
    engine::ads::install(std::make_unique<engine::ads::LocalAds>(build_config::storeLinkAdFree));
}

} // namespace

int main(int argc, char** argv) {
#ifdef TAMBREL_WINDOW_MODE
    constexpr bool okno = true;
#else
    constexpr bool okno = false;
#endif
    // --help, --version and a mistyped option end the run before the data folder or the log is touched.
    if (auto status = engine::answerInfoOptions(argc, argv, okno, std::cout, std::cerr)) {
        return *status;
    }
    nastavPriecinokDat(argc, argv);
    nastavSluzby();
    nacitajStavPreScenu(argc, argv);
    engine::Runner::setStateText([] {
        return nastavenia::varStavHry ? tool::stateToJson(*nastavenia::varStavHry) : std::string("null");
    });
#ifdef TAMBREL_WINDOW_MODE
    return engine::windowMain(argc, argv);
#else
    // Without a window only scripts run; they start at the main menu like a player.
    return engine::runMain(argc, argv);
#endif
}
