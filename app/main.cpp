// The tambrel executable: everything is in the engine and in the game's libraries, whose components
// register themselves by name for the scene files.

#include "config/build_config.h"
#include "engine/ads/local_ads.h"
#include "engine/app/runner.h"
#include "engine/core/options.h"
#include "engine/platform/platform.h"
#include "engine/services/local_game_services.h"
#include "menus/nastavenia.h"
#include "model/beh_hry.h"
#include "tools/state_json/state_json.h"

#include <iostream>
#include <string>

#ifdef TAMBREL_WINDOW_MODE
#include "engine/render/window_main.h"
#endif
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_platform.h"
#endif

namespace {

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

// The game's own start, once the runner holds the data folder: the services' profile and the saved game
// are read only by the run that holds the folder. The main menu loads the game state when it first starts;
// a scene opened by name in its place (--scene hlScena, for a look at the table) gets the saved game the
// menu would have loaded.
void pripravHru(const engine::Options& volby) {
    nastavenia::priecinokDat() = engine::platform::dataFolder();
    nastavSluzby();
    if (!volby.scene.empty() && volby.scene != engine::kStartScene) {
        nastavenia::nacitajStavHry();
    }
}

} // namespace

int main(int argc, char** argv) {
#ifdef TAMBREL_WINDOW_MODE
    constexpr bool okno = true;
#else
    constexpr bool okno = false;
#endif
    // The whole command line is checked before anything of the run exists: --help, --version and a
    // mistyped option or value end the run before the data folder or the log is touched.
    const auto volby = engine::parseOptions(argc, argv, okno);
    // Everything of the game that lasts the whole run.
    BehHry behHry;
    if (auto status = engine::answerInfoOptions(volby, okno, std::cout, std::cerr)) {
        return *status;
    }
    const auto stav = [] {
        return nastavenia::varStavHry() ? tool::stateToJson(*nastavenia::varStavHry()) : std::string("null");
    };
    engine::Runner::setStateText(stav);
#ifdef __EMSCRIPTEN__
    engine::platform::web::setStateText(stav);
#endif
    const auto priprava = [&] { pripravHru(*volby); };
#ifdef TAMBREL_WINDOW_MODE
    return engine::windowMain(*volby, priprava);
#else
    // Without a window only scripts run; they start at the main menu like a player.
    return engine::runMain(*volby, priprava);
#endif
}
