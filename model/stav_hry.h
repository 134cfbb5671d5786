#pragma once
// The one game state of a run: settings, roster, round, game-over flag and the game log.
// It is what the save file holds.

#include "model/jhraci.h"

#include <cstdint>
#include <string>

class stavHry {
public:
    // The highest round number: the round count stops there (a game would need centuries of play to get
    // near it), and a save file with a higher one is refused.
    static constexpr std::int32_t maxCisloKola = 1'000'000'000;

    // Members in declaration order, which is also their order in the save file.
    bool povolenyBankrot = true;
    std::int32_t bodovaHranica = 10000; // 100000 stands for no limit
    bool prehravatZvuky = true;
    float rychlostAutomatuSec = 3.0f; // pace of the computer player
    jHraci hraci;
    std::int32_t cisloKola = 1;
    bool koniecHry = false;
    std::int32_t indexJazyka = 1; // 0 Slovak, 1 English, 2 Czech, 3 German
    std::string logAutomatu;
    bool pomTexty = true;
    float Grafika = 1.0f; // 0 low, 1 medium, 2 high
    bool nalogovany = false;

    // A new game with the same players and settings: points, statistics, turn, round, game-over flag and
    // log start again.
    void novaHra() {
        hraci.vynulujAllHracov();
        hraci.aktualHrac = 0;
        cisloKola = 1;
        koniecHry = false;
        logAutomatu.clear();
    }

    // The index of the latest player whose bank reached the points limit in a last round still under way
    // (the limit reached, the dice not yet back at the first player): the highest index before the current
    // player with a total at the limit. -1 when no last round is under way: no limit reached, a finished
    // game (the first player current), or a game marked over by a changed limit that nobody has reached.
    int posledneKoloVitaz() const {
        if (!koniecHry || hraci.aktualHrac <= 0 || hraci.aktualHrac >= hraci.pocHracov) {
            return -1;
        }
        for (int i = hraci.aktualHrac - 1; i >= 0; --i) {
            if (hraci.getHrac(i).body >= bodovaHranica) {
                return i;
            }
        }
        return -1;
    }

    // A game that can be continued: players, and either not over or in its last round.
    bool daSaPokracovat() const { return hraci.pocHracov >= 1 && (!koniecHry || posledneKoloVitaz() >= 0); }

    // The turn came back to the first player.
    void dalsieKolo() {
        if (cisloKola < maxCisloKola) {
            ++cisloKola;
        }
    }

    bool operator==(const stavHry&) const = default;
};
