#pragma once
// Whole games between computer players, headless, on the real table scene and its controller: the game
// state is prepared as the player set-up prepares it, the table plays by itself at a fixed frame step as
// fast as the CPU allows, and each finished game is read back from what the table shows (the log panel,
// the results panel) and from the game state.
//
// The dice are the table's physical dice, or, for as long as a script of faces lasts, dice that are laid
// to rest showing the scripted faces the moment they are released. `tambrel-tool sim`, the tests and the
// benchmarks all play through this.

#include "dice/optimum/strengths.h"
#include "engine/core/result.h"
#include "model/hrac.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sim {

struct Nastavenia {
    std::vector<std::string> mena; // the computer players, in seat order (1 to 10)
    int hranica = 10000;           // the points limit
    bool bankrot = true;           // the bankruptcy rule
    float rychlost = 3;            // the computer's pace, rychlostAutomatuSec (seconds, 0 allowed)
    std::uint64_t seed = 1;        // seeds the physical dice; the same seed plays the same games
    int jazyk = 1;                 // indexJazyka of the texts in the log
    // The faces (1..6) the free dice of each throw settle on, one throw per entry, in die order; once the
    // script runs out the physical dice go on. `riadky` holds each entry's line number for errors.
    std::vector<std::vector<int>> kocky;
    std::vector<int> riadky;
    // The computer players' strengths, one per name in the same order; empty: the seed's player for all.
    std::vector<optimum::Strength> sily;
    // Every second game is played with the seats in reverse order (names and strengths together).
    bool vymenaMiest = false;
};

struct Poradie {
    int rank = 0;
    std::string name;
    int points = 0;
};

// One turn as the game state saw it: who, the banked total before and after, and whether it began far
// from the end (no one had reached the limit and the player was at least 3000 below it).
struct Tah {
    int hrac = 0;
    int bodyPred = 0;
    int bodyPo = 0;
    bool dalekoOdKonca = false;
};

struct Hra {
    std::string log;              // the log panel's text at the end, "\r\n" line ends kept
    std::vector<Poradie> results; // as the results panel ranks them
    std::vector<Hrac> players;    // seat order
    int rounds = 0;
    double gameSeconds = 0;
    double cpuSeconds = 0;
    std::vector<Tah> tahy;
    std::vector<optimum::Strength> sily; // seat order; empty when no strengths were given
};

// Reads a file of scripted faces: one throw a line, 1 to 6 faces of 1..6 separated by spaces (empty lines
// are skipped). An error names the line.
engine::Status nacitajKocky(const std::filesystem::path& subor, Nastavenia& n);

// Checks the settings; an error names the setting.
engine::Status over(const Nastavenia& n);

// Plays games one after another; the generator of the physical dice runs on from game to game, so game g
// of a run is the same whatever is printed in between.
class Simulacia {
public:
    explicit Simulacia(Nastavenia n);
    // Plays the next whole game. An error when the table cannot be set up, a scripted line does not fit
    // its throw, a game has not ended after 10,000 turns or a die does not settle after 100 re-throws.
    engine::Result<Hra> hraj();

private:
    Nastavenia n_;
    std::size_t dalsiRiadok_ = 0; // the next scripted throw
    bool prva_ = true;
    long long hier_ = 0; // games played so far
};

// The text of one game as `tambrel-tool sim` prints it, and its JSON line.
std::string text(const Hra& h);
std::string json(const Hra& h);

} // namespace sim
