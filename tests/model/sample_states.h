/*
 * Builds fixed game states that between them cover default values, changed settings, a full
 * roster, text beyond ASCII and a very long log. Each call returns a new value, so a test can
 * alter its own without affecting another. Tests rely on details such as the player count and
 * order, so a change here can move the record ids and messages they expect.
 */
#pragma once
// States that the save-file tests write and read back, shared by the model and the interop tests.

#include "model/stav_hry.h"

#include <string>
#include <vector>

namespace model_test {

// The settings differ from the defaults, so one lost in saving shows up. The finished flag and the
// log keep theirs; tenPlayers() covers those two.
inline stavHry threePlayers() {
    stavHry s;
    s.hraci.pridajHraca("Anna", 0);
    s.hraci.pridajHraca("Počítač 1", 1);
    s.hraci.pridajHraca("Bob", 0);
    s.hraci.setMojIndex(2);
    s.hraci.setAktualnehoHraca(1);
    Hrac& a = s.hraci.getHrac(0);
    a.body = 4350;
    a.maxPlatnyHod = 1200;
    a.maxNeplatnyHod = 900;
    a.pocHodov = 41;
    a.pocNulovychHodov = 6;
    a.pocBankrotov = 1;
    s.hraci.setBody(2750, 1);
    s.cisloKola = 7;
    s.povolenyBankrot = false;
    s.bodovaHranica = 100000;
    s.prehravatZvuky = false;
    s.rychlostAutomatuSec = 0.75f;
    s.indexJazyka = 0;
    s.pomTexty = false;
    s.Grafika = 2.0f;
    s.nalogovany = true;
    return s;
}

inline stavHry tenPlayers() {
    stavHry s;
    for (int i = 0; i < 10; ++i) {
        s.hraci.pridajHraca("Hráč " + std::to_string(i + 1), i % 2);
        s.hraci.getHrac(i).body = 1000 * i;
        s.hraci.getHrac(i).pocHodov = i;
    }
    // With the roster full, 9 is the highest index a current player can have.
    s.hraci.setAktualnehoHraca(9);
    s.koniecHry = true;
    s.logAutomatu = "Kolo 1\r\nHráč 2: 350\r\n";
    return s;
}

inline stavHry nonAscii() {
    stavHry s;
    s.hraci.pridajHraca("Ľubomír Šťastný", 0);
    s.hraci.pridajHraca("Jürgen Größe", 0);
    // An empty name is a valid one and must survive the round trip.
    s.hraci.pridajHraca("", 1);
    s.hraci.pridajHraca("日本 🎲", 0);
    s.indexJazyka = 3;
    s.logAutomatu = "Počítač hádže: 1, 5, 5\r\nčas 00:03\r\n\r\nkoniec ďalšieho ťahu\n";
    return s;
}

inline stavHry bigLog(std::size_t bytes) {
    stavHry s = tenPlayers();
    std::string line = "Počítač 3 hádže: 1 5 5 2 3 6, odkladá 1 5 5 = 200 bodov\r\n";
    s.logAutomatu.clear();
    s.logAutomatu.reserve(bytes + line.size());
    while (s.logAutomatu.size() + line.size() <= bytes) {
        s.logAutomatu += line;
    }
    // Whole lines go in while they fit, and dots fill the rest to exactly `bytes`. With a line of
    // 60 bytes, 130 would give two lines and ten dots. The loop never passes `bytes`, so the
    // subtraction cannot wrap.
    s.logAutomatu.append(bytes - s.logAutomatu.size(), '.');
    return s;
}

struct NamedState {
    const char* name;
    stavHry state;
};

inline std::vector<NamedState> sampleStates() {
    return {{"defaults", stavHry()},
            {"three players", threePlayers()},
            {"ten players", tenPlayers()},
            {"non-ASCII names and CRLF log", nonAscii()},
            {"1 MB log", bigLog(1 << 20)}};
}

} // namespace model_test
