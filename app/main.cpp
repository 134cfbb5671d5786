// The tambrel executable: everything is in the engine and in the game's libraries, whose components
// register themselves by name for the scene files.

#include "engine/platform/platform.h"
#include "menus/nastavenia.h"

#include <string>
#include <vector>

#ifdef TAMBREL_WINDOW_MODE
#include "engine/render/window_main.h"
#else
#include "engine/core/runner.h"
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

// Until the menus exist the window opens the table at once: with the saved game, or with two persons
// when there is none, it has no players or it is finished.
[[maybe_unused]] void pripravStol(std::vector<char*>& args) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        if (a == "--headless" || a == "--scene") {
            return; // a script or a named scene opens what it needs
        }
    }
    nastavenia::nacitajStavHry();
    stavHry& s = *nastavenia::varStavHry;
    if (s.hraci.pocHracov == 0 || s.koniecHry) {
        s.hraci.zrusAllHracov();
        s.hraci.pridajHraca("Hráč 1", 0);
        s.hraci.pridajHraca("Hráč 2", 0);
        s.novaHra();
    }
    static char volba[] = "--scene";
    static char meno[] = "hlScena";
    args.push_back(volba);
    args.push_back(meno);
}

} // namespace

int main(int argc, char** argv) {
    nastavPriecinokDat(argc, argv);
#ifdef TAMBREL_WINDOW_MODE
    std::vector<char*> args(argv, argv + argc);
    pripravStol(args);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    return engine::windowMain(n, args.data());
#else
    // Without a window only scripts run; they open their scenes themselves.
    return engine::runMain(argc, argv);
#endif
}
