#pragma once
// What a test sets on the table's controller to reach a state at once (the clock near an hour, the
// advertising's cadence, the leave-the-table window shown), where the table itself would take a whole game
// to get there. The controller names this struct its friend; the game's code reads the same state through
// the controller's read-only accessors.

#include "table/text_skript.h"

#include <memory>
#include <string>

struct TextSkriptPristup {
    static std::string formatCasu(int h, int m, int s) { return TextSkript::formatCasu(h, m, s); }
    static double& timer(TextSkript& t) { return t.timer_; }
    static int& R(TextSkript& t) { return t.R_; }
    static bool& zobrazDialogUkoncenia(TextSkript& t) { return t.zobrazDialogUkoncenia_; }
    static bool& panelHracovIsOpen(TextSkript& t) { return t.panelHracovIsOpen_; }
    static int& PCaleboClovek(TextSkript& t) { return t.PCaleboClovek_; }
    static int& bodyAktualnehoVitaza(TextSkript& t) { return t.bodyAktualnehoVitaza_; }
    static std::unique_ptr<Dieces>& allK(TextSkript& t) { return t.allK_; }
};
