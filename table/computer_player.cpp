// The computer player: a turn played by timed sequences through exactly the operations a person's touches
// trigger (a tap on a die, the throw, the pass), paced so that a person watching sees each die released,
// each group of dice set aside and each decision.
//
// Every wait is in game time, so the pause curtain (time scale 0) holds the computer as it holds the dice.
// The tap sequences set SubBezi while they run; the turn and the release sequence start one and look at the
// flag right away, which works because a sequence runs up to its first wait inside the call that starts it.

#include "dice/die.h"
#include "dice/optimum/strengths.h"
#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "rules/rules.h"
#include "table/sila.h"
#include "table/text_skript.h"

#include <string>

namespace {
constexpr engine::Color zelena{0, 1, 0, 1};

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
    const stavHry& s = *nastavenia::varStavHry();
    const Dieces& kocky = *allK_;
    return rules::computerThrows({.turnPoints = kocky.bodyAktualHodu,
                                  .bankedPoints = s.hraci.getBody(),
                                  .leaderPoints = bodyAktualnehoVitaza_,
                                  .pointsLimit = s.bodovaHranica,
                                  .lastRound = s.koniecHry,
                                  .diceAside = kocky.pocetVybratychKociek(),
                                  .selected = kocky.pocSelected,
                                  .selectionAllowsThrow = kocky.jePovolenyHod});
}

engine::Sequence TextSkript::algoritmus() {
    const stavHry& s = *nastavenia::varStavHry();
    // The stronger players play this same turn; only their choices after a scoring throw differ.
    const optimum::Strength sila = sila::preHraca(s.hraci.aktualHrac);
    Dieces& kocky = *allK_;
    // The selection pause, fixed for the whole turn.
    const float p = s.rychlostAutomatuSec / 3 + 0.3f;
    koniecHodu = false;
    // A stop that found all six dice set aside goes back to decide again; when that decision is a stop once
    // more with nothing thrown in between, the same steps would repeat within one frame for ever.
    bool zastavilBezHodu = false;

    for (;;) {
        // Decide: a stronger player decided right after its selection, and comes here only to throw.
        if ((sila != optimum::Strength::seed || mamHodit()) && !koniecHodu) {
            zastavilBezHodu = false;
            // Throw.
            if (kocky.pocSelected >= 1) {
                vybrateKockyDoLogu();
            }
            hodKockami();

            // Await rest.
            while (!kocky.vsetkyHodene()) {
                co_await engine::waitSeconds(pauzaCakaniaNaKocky);
            }
            co_await engine::waitSeconds(pauzaPoDopade);

            if (sila != optimum::Strength::seed) {
                if (!kocky.jePovolenySelect) {
                    break; // the throw scored nothing: the table has said so and the turn is over
                }
                const optimum::Choice volba = volbaSily(sila);
                // The chosen dice, tapped one by one in die order, a pause after each face's group.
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

            // What to take is the rules' choice; the taps below only pace it for a person watching.
            const int hodene = 6 - kocky.pocDisabled();
            const rules::Counts hod = kocky.volne();
            const rules::Counts vyber = rules::computerSelection(hod, hodene);
            if (rules::countOf(vyber) == 0) {
                koniecHodu = true; // the throw scored nothing
                continue;
            }

            // A straight or three pairs of six fresh dice: every die is tapped, as one set.
            if (const rules::Combination c = rules::combinationOf(vyber, hodene);
                c == rules::Combination::Straight || c == rules::Combination::ThreePairs) {
                startSequence(oznacallK());
                while (SubBezi) {
                    co_await engine::waitSeconds(pauzaKombinacie);
                }
                continue;
            }

            // The ones, then the threes, fours and sixes, then a group of four or more twos, then the fives
            // and last fewer twos: as many dice of each face as the selection holds, in die order.
            for (const int f : {0, 2, 3, 5}) {
                if (const int n = vyber[static_cast<std::size_t>(f)]; n > 0) {
                    startSequence(vyselektujN(f + 1, n));
                }
                while (SubBezi) {
                    co_await engine::waitSeconds(p);
                }
            }
            if (vyber[1] >= 4) {
                startSequence(vyselektujN(2, vyber[1]));
            }
            while (SubBezi) {
                co_await engine::waitSeconds(p);
            }
            if (vyber[4] > 0) {
                startSequence(vyselektujN(5, vyber[4]));
            }
            while (SubBezi) {
                co_await engine::waitSeconds(p);
            }
            if (vyber[1] > 0 && vyber[1] < 4) {
                startSequence(vyselektujN(2, vyber[1]));
            }
            while (SubBezi) {
                co_await engine::waitSeconds(p);
            }
            continue;
        }

        // Stop: the rules' additions (every five still lying) are tapped before banking.
        const rules::Counts pridat = rules::computerAddsAtStop(kocky.volne());
        for (int f = 0; f < 6; ++f) {
            if (const int n = pridat[static_cast<std::size_t>(f)]; n > 0) {
                startSequence(vyselektujN(f + 1, n));
            }
            while (SubBezi) {
                co_await engine::waitSeconds(p);
            }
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
    txtPChlaska(poNulovomHode() ? " " : LMan_.getString("Koncim"), zelena);
    co_await engine::waitSeconds(s.rychlostAutomatuSec);
    if (citajText("txtMaloStaci") != hlaskaNic_) {
        pridajDoLogu(LMan_.getString("LogKoncim") + "\r\n");
    }
    dalsiHrac();
}

engine::Sequence TextSkript::HodKockamiAuto() {
    Dieces& kocky = *allK_;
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
    for (Die* d : allK_->k) {
        d->oznacKocku();
        co_await engine::waitSeconds(pauzaPoTuknuti);
    }
    SubBezi = false;
}

engine::Sequence TextSkript::vyselektujN(int N, int kolko) {
    SubBezi = true;
    for (Die* d : allK_->k) {
        if (kolko <= 0) {
            break;
        }
        if (d->ustalenaHodnotaKocky == N - 1 && d->isEnabled && !d->isSelected) {
            d->oznacKocku();
            --kolko;
            co_await engine::waitSeconds(pauzaPoTuknuti);
        }
    }
    SubBezi = false;
}

engine::Sequence TextSkript::klikniNaKocku(int i) {
    SubBezi = true;
    if (i >= 0 && i <= 5) {
        allK_->k[static_cast<std::size_t>(i)]->oznacKocku();
        co_await engine::waitSeconds(pauzaPoTuknuti);
    }
    SubBezi = false;
}
