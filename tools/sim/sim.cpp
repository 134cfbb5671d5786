#include "tools/sim/sim.h"

#include "dice/die.h"
#include "dice/dieces.h"
#include "dice/optimum/optimum.h"
#include "dice/tuning.h"
#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "menus/nastavenia.h"
#include "table/sila.h"
#include "table/text_skript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sim {

namespace {

constexpr float kKrok = 1.0f / 50; // one physics step per frame
constexpr int kNajviacTahov = 10000;
constexpr int kNajviacOpakovani = 100;
constexpr int kNajviacStojacichSnimkov = 10000;
// The computer re-throws a die that has not settled 1.5 s after its releases, and again every 2 s; a throw
// that has lasted longer than its releases and 100 such re-throws has a die that will never settle.
constexpr double kNajdlhsiHod = 1.0 + 6 * 0.4 + 1.5 + kNajviacOpakovani * 2.0 + 2.0;
// A turn that begins at least this far below the limit, before anyone has reached it, is played as a
// turn far from the end: the computer's rules then look only at its own turn.
constexpr int kDalekoOdKonca = 3000;

double cpuSekundy() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

engine::RigidBody* telo(Die& d) {
    return d.gameObject() ? d.gameObject()->getComponent<engine::RigidBody>() : nullptr;
}

bool pada(Die& d) {
    engine::RigidBody* b = telo(d);
    return b && d.isEnabled && b->useGravity() && !b->isKinematic() && d.ustalenaHodnotaKocky == -1;
}

// A scripted die is laid flat a little above the felt under its start position with the face up and no
// spin: it falls that short way, reading its face as it moves, lands on its face and rests on it.
void polozKocku(Die& d, engine::Vec3 start, int stena) {
    const float y = kockyLadenie::stolPodlaha + kockyLadenie::velkostKocky * 0.5f + 0.25f;
    const engine::Vec3 p{start.x, y, start.z};
    const engine::Quat r = Die::natocenieHore(stena);
    d.transform().setPosition(p);
    d.transform().setRotation(r);
    if (auto* system = engine::PhysicsSystem::current()) {
        if (engine::BodyId id = system->bodyOf(*d.gameObject())) {
            system->world().setPose(id, p, r);
        }
    }
    if (engine::RigidBody* b = telo(d)) {
        b->setVelocity({0, -0.5f, 0});
        b->setAngularVelocity({0, 0, 0});
    }
}

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) {
        return {};
    }
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

engine::Status nacitajKocky(const std::filesystem::path& subor, Nastavenia& n) {
    std::ifstream in(subor, std::ios::binary);
    if (!in) {
        return engine::Error{"--dice: cannot read \"" + subor.string() + "\""};
    }
    std::string riadok;
    int cislo = 0;
    while (std::getline(in, riadok)) {
        ++cislo;
        std::string t = trim(riadok);
        if (t.empty()) {
            continue;
        }
        std::istringstream slova(t);
        std::vector<int> steny;
        std::string slovo;
        while (slova >> slovo) {
            int v = 0;
            auto [end, ec] = std::from_chars(slovo.data(), slovo.data() + slovo.size(), v);
            if (ec != std::errc() || end != slovo.data() + slovo.size() || v < 1 || v > 6) {
                return engine::Error{"--dice: line " + std::to_string(cislo) + ": \"" + slovo +
                                     "\" is not a face 1 to 6"};
            }
            steny.push_back(v);
        }
        if (steny.size() > 6) {
            return engine::Error{"--dice: line " + std::to_string(cislo) + " has " +
                                 std::to_string(steny.size()) + " faces; a throw has 1 to 6 dice"};
        }
        n.kocky.push_back(std::move(steny));
        n.riadky.push_back(cislo);
    }
    if (in.bad()) {
        return engine::Error{"--dice: cannot read \"" + subor.string() + "\""};
    }
    return {};
}

engine::Status over(const Nastavenia& n) {
    if (n.mena.empty()) {
        return engine::Error{"--players: no names"};
    }
    if (n.mena.size() > 10) {
        return engine::Error{"--players: " + std::to_string(n.mena.size()) + " names; at most 10 play"};
    }
    for (const std::string& m : n.mena) {
        if (m.empty()) {
            return engine::Error{"--players: an empty name"};
        }
    }
    if (n.hranica < 1) {
        return engine::Error{"--limit: the points limit must be at least 1"};
    }
    if (!std::isfinite(n.rychlost) || n.rychlost < 0) {
        return engine::Error{"--speed: the speed must be 0 or more seconds"};
    }
    if (n.jazyk < 0 || n.jazyk > 3) {
        return engine::Error{"--lang: the language is 0 to 3"};
    }
    if (!n.sily.empty() && n.sily.size() != n.mena.size()) {
        return engine::Error{"--strength: " + std::to_string(n.sily.size()) + " strengths for " +
                             std::to_string(n.mena.size()) + " players; give one per player"};
    }
    return {};
}

Simulacia::Simulacia(Nastavenia n) : n_(std::move(n)) {}

engine::Result<Hra> Simulacia::hraj() {
    if (engine::Status st = over(n_); !st) {
        return engine::Error{st.error()};
    }
    if (prva_) {
        Die::nastavNahodu(static_cast<unsigned>(n_.seed ^ (n_.seed >> 32)));
        prva_ = false;
    }

    // The state as the player set-up leaves it, in a run that never saves.
    nastavenia::priecinokDat().clear();
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    stavHry& s = *nastavenia::varStavHry();
    s.bodovaHranica = n_.hranica;
    s.povolenyBankrot = n_.bankrot;
    s.rychlostAutomatuSec = n_.rychlost;
    s.indexJazyka = n_.jazyk;
    s.prehravatZvuky = false;
    s.hraci.zrusAllHracov();
    std::vector<std::string> mena = n_.mena;
    std::vector<optimum::Strength> sily = n_.sily;
    if (n_.vymenaMiest && hier_ % 2 == 1) {
        std::reverse(mena.begin(), mena.end());
        std::reverse(sily.begin(), sily.end());
    }
    ++hier_;
    for (const std::string& m : mena) {
        s.hraci.pridajHraca(m, TextSkript::POCITAC);
    }
    s.novaHra();
    sila::nastavPrePoradie(sily);
    // The expert's solve of a two-player game is made once for the run, before any game's time is taken.
    if (mena.size() == 2 && std::find(sily.begin(), sily.end(), optimum::Strength::expert) != sily.end()) {
        (void)optimum::winTable(s.bodovaHranica, s.povolenyBankrot);
    }

    const double cpu0 = cpuSekundy();
    engine::Runner runner(kKrok);
    engine::PhysicsSystem::install(runner.app(), engine::makeBulletWorld());
    const double cas0 = engine::time().time;
    if (engine::Status st = runner.loadScene("hlScena"); !st) {
        return engine::Error{"the table scene does not load: " + st.error()};
    }
    engine::GameObject* o = runner.app().scene() ? runner.app().scene()->findAny("ovladanie") : nullptr;
    TextSkript* ctrl = o ? o->getComponent<TextSkript>() : nullptr;
    if (!ctrl || !PohladNaStol(*ctrl).kocky()) {
        return engine::Error{"the table scene has no controller with its dice"};
    }
    const PohladNaStol stol(*ctrl);
    Dieces& kocky = *stol.kocky();
    for (Die* d : kocky.k) {
        if (!d || !telo(*d)) {
            return engine::Error{"the table scene lacks one of its six dice"};
        }
    }

    Hra hra;
    const int pocet = s.hraci.pocHracov;
    auto hodov = [&s, pocet] {
        long long h = 0;
        for (int i = 0; i < pocet; ++i) {
            h += s.hraci.getHrac(i).pocHodov;
        }
        return h;
    };
    auto tah = [&s, pocet] { return static_cast<long long>(s.cisloKola - 1) * pocet + s.hraci.aktualHrac; };
    auto zaciatokTahu = [&] {
        Tah t;
        t.hrac = s.hraci.aktualHrac;
        t.bodyPred = s.hraci.getHrac(t.hrac).body;
        t.dalekoOdKonca = !s.koniecHry && t.bodyPred <= s.bodovaHranica - kDalekoOdKonca;
        return t;
    };

    // The table's start has already begun the first turn's throw: counting from zero catches it.
    long long hody = 0;
    long long aktualnyTah = tah();
    Tah tento = zaciatokTahu();
    double zaciatokHodu = engine::time().time;
    // The scripted faces of the current throw, die by die (-1: the die is not scripted or already laid).
    std::array<int, 6> skript{};
    skript.fill(-1);
    double predosly = -1;
    int stojaceSnimky = 0;

    for (bool prvy = true;; prvy = false) {
        if (!prvy) {
            runner.frames(1);
        }
        // The advertising cadence lowers the pause curtain at every 3000 points and leaves it to the
        // player to lift; nobody watches a simulated game, so it is lifted at once, as a tap would.
        stol.zdvihniClonu();
        const double teraz = engine::time().time;

        if (long long h = hodov(); h != hody) {
            // A throw has begun: hodKockami has lifted the free dice.
            hody = h;
            zaciatokHodu = teraz;
            skript.fill(-1);
            if (dalsiRiadok_ < n_.kocky.size()) {
                const std::vector<int>& riadok = n_.kocky[dalsiRiadok_];
                const int cislo = n_.riadky[dalsiRiadok_];
                ++dalsiRiadok_;
                std::size_t volne = 0;
                for (Die* d : kocky.k) {
                    volne += d->isEnabled ? 1 : 0;
                }
                if (riadok.size() != volne) {
                    return engine::Error{"--dice: line " + std::to_string(cislo) + " has " +
                                         std::to_string(riadok.size()) + " faces, but the throw has " +
                                         std::to_string(volne) + " free dice"};
                }
                std::size_t j = 0;
                for (std::size_t i = 0; i < 6; ++i) {
                    if (kocky.k[i]->isEnabled) {
                        skript[i] = riadok[j++] - 1;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < 6; ++i) {
            if (skript[i] >= 0 && pada(*kocky.k[i])) {
                polozKocku(*kocky.k[i], kocky.startPoloha[i], skript[i]);
                skript[i] = -1;
            }
        }

        const bool koniec = s.koniecHry && s.hraci.aktualHrac == 0;
        if (long long t = tah(); t != aktualnyTah || koniec) {
            tento.bodyPo = s.hraci.getHrac(tento.hrac).body;
            hra.tahy.push_back(tento);
            if (koniec) {
                break;
            }
            aktualnyTah = t;
            tento = zaciatokTahu();
            if (hra.tahy.size() >= static_cast<std::size_t>(kNajviacTahov)) {
                return engine::Error{"the game has not ended after " + std::to_string(kNajviacTahov) +
                                     " turns"};
            }
        }

        // Nothing of a game moves while game time stands still; a run of frames without it is a game
        // that would never end.
        stojaceSnimky = teraz == predosly ? stojaceSnimky + 1 : 0;
        predosly = teraz;
        if (stojaceSnimky > kNajviacStojacichSnimkov) {
            return engine::Error{"the game stood still for " + std::to_string(kNajviacStojacichSnimkov) +
                                 " frames"};
        }

        if (teraz - zaciatokHodu > kNajdlhsiHod) {
            std::string ktore;
            for (std::size_t i = 0; i < 6; ++i) {
                if (kocky.k[i]->isEnabled && kocky.k[i]->ustalenaHodnotaKocky == -1) {
                    ktore += (ktore.empty() ? "kocka" : ", kocka") + std::to_string(i + 1);
                }
            }
            return engine::Error{"a die did not settle after " + std::to_string(kNajviacOpakovani) +
                                 " re-throws (" + (ktore.empty() ? std::string("the throw") : ktore) + ")"};
        }
    }

    if (auto t = runner.labelText("txtLog")) {
        hra.log = *t;
    }
    // The results panel's own ranking.
    for (const TextSkript::Miesto& m : stol.poradie()) {
        hra.results.push_back({m.poradie, m.hrac->meno, m.hrac->body});
    }
    for (int i = 0; i < pocet; ++i) {
        hra.players.push_back(s.hraci.getHrac(i));
    }
    hra.sily = sily;
    hra.rounds = s.cisloKola;
    hra.gameSeconds = engine::time().time - cas0;
    hra.cpuSeconds = cpuSekundy() - cpu0;
    return hra;
}

std::string text(const Hra& h) {
    std::ostringstream out;
    out << h.log;
    if (!h.log.empty() && h.log.back() != '\n') {
        out << "\r\n";
    }
    out << "results:\n";
    for (const Poradie& p : h.results) {
        out << "  " << p.rank << ". " << p.name << "  " << p.points << "\n";
    }
    out << "players:\n";
    for (const Hrac& p : h.players) {
        out << "  " << p.meno << ": body " << p.body << ", pocHodov " << p.pocHodov << ", pocNulovychHodov "
            << p.pocNulovychHodov << ", pocBankrotov " << p.pocBankrotov << ", maxPlatnyHod "
            << p.maxPlatnyHod << ", maxNeplatnyHod " << p.maxNeplatnyHod << "\n";
    }
    char buf[200];
    std::snprintf(buf, sizeof buf, "rounds %d, game time %.2f s, CPU time %.3f s\n", h.rounds, h.gameSeconds,
                  h.cpuSeconds);
    out << buf;
    // What the turns banked, beside what the computer's rules and the best play bank on average (exact
    // figures of a turn from six fresh dice, far from the limit and without bankruptcy).
    double banked = 0;
    for (const Tah& t : h.tahy) {
        banked += std::max(0, t.bodyPo - t.bodyPred);
    }
    static const double computer = optimum::computerExpected();
    static const double best = optimum::Solver().throwing(0, 6);
    std::snprintf(
        buf, sizeof buf,
        "points per turn %.1f over %zu turns (exact for a turn: the computer's rules %.1f, best play "
        "%.1f)\n",
        h.tahy.empty() ? 0.0 : banked / static_cast<double>(h.tahy.size()), h.tahy.size(), computer, best);
    out << buf;
    return out.str();
}

std::string json(const Hra& h) {
    nlohmann::json j;
    j["log"] = h.log;
    j["results"] = nlohmann::json::array();
    for (const Poradie& p : h.results) {
        j["results"].push_back({{"rank", p.rank}, {"name", p.name}, {"points", p.points}});
    }
    j["players"] = nlohmann::json::array();
    for (const Hrac& p : h.players) {
        j["players"].push_back({{"meno", p.meno},
                                {"body", p.body},
                                {"maxPlatnyHod", p.maxPlatnyHod},
                                {"maxNeplatnyHod", p.maxNeplatnyHod},
                                {"pocHodov", p.pocHodov},
                                {"pocNulovychHodov", p.pocNulovychHodov},
                                {"pocBankrotov", p.pocBankrotov},
                                {"typHraca", p.typHraca}});
    }
    j["rounds"] = h.rounds;
    j["gameSeconds"] = h.gameSeconds;
    j["cpuSeconds"] = h.cpuSeconds;
    if (!h.sily.empty()) {
        // Each seat's strength and what its turns banked, all of them and those far from the end.
        j["strengths"] = nlohmann::json::array();
        for (optimum::Strength sila : h.sily) {
            j["strengths"].push_back(optimum::nameOf(sila));
        }
        std::vector<std::array<long long, 4>> tahy(h.players.size());
        for (const Tah& t : h.tahy) {
            if (t.hrac < 0 || static_cast<std::size_t>(t.hrac) >= tahy.size()) {
                continue;
            }
            auto& x = tahy[static_cast<std::size_t>(t.hrac)];
            const long long b = std::max(0, t.bodyPo - t.bodyPred);
            x[0] += 1;
            x[1] += b;
            x[2] += t.dalekoOdKonca ? 1 : 0;
            x[3] += t.dalekoOdKonca ? b : 0;
        }
        j["turns"] = nlohmann::json::array();
        for (const auto& x : tahy) {
            j["turns"].push_back(
                {{"turns", x[0]}, {"banked", x[1]}, {"farTurns", x[2]}, {"farBanked", x[3]}});
        }
    }
    // Names and logs are any UTF-8; a byte that is not is written as U+FFFD rather than failing the line.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace sim
