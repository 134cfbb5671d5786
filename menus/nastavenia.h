#pragma once
// The settings controller's class. For now it holds only the one game state of the run and its save file;
// the settings screen joins it later.

#include "model/stav_hry.h"

#include <filesystem>
#include <memory>

class nastavenia {
public:
    // The one game state, shared by every scene; null until the main menu has loaded or created it.
    static std::unique_ptr<stavHry> varStavHry;
    static const char* const list[4]; // the language names, in the order of stavHry::indexJazyka

    // The persistent data folder that holds the save file. The app sets it at start-up; tests set their own.
    static std::filesystem::path priecinokDat;

    // The main menu's load at its scene start: does nothing when the state is already in memory; otherwise
    // deletes the obsolete file, reads the save file or takes the defaults. A file that cannot be read is
    // logged as one error line, renamed aside and replaced by the defaults.
    static void nacitajStavHry();

    // Writes varStavHry to the save file (atomically: the previous file survives a failed save). A failure
    // is logged; nothing is saved while there is no state or no data folder.
    static void ulozStavHry();

    // The save file's path: the data folder followed by "/stavhry18.dat".
    static std::filesystem::path cestaStavHry();
};
