// How the computer player plays, over many seeded games of two computer players at the default pace with
// real physics: average points per turn, the share of wins by seat, and the average points of a turn
// begun far from the limit (every turn begins with six fresh dice; far from the limit the computer's rules
// look at its own turn only).
//
//   build/release/bench/sim/sim_stats [--games N] [--first SEED] [--limit L] [--jobs J]
//
// Game g is played with seed FIRST + g, each in a fresh sim, so the figures do not depend on how the
// games are shared among the J worker processes (the game state is one per process, so workers are
// processes, not threads).

#include "dice/optimum/optimum.h"
#include "tools/sim/sim.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sucet {
    double tahov = 0, bodov = 0;             // all turns
    double tahovDaleko = 0, bodovDaleko = 0; // turns begun far from the end
    double vyhry[2] = {0, 0};                // wins by seat (a tie counts for each winner)
    double hier = 0, chyb = 0;
};

void pridaj(Sucet& s, const sim::Hra& h) {
    s.hier += 1;
    for (const sim::Tah& t : h.tahy) {
        // The points the turn banked; a bankruptcy banks nothing (what it wipes out was banked before).
        const double zisk = std::max(0, t.bodyPo - t.bodyPred);
        s.tahov += 1;
        s.bodov += zisk;
        if (t.dalekoOdKonca) {
            s.tahovDaleko += 1;
            s.bodovDaleko += zisk;
        }
    }
    for (std::size_t i = 0; i < h.players.size() && i < 2; ++i) {
        if (h.players[i].body == h.results.front().points) {
            s.vyhry[i] += 1;
        }
    }
}

int cislo(const char* text, int fallback) {
    int v = fallback;
    std::from_chars(text, text + std::char_traits<char>::length(text), v);
    return v;
}

} // namespace

int main(int argc, char** argv) {
    int hier = 1000, prva = 1, hranica = 10000;
    int procesov = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--games") {
            hier = cislo(argv[i + 1], hier);
        } else if (a == "--first") {
            prva = cislo(argv[i + 1], prva);
        } else if (a == "--limit") {
            hranica = cislo(argv[i + 1], hranica);
        } else if (a == "--jobs") {
            procesov = cislo(argv[i + 1], procesov);
        }
    }
    procesov = std::max(1, std::min(procesov, hier));

    std::vector<int> rury;
    std::vector<pid_t> deti;
    for (int p = 0; p < procesov; ++p) {
        int fd[2];
        if (pipe(fd) != 0) {
            std::perror("pipe");
            return 1;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            Sucet s;
            for (int g = p; g < hier; g += procesov) {
                sim::Nastavenia n;
                n.mena = {"A", "B"};
                n.hranica = hranica;
                // Added as 64-bit numbers: a first seed near the top of int must not overflow.
                n.seed = static_cast<std::uint64_t>(prva) + static_cast<std::uint64_t>(g);
                sim::Simulacia sim(n);
                engine::Result<sim::Hra> h = sim.hraj();
                if (h) {
                    pridaj(s, *h);
                } else {
                    s.chyb += 1;
                }
            }
            ssize_t w = write(fd[1], &s, sizeof s);
            _exit(w == static_cast<ssize_t>(sizeof s) ? 0 : 1);
        }
        close(fd[1]);
        rury.push_back(fd[0]);
        deti.push_back(pid);
    }
    Sucet spolu;
    for (std::size_t p = 0; p < rury.size(); ++p) {
        Sucet s;
        if (read(rury[p], &s, sizeof s) == static_cast<ssize_t>(sizeof s)) {
            spolu.tahov += s.tahov;
            spolu.bodov += s.bodov;
            spolu.tahovDaleko += s.tahovDaleko;
            spolu.bodovDaleko += s.bodovDaleko;
            spolu.vyhry[0] += s.vyhry[0];
            spolu.vyhry[1] += s.vyhry[1];
            spolu.hier += s.hier;
            spolu.chyb += s.chyb;
        }
        close(rury[p]);
        waitpid(deti[p], nullptr, 0);
    }

    std::printf("games %.0f (seeds %d..%d, limit %d, two computer players, default pace), failed %.0f\n",
                spolu.hier, prva, prva + hier - 1, hranica, spolu.chyb);
    std::printf("points per turn: %.1f over %.0f turns\n", spolu.bodov / spolu.tahov, spolu.tahov);
    std::printf("points per turn begun far from the limit (six fresh dice): %.1f over %.0f turns\n",
                spolu.bodovDaleko / spolu.tahovDaleko, spolu.tahovDaleko);
    // The same figure worked out exactly, for the computer's rules and for the best play of a turn.
    const double najlepsie = optimum::Solver().throwing(0, 6);
    std::printf("  exact for these rules: computer player %.1f, best play %.1f (computer / best %.1f %%)\n",
                optimum::computerExpected(), najlepsie, 100 * optimum::computerExpected() / najlepsie);
    std::printf("wins by seat: first %.1f %%, second %.1f %%\n", 100 * spolu.vyhry[0] / spolu.hier,
                100 * spolu.vyhry[1] / spolu.hier);
    return spolu.chyb == 0 ? 0 : 1;
}
