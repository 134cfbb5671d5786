#include "menus/nastavenia.h"

#include "engine/core/log.h"
#include "model/save_file.h"

std::unique_ptr<stavHry> nastavenia::varStavHry;
std::filesystem::path nastavenia::priecinokDat;

std::filesystem::path nastavenia::cestaStavHry() {
    return priecinokDat / model::saveFileName;
}

void nastavenia::nacitajStavHry() {
    if (varStavHry) {
        return;
    }
    if (priecinokDat.empty()) {
        // Only headless runs that never set a folder get here; the app always sets one.
        engine::logInfo(
            "no persistent data folder is set; the game starts with the defaults and is not saved");
        varStavHry = std::make_unique<stavHry>();
        return;
    }
    model::LoadResult loaded = model::loadFromFolder(priecinokDat);
    for (const auto& line : loaded.errors) {
        engine::logError(line);
    }
    varStavHry = std::make_unique<stavHry>(std::move(loaded.state));
}

void nastavenia::ulozStavHry() {
    if (!varStavHry || priecinokDat.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(priecinokDat, ec);
    if (auto problem = model::writeStateFile(cestaStavHry(), *varStavHry)) {
        engine::logError(*problem);
    }
}
