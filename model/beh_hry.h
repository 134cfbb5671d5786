#pragma once
// What the game keeps for a whole run rather than for one scene: the game state and where it is saved,
// whether saving it is blocked, the signed-in player's two leaderboard totals, the achievement counters
// that run across games and the dice's random stream. One owner holds it all, so that a new run (the
// program's, a test's, a tool's) starts from a fresh owner instead of from pieces reset by hand.
//
// The program holds one for its whole run. Owners nest: the one made last is the current one until it is
// destroyed, and without any the process has its own. Main thread only, as every game code.

#include "model/stav_hry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <typeindex>
#include <unordered_map>

class BehHry {
public:
    BehHry();
    ~BehHry();
    BehHry(const BehHry&) = delete;
    BehHry& operator=(const BehHry&) = delete;

    // The owner of the run that is going on.
    static BehHry& aktualny();

    // The one game state, shared by every scene; null until the main menu has loaded or created it.
    std::unique_ptr<stavHry> varStavHry;
    // The persistent data folder that holds the save file; empty in a run that never saves.
    std::filesystem::path priecinokDat;
    // Set when the save file exists but could not be read: saving would write the defaults over it.
    bool ulozenieZablokovane = false;
    // The signed-in player's running points total and won games, loaded at sign-in.
    std::int64_t totalScore = 0;
    std::int32_t totalVictories = 0;
    // Achievement counters across the games of the run.
    int pocVyhierZaSebou = 0;
    int pocPostupiekVjednejHre = 0;
    int poc3x2vJednejHre = 0;
    // The dice's spin while they wait and their push when dropped without a swipe. It runs on across the
    // games of a run, so that a seeded run (a sim) plays the same games again, and each run starts it anew,
    // so that one test's throws do not change the next one's.
    std::mt19937 nahodaKociek{0x6b6f636bu};

    // What a part of the game keeps for the run besides the above (what it read of its file in the data
    // folder, whether that file may be written): made at its first use, gone with the run.
    template <class T> T& owned() {
        std::shared_ptr<void>& o = owned_[std::type_index(typeid(T))];
        if (!o) {
            o = std::make_shared<T>();
        }
        return *static_cast<T*>(o.get());
    }

private:
    BehHry* predosly_ = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> owned_;
};
