// The tambrel executable: everything is in the engine and in the game's libraries, whose components
// register themselves by name for the scene files.

#include "engine/core/runner.h"
#include "engine/platform/platform.h"
#include "menus/nastavenia.h"
#include "tools/state_json/state_json.h"

#include <string>
#include <vector>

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
}

// Until the menus exist the game state is prepared here, in a window and in scripts alike: the saved
// game, or two persons when there is none, it has no players or it is finished.
void pripravStavHry() {
    nastavenia::nacitajStavHry();
    stavHry& s = *nastavenia::varStavHry;
    if (s.hraci.pocHracov == 0 || s.koniecHry) {
        s.hraci.zrusAllHracov();
        s.hraci.pridajHraca("Hráč 1", 0);
        s.hraci.pridajHraca("Hráč 2", 0);
        s.novaHra();
    }
    engine::Runner::setStateText([] {
        return nastavenia::varStavHry ? tool::stateToJson(*nastavenia::varStavHry) : std::string("null");
    });
}

// A window run without a script or a named scene opens the table.
[[maybe_unused]] void otvorStol(std::vector<char*>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "--headless" || a == "--scene" || a == "--script") {
            return; // a script or a named scene opens what it needs
        }
    }
    static char volba[] = "--scene";
    static char meno[] = "hlScena";
    args.push_back(volba);
    args.push_back(meno);
}

} // namespace

int main(int argc, char** argv) {
    nastavPriecinokDat(argc, argv);
    pripravStavHry();
#ifdef TAMBREL_WINDOW_MODE
    std::vector<char*> args(argv, argv + argc);
    otvorStol(args);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    return engine::windowMain(n, args.data());
#else
    // Without a window only scripts run; they open their scenes themselves.
    return engine::runMain(argc, argv);
#endif
}
