#include "menus/nastavenia.h"

#include "engine/app/app.h"
#include "engine/app/notice.h"
#include "engine/core/log.h"
#include "model/save_file.h"

std::filesystem::path nastavenia::cestaStavHry() {
    return priecinokDat() / model::saveFileName;
}

void nastavenia::nacitajStavHry() {
    if (varStavHry()) {
        return;
    }
    if (priecinokDat().empty()) {
        // Only headless runs that never set a folder get here; the app always sets one.
        engine::logInfo(
            "no persistent data folder is set; the game starts with the defaults and is not saved");
        varStavHry() = std::make_unique<stavHry>();
        return;
    }
    model::LoadResult loaded = model::loadFromFolder(priecinokDat());
    for (const auto& line : loaded.errors) {
        engine::logError(line);
    }
    ulozenieZablokovane() = loaded.mustNotOverwrite;
    varStavHry() = std::make_unique<stavHry>(std::move(loaded.state));
    if (ulozenieZablokovane()) {
        // The player's game is out of reach and this run will not save: they are told before they play a
        // game that would be lost.
        engine::tellPlayer("The saved game cannot be read",
                           "The saved game " + cestaStavHry().string() +
                               " could not be read. It is left as it is, and nothing this run does will "
                               "be saved. Quit, check the file and start again to keep playing that game.");
    }
}

void nastavenia::ulozStavHry() {
    if (!varStavHry() || priecinokDat().empty()) {
        return;
    }
    if (ulozenieZablokovane()) {
        engine::logError("the game is not saved: " + cestaStavHry().string() +
                         " could not be read at the start and is left as it was");
        if (engine::hasApp()) {
            engine::app().setExitStatus(1);
        }
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(priecinokDat(), ec);
    if (auto problem = model::writeStateFile(cestaStavHry(), *varStavHry())) {
        engine::logError(*problem);
        if (engine::hasApp()) {
            engine::app().setExitStatus(1);
        }
    }
}
