#pragma once
// Which strength each computer player of the table plays at: the one setting of the settings screen for
// every seat, unless a run that plays without that screen (the sim) has given a strength per seat.

#include "dice/optimum/strengths.h"

#include <vector>

namespace sila {

// The strength of the computer player at `seat`.
optimum::Strength preHraca(int seat);
// One strength per seat, in seat order, in place of the setting; an empty list gives the setting back.
void nastavPrePoradie(std::vector<optimum::Strength> sily);

} // namespace sila
