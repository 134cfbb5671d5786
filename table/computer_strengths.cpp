// The stronger computer players' turn. It is the seed computer's turn in all it shows and does: the same
// paced releases of the dice, the same taps on each die it takes, the same log lines and the same words on
// the speech line; only its choices after each scoring throw come from dice/optimum/strengths.h.

#include "dice/die.h"
#include "dice/optimum/strengths.h"
#include "engine/core/game_object.h"
#include "menus/hints.h"
#include "menus/nastavenia.h"
#include "table/sila.h"
#include "table/text_skript.h"

#include <string>

namespace {
constexpr engine::Color zelena{0, 1, 0, 1};
// The same pauses as the seed computer's: after each tap, looks at the dice until all rest, and the pause
// once they do.
constexpr float pauzaPoTuknuti = 0.1f;
constexpr float pauzaCakaniaNaKocky = 0.3f;
constexpr float pauzaPoDopade = 1.0f;

std::vector<optimum::Strength>& poradie() {
    static std::vector<optimum::Strength> p;
    return p;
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

engine::Sequence TextSkript::tahSily(optimum::Strength sila) {
    const stavHry& s = *nastavenia::varStavHry();
    Dieces& kocky = *allK_;
    const float p = s.rychlostAutomatuSec / 3 + 0.3f;
    koniecHodu = false;

    for (;;) {
        mozemOpakovatHod = false;
        if (kocky.pocSelected >= 1) {
            vybrateKockyDoLogu();
        }
        hodKockami();
        while (!kocky.vsetkyHodene()) {
            co_await engine::waitSeconds(pauzaCakaniaNaKocky);
        }
        co_await engine::waitSeconds(pauzaPoDopade);
        if (!kocky.jePovolenySelect) {
            break; // the throw scored nothing: the table has said so and the turn is over
        }

        const optimum::Counts hod = kocky.volne();
        const int body = std::max(0, kocky.bodyAktualHodu);
        const optimum::Choice volba = sila == optimum::Strength::expert
                                          ? optimum::expertChoice(hod, body, stol(s))
                                          : optimum::strongChoice(hod, body);
        // The chosen dice, tapped one by one in die order, a pause after each face's group as the seed does.
        optimum::Counts zostava = volba.selection;
        for (int stena = 0; stena < 6; ++stena) {
            bool tukol = false;
            for (Die* d : kocky.k) {
                const int f = d->ustalenaHodnotaKocky;
                if (f == stena && d->isEnabled && !d->isSelected &&
                    zostava[static_cast<std::size_t>(f)] > 0) {
                    --zostava[static_cast<std::size_t>(f)];
                    d->oznacKocku();
                    tukol = true;
                    co_await engine::waitSeconds(pauzaPoTuknuti);
                }
            }
            if (tukol) {
                co_await engine::waitSeconds(p);
            }
        }
        if (volba.throwOn && kocky.jePovolenyHod) {
            continue;
        }
        if (kocky.pocSelected >= 1) {
            vybrateKockyDoLogu();
        }
        break;
    }

    txtPChlaska(poNulovomHode() ? " " : LMan_.getString("Koncim"), zelena);
    co_await engine::waitSeconds(s.rychlostAutomatuSec);
    if (citajText("txtMaloStaci") != hlaskaNic_) {
        pridajDoLogu(LMan_.getString("LogKoncim") + "\r\n");
    }
    dalsiHrac();
}
