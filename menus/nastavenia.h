#pragma once
// The settings screen "nastavenia" and its controller, which also holds the one game state of the run, its
// save file and the language list. The screen's controls are a working copy of the settings: the game
// state changes only on confirm, and the back key leaves without storing anything.

#include "engine/core/component.h"
#include "menus/lang.h"
#include "model/beh_hry.h"
#include "model/stav_hry.h"

#include <filesystem>
#include <memory>

namespace engine {
class Dropdown;
class Slider;
} // namespace engine

class nastavenia : public engine::Component {
public:
    // The screen: the language dropdown of "DropdownLang" and the texts of the language it shows.
    engine::Dropdown* dropdown = nullptr;
    Lang LMan;

    nastavenia();
    void start() override;
    void update() override;
    void onApplicationQuit() override;

    // The dropdown's selection changed: this screen's texts follow it at once.
    void zmenaJazyka();
    // The eight captions, then the speed and quality value labels.
    void nastavJazyk();
    void rychlostAutomatu();
    void kvalitaGrafiky();
    void setBodovuHranicu();
    // Stores the controls into the game state and returns to the main menu (it does not save the file).
    void potvrdNastavenia();

    // The points limit the points slider stands for: its maximum means no limit (100000).
    static int hranicaZoSlidera(const engine::Slider& s);

    // The one game state, shared by every scene; null until the main menu has loaded or created it. It
    // belongs to the run's owner (BehHry), as do the data folder and the save block below.
    static std::unique_ptr<stavHry>& varStavHry() { return BehHry::aktualny().varStavHry; }
    static const char* const list[4]; // the language names, in the order of stavHry::indexJazyka

    // The persistent data folder that holds the save file. The app sets it at start-up; tests set their own.
    static std::filesystem::path& priecinokDat() { return BehHry::aktualny().priecinokDat; }

    // The main menu's load at its scene start: does nothing when the state is already in memory; otherwise
    // deletes the obsolete file, reads the save file or takes the defaults. A damaged file is logged as one
    // error line, renamed aside and replaced by the defaults; a file that exists but cannot be read is
    // logged, left as it is and sets ulozenieZablokovane.
    static void nacitajStavHry();

    // Writes varStavHry to the save file (atomically: the previous file survives a failed save). A failure
    // is logged and gives the run a non-zero exit status where it reports one (scripts); nothing is saved
    // while there is no state, no data folder, or ulozenieZablokovane is set.
    static void ulozStavHry();

    // Set for the run when the save file exists but could not be read: saving would write the defaults over
    // the player's game.
    static bool& ulozenieZablokovane() { return BehHry::aktualny().ulozenieZablokovane; }

    // The save file's path: the data folder followed by "/stavhry18.dat".
    static std::filesystem::path cestaStavHry();
};
