// The computer player: a turn played by timed sequences through exactly the operations a person's touches
// trigger (a tap on a die, the throw, the pass), paced so that a person watching sees each die released,
// each group of dice set aside and each decision.
//
// Every wait is in game time, so the pause curtain (time scale 0) holds the computer as it holds the dice.
// The tap sequences set SubBezi while they run; the turn and the release sequence start one and look at the
// flag right away, which works because a sequence runs up to its first wait inside the call that starts it.

#include "dice/die.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "table/sila.h"
#include "table/text_skript.h"

#include <string>

namespace {
constexpr engine::Color zelena{0, 1, 0, 1};
constexpr int minimumNaZapis = 350; // a turn banks only from this many points on

// A tap sequence waits this long after each of its taps.
constexpr float pauzaPoTuknuti = 0.1f;
// The release sequence: before the first release, between looks at a running release, before the check for
// dice that did not come to rest, and after each re-throw of such a die.
constexpr float pauzaPredUvolnenim = 1.0f;
constexpr float pauzaPocasUvolnenia = 0.3f;
constexpr float pauzaPredKontrolou = 1.5f;
constexpr float pauzaPoOpakovani = 2.0f;
// The turn: looks at the dice until all rest, the pause once they do, and the looks at a whole-set tap.
constexpr float pauzaCakaniaNaKocky = 0.3f;
constexpr float pauzaPoDopade = 1.0f;
constexpr float pauzaKombinacie = 1.0f;
} // namespace

bool TextSkript::mamHodit() {
    const stavHry& s = *nastavenia::varStavHry;
    const Dieces& kocky = *allK;
    const int body = kocky.bodyAktualHodu;
    // T: what the player would have banked after this turn; U: the dice set aside.
    const long long t = static_cast<long long>(body) + s.hraci.getBody();
    const int u = kocky.pocetVybratychKociek();

    if (body < minimumNaZapis) {
        return true;
    }
    if (t > bodyAktualnehoVitaza && t > s.bodovaHranica && u != 6) {
        return false;
    }
    if (u >= 4 && (!s.koniecHry || t >= bodyAktualnehoVitaza) && kocky.pocSelected != 0 && u != 6) {
        return false;
    }
    return kocky.jePovolenyHod;
}

engine::Sequence TextSkript::algoritmus() {
    const stavHry& s = *nastavenia::varStavHry;
    if (const optimum::Strength silnejsi = sila::preHraca(s.hraci.aktualHrac);
        silnejsi != optimum::Strength::seed) {
        startSequence(tahSily(silnejsi));
        co_return;
    }
    Dieces& kocky = *allK;
    // The selection pause, fixed for the whole turn.
    const float p = s.rychlostAutomatuSec / 3 + 0.3f;
    koniecHodu = false;
    // A stop that found all six dice set aside goes back to decide again; when that decision is a stop once
    // more with nothing thrown in between, the same steps would repeat within one frame for ever.
    bool zastavilBezHodu = false;

    for (;;) {
        // Decide.
        if (mamHodit() && !koniecHodu) {
            zastavilBezHodu = false;
            // Throw.
            mozemOpakovatHod = false;
            if (kocky.pocSelected >= 1) {
                vybrateKockyDoLogu();
            }
            hodKockami();

            // Await rest.
            while (!kocky.vsetkyHodene()) {
                co_await engine::waitSeconds(pauzaCakaniaNaKocky);
            }
            co_await engine::waitSeconds(pauzaPoDopade);

            // Whole-set combinations of six fresh dice: every die is tapped.
            if (kocky.pocDisabled() == 0 &&
                (kocky.jePostupkaCisiel() || kocky.suTriParyFX() || kocky.suDveTrojice)) {
                startSequence(oznacallK());
                while (SubBezi) {
                    co_await engine::waitSeconds(pauzaKombinacie);
                }
                continue;
            }

            // All ones, then triples (or more) of threes, fours and sixes, then four or more twos.
            struct Skupina {
                int n;
                int najmenej;
            };
            static constexpr Skupina skupiny[] = {{1, 1}, {3, 3}, {4, 3}, {6, 3}, {2, 4}};
            for (const Skupina& g : skupiny) {
                if (kocky.pocetN(g.n) >= g.najmenej) {
                    startSequence(vyselektujN(g.n));
                }
                while (SubBezi) {
                    co_await engine::waitSeconds(p);
                }
            }

            // Fives and the rest; no five is selected yet, so F(5) counts the fives still lying.
            const int f5 = kocky.pocetN(5);
            const int f2 = kocky.pocetN(2);
            const int u = kocky.pocetVybratychKociek();
            if (f5 >= 3 || f5 + u == 6) {
                startSequence(vyselektujN(5));
            } else if (f2 == 3 && f5 + u == 3) {
                startSequence(vyselektujN(5));
                while (SubBezi) {
                    co_await engine::waitSeconds(p);
                }
                startSequence(vyselektujN(2));
            } else if (mozemOpakovatHod) {
                continue;
            } else if (f5 >= 1) {
                startSequence(vyselektuj5());
            } else if (f2 >= 3) {
                startSequence(vyselektujN(2));
            } else {
                koniecHodu = true; // the throw scored nothing
            }
            while (SubBezi) {
                co_await engine::waitSeconds(p);
            }
            continue;
        }

        // Stop: every five still lying is added before banking.
        startSequence(vyselektujN(5));
        while (SubBezi) {
            co_await engine::waitSeconds(p);
        }
        if (kocky.pocSelected >= 1) {
            vybrateKockyDoLogu();
        }
        if (kocky.pocetVybratychKociek() <= 5 || zastavilBezHodu) {
            koniecHodu = true;
        }
        if (!koniecHodu) {
            // All six dice are set aside: they come back for another throw.
            zastavilBezHodu = true;
            continue;
        }
        break;
    }

    // After a throw that scored nothing the computer did not choose to stop: the info line says what
    // happened, and "I'm throwing" no longer holds either.
    txtPChlaska(poNulovomHode() ? " " : LMan.getString("Koncim"), zelena);
    co_await engine::waitSeconds(s.rychlostAutomatuSec);
    if (citajText("txtMaloStaci") != hlaskaNic) {
        pridajDoLogu(LMan.getString("LogKoncim") + "\r\n");
    }
    dalsiHrac();
}

engine::Sequence TextSkript::HodKockamiAuto() {
    Dieces& kocky = *allK;
    co_await engine::waitSeconds(pauzaPredUvolnenim);
    for (int i = 0; i < 6; ++i) {
        if (!kocky.k[static_cast<std::size_t>(i)]->isEnabled) {
            continue; // set aside earlier in the turn
        }
        startSequence(klikniNaKocku(i));
        while (SubBezi) {
            co_await engine::waitSeconds(pauzaPocasUvolnenia);
        }
    }
    co_await engine::waitSeconds(pauzaPredKontrolou);
    for (int i = 0; i < 6; ++i) {
        while (kocky.k[static_cast<std::size_t>(i)]->ustalenaHodnotaKocky == -1) {
            vyhodKocku(i);
            co_await engine::waitSeconds(pauzaPoOpakovani);
        }
    }
}

engine::Sequence TextSkript::oznacallK() {
    SubBezi = true;
    for (Die* d : allK->k) {
        d->oznacKocku();
        co_await engine::waitSeconds(pauzaPoTuknuti);
    }
    SubBezi = false;
}

engine::Sequence TextSkript::vyselektujN(int N) {
    SubBezi = true;
    for (Die* d : allK->k) {
        if (d->ustalenaHodnotaKocky == N - 1 && d->isEnabled && !d->isSelected) {
            d->oznacKocku();
            co_await engine::waitSeconds(pauzaPoTuknuti);
        }
    }
    mozemOpakovatHod = true;
    SubBezi = false;
}

engine::Sequence TextSkript::vyselektuj5() {
    SubBezi = true;
    for (Die* d : allK->k) {
        if (d->ustalenaHodnotaKocky == 4 && d->isEnabled) {
            d->oznacKocku();
            co_await engine::waitSeconds(pauzaPoTuknuti);
            break;
        }
    }
    SubBezi = false;
}

engine::Sequence TextSkript::klikniNaKocku(int i) {
    SubBezi = true;
    if (i >= 0 && i <= 5) {
        allK->k[static_cast<std::size_t>(i)]->oznacKocku();
        co_await engine::waitSeconds(pauzaPoTuknuti);
    }
    SubBezi = false;
}
