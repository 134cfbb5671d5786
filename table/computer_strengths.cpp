// The stronger computer players: which strength each seat plays at, and their choice after a scoring throw
// (from dice/optimum/strengths.h). They play the seed computer's own turn (computer_player.cpp): the same
// paced releases of the dice, taps on each die they take, log lines and words on the speech line.

#include "dice/optimum/strengths.h"
#include "menus/hints.h"
#include "menus/nastavenia.h"
#include "model/beh_hry.h"
#include "table/sila.h"
#include "table/text_skript.h"

#include <algorithm>
#include <vector>

namespace {
struct Poradie {
    std::vector<optimum::Strength> p;
};
std::vector<optimum::Strength>& poradie() {
    return BehHry::aktualny().owned<Poradie>().p;
}

optimum::Table stol(const stavHry& s) {
    optimum::Table t;
    for (int i = 0; i < s.hraci.pocHracov; ++i) {
        t.totals.push_back(s.hraci.getHrac(i).body);
    }
    t.seat = s.hraci.aktualHrac;
    t.limit = s.bodovaHranica;
    t.bankrupt = s.povolenyBankrot;
    t.lastRound = s.koniecHry;
    return t;
}
} // namespace

namespace sila {

optimum::Strength preHraca(int seat) {
    const auto& p = poradie();
    if (!p.empty()) {
        return seat >= 0 && static_cast<std::size_t>(seat) < p.size() ? p[static_cast<std::size_t>(seat)]
                                                                      : optimum::Strength::seed;
    }
    return hints::strength(nastavenia::priecinokDat());
}

void nastavPrePoradie(std::vector<optimum::Strength> sily) {
    poradie() = std::move(sily);
}

} // namespace sila

optimum::Choice TextSkript::volbaSily(optimum::Strength sila) const {
    const stavHry& s = *nastavenia::varStavHry();
    const Dieces& kocky = *allK_;
    const optimum::Counts hod = kocky.volne();
    const int body = std::max(0, kocky.bodyAktualHodu);
    return sila == optimum::Strength::expert ? optimum::expertChoice(hod, body, stol(s))
                                             : optimum::strongChoice(hod, body);
}
