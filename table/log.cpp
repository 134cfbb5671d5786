// The game log: a running text of what the computer players do at the table, kept in the game state so
// that it survives leaving the table and quitting.

#include "dice/die.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"

#include <string>

namespace {
// One entry per die in set order: the face value and a space for a die that `ukaz` accepts, ". " for the
// others.
template <class Ukaz> std::string zoznamKociek(const Dieces& kocky, Ukaz ukaz) {
    std::string zoznam;
    for (const Die* d : kocky.k) {
        if (ukaz(*d)) {
            zoznam += std::to_string(d->ustalenaHodnotaKocky + 1);
            zoznam += ' ';
        } else {
            zoznam += ". ";
        }
    }
    return zoznam;
}
} // namespace

void TextSkript::pridajDoLogu(const std::string& udaje) {
    if (!nastavenia::varStavHry()) {
        return;
    }
    std::string& log = nastavenia::varStavHry()->logAutomatu;
    log += udaje;
    nastavText("txtLog", log);
}

void TextSkript::hodeneKockyDoLogu() {
    std::string zoznam = zoznamKociek(*allK_, [](const Die& d) { return d.isEnabled; });
    pridajDoLogu(LMan_.getString("LogHodene") + zoznam + "\r\n");
}

void TextSkript::vybrateKockyDoLogu() {
    std::string zoznam = zoznamKociek(*allK_, [](const Die& d) { return d.isSelected && d.isEnabled; });
    pridajDoLogu(LMan_.getString("LogZvolene") + zoznam + "\r\n");
}
