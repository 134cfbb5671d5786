// Whole games between computer players on the real table with real physics: they end, the results are
// ranked, every banked point can be traced through the log, the same seed plays the same game, and the
// command refuses what it cannot play.

#include "menus/nastavenia.h"
#include "table/prehlad.h"
#include "table/sila.h"
#include "table/text_skript.h"
#include "tests/support/rules_oracle.h"
#include "tests/support/text_skript_pristup.h"
#include "tools/sim/sim.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The faces of a log line after its caption: digits counted per face, and how many dice the line lists.
std::array<int, 6> steny(const std::string& zvysok, int& kociek) {
    std::array<int, 6> p{};
    kociek = 0;
    for (char c : zvysok) {
        if (c >= '1' && c <= '6') {
            ++p[static_cast<std::size_t>(c - '1')];
            ++kociek;
        }
    }
    return p;
}

// Replays an English log: each turn's kept dice, banked from 350 on unless the turn ended in a zero throw,
// and a bankruptcy wiping the total. Gives each player's total.
std::map<std::string, int> prehraj(const std::string& log) {
    std::map<std::string, int> spolu;
    std::string hrac;
    int tah = 0;
    bool nula = false;
    bool sestHodenych = false;
    auto koniecTahu = [&] {
        if (!hrac.empty() && !nula && tah >= 350) {
            spolu[hrac] += tah;
        }
    };
    std::istringstream in(log);
    std::string riadok;
    while (std::getline(in, riadok)) {
        if (!riadok.empty() && riadok.back() == '\r') {
            riadok.pop_back();
        }
        if (riadok.rfind("-->", 0) == 0) {
            koniecTahu();
            hrac = riadok.substr(3, riadok.size() - 4);
            spolu.try_emplace(hrac, 0);
            tah = 0;
            nula = false;
        } else if (riadok.rfind("Thrown: ", 0) == 0) {
            int n = 0;
            steny(riadok.substr(8), n);
            sestHodenych = n == 6;
        } else if (riadok.rfind("Kept: ", 0) == 0) {
            int n = 0;
            tah += rules_oracle::byTheRules(steny(riadok.substr(6), n), sestHodenych).points;
        } else if (riadok == "Nothing scored.") {
            nula = true;
        } else if (riadok == "Bankrupt!") {
            nula = true;
            spolu[hrac] = 0;
        }
    }
    koniecTahu();
    return spolu;
}

// Whole games, with the seed's players and with the stronger ones: the results are ranked, every banked
// point is in the log, and with the seats swapped every second game the second game seats them the other
// way round.
struct Pripad {
    const char* nazov;
    std::vector<std::string> mena;
    std::vector<optimum::Strength> sily;
    int hranica;
    std::uint64_t seed;
    bool vymenaMiest;
    int hier;
};

TEST(Sim, WholeGamesThatTheLogAccountsFor) {
    using optimum::Strength;
    const Pripad pripady[] = {
        // Past 3000 points the advertising cadence lowers the pause curtain, which the sim must lift.
        {"the seed's players", {"Ľubo", "Jürgen", "Čeněk"}, {}, 6000, 3, false, 1},
        // The stronger players play the same logged turn as the seed's.
        {"every strength",
         {"Sila", "Expert", "Seed"},
         {Strength::strong, Strength::expert, Strength::seed},
         3000,
         7,
         true,
         2},
    };
    for (const Pripad& c : pripady) {
        SCOPED_TRACE(c.nazov);
        sim::Nastavenia n;
        n.mena = c.mena;
        n.sily = c.sily;
        n.hranica = c.hranica;
        n.rychlost = 0;
        n.seed = c.seed;
        n.vymenaMiest = c.vymenaMiest;
        sim::Simulacia s(n);
        for (int g = 0; g < c.hier; ++g) {
            engine::Result<sim::Hra> hra = s.hraj();
            ASSERT_TRUE(hra) << hra.error();

            ASSERT_EQ(hra->results.size(), c.mena.size());
            EXPECT_EQ(hra->results[0].rank, 1);
            EXPECT_GE(hra->results[0].points, c.hranica);
            for (std::size_t i = 1; i < hra->results.size(); ++i) {
                EXPECT_GE(hra->results[i - 1].points, hra->results[i].points);
                EXPECT_EQ(hra->results[i].rank,
                          hra->results[i - 1].rank +
                              (hra->results[i].points != hra->results[i - 1].points ? 1 : 0));
            }
            std::map<std::string, int> zLogu = prehraj(hra->log);
            ASSERT_EQ(hra->players.size(), c.mena.size());
            for (const Hrac& h : hra->players) {
                EXPECT_EQ(zLogu[h.meno], h.body) << h.meno << "\n" << hra->log;
                EXPECT_GT(h.pocHodov, 0);
            }
            EXPECT_GT(hra->rounds, 1);
            EXPECT_GT(hra->gameSeconds, 0);

            const bool obratene = c.vymenaMiest && g % 2 == 1;
            EXPECT_EQ(hra->players[0].meno, obratene ? c.mena.back() : c.mena.front());
            if (!c.sily.empty()) {
                EXPECT_EQ(hra->sily.front(), obratene ? c.sily.back() : c.sily.front());
                EXPECT_NE(sim::json(*hra).find("\"strengths\""), std::string::npos);
            }
        }
    }
    sila::nastavPrePoradie({});
}

// The review's record follows the real table: every turn and every banked point of each seat is in it,
// the player who plays the exact solve (as the tips advise) gives nothing away, and the seed's player does.
TEST(Sim, TheReviewRecordsEveryDecisionAtTheTable) {
    prehlad::zabudni();
    sim::Nastavenia n;
    n.mena = {"Tips", "Seed"};
    n.sily = {optimum::Strength::strong, optimum::Strength::seed};
    n.hranica = 4000;
    n.rychlost = 0;
    n.seed = 11;
    sim::Simulacia s(n);
    engine::Result<sim::Hra> hra = s.hraj();
    ASSERT_TRUE(hra) << hra.error();
    const review::Record& z = prehlad::zaznam();
    ASSERT_EQ(z.names, (std::vector<std::string>{"Tips", "Seed"}));
    std::vector<int> tahy(2), zapisane(2);
    for (const sim::Tah& t : hra->tahy) {
        ++tahy[static_cast<std::size_t>(t.hrac)];
        zapisane[static_cast<std::size_t>(t.hrac)] += std::max(0, t.bodyPo - t.bodyPred);
    }
    EXPECT_EQ(z.turns, tahy);
    EXPECT_EQ(z.banked, zapisane);
    const std::vector<review::PlayerSummary> p = review::summarize(z);
    EXPECT_GT(p[0].decisions, 0);
    EXPECT_NEAR(p[0].givenAway, 0, 1e-6);
    EXPECT_EQ(p[0].bestChosen, p[0].decisions);
    EXPECT_GT(p[1].givenAway, 0);
    sila::nastavPrePoradie({});
    prehlad::zabudni();
}

// The record is kept beside the save: read back in a later run while it matches the game, dropped for a new
// game or a save that has seen more throws than the record, and a damaged file is set aside.
TEST(Sim, TheReviewRecordIsKeptBesideTheSaveAndDroppedWhenItNoLongerMatches) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tambrel-review-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / prehlad::fileName;
    { std::ofstream(file) << "{\"names\": 3"; }
    nastavenia::priecinokDat() = dir;
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    stavHry& s = *nastavenia::varStavHry();
    s.hraci.pridajHraca("Ada", 0);
    s.hraci.pridajHraca("Bob", 1);
    TextSkript stol;
    TextSkriptPristup::allK(stol) = std::make_unique<Dieces>(nullptr, nullptr, nullptr);

    prehlad::zabudni();
    EXPECT_EQ(prehlad::zaznam().names, (std::vector<std::string>{"Ada", "Bob"})) << "a new record";
    EXPECT_TRUE(std::filesystem::exists(dir / (std::string(prehlad::fileName) + ".bad")));

    s.hraci.getHrac(0).pocHodov = 2;
    prehlad::poHode(stol, {1, 0, 0, 0, 1, 0}, 0);
    prehlad::koniecTahu(stol, 450);
    prehlad::zabudni();
    EXPECT_EQ(prehlad::zaznam().banked, (std::vector<int>{450, 0})) << "read back in a later run";
    EXPECT_EQ(prehlad::citaj(file)->turns, (std::vector<int>{1, 0}));

    s.hraci.getHrac(0).pocHodov = 0; // a new game
    EXPECT_EQ(prehlad::zaznam().banked, (std::vector<int>{0, 0}));

    prehlad::koniecTahu(stol, 500);
    s.hraci.getHrac(1).pocHodov = 4; // a save that has seen throws the record has not
    prehlad::zabudni();
    EXPECT_EQ(prehlad::zaznam().banked, (std::vector<int>{0, 0}));

    prehlad::zabudni();
    nastavenia::priecinokDat().clear();
    std::filesystem::remove_all(dir);
}

TEST(Sim, TheSameSeedPlaysTheSameGames) {
    sim::Nastavenia n;
    n.mena = {"A", "B"};
    n.hranica = 2000;
    n.seed = 11;
    auto hraj = [&n] {
        sim::Simulacia s(n);
        std::string out;
        for (int g = 0; g < 2; ++g) {
            engine::Result<sim::Hra> h = s.hraj();
            EXPECT_TRUE(h) << h.error();
            if (h) {
                h->cpuSeconds = 0;
                out += sim::json(*h) + "\n";
            }
        }
        return out;
    };
    const std::string a = hraj();
    EXPECT_EQ(a, hraj());
    EXPECT_NE(a.substr(0, a.find('\n')), a.substr(a.find('\n') + 1))
        << "the second game goes on from the first";
}

struct Beh {
    int status;
    std::string out;
    std::string err;
};

class SimTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tambrel-sim-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string subor(const std::string& meno, const std::string& obsah) {
        std::ofstream(dir / meno, std::ios::binary) << obsah;
        return "'" + (dir / meno).string() + "'";
    }
    Beh spusti(const std::string& args) {
        std::string prikaz = std::string("'") + TAMBREL_TOOL_PATH + "' sim " + args + " > '" +
                             (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
        int raw = std::system(prikaz.c_str());
        auto citaj = [](const std::filesystem::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, citaj(dir / "out"), citaj(dir / "err")};
    }
    std::filesystem::path dir;
};

// Scripted faces: the first game's first turn goes as written, and its JSON line carries every field.
TEST_F(SimTool, ScriptedDiceAndJson) {
    std::string kocky = subor("kocky", "1 1 1 1 2 3\n\n");
    Beh b = spusti("--players Robo --limit 1500 --speed 0 --json --dice " + kocky);
    ASSERT_EQ(b.status, 0) << b.err;
    nlohmann::json j = nlohmann::json::parse(b.out.substr(0, b.out.find('\n')));
    EXPECT_EQ(j["log"].get<std::string>().rfind("-->Robo:\r\nThrown: 1 1 1 1 2 3 \r\nKept: 1 1 1 1 . . \r\n"
                                                "Stops and passes the dice.\r\n",
                                                0),
              0u)
        << j["log"];
    EXPECT_EQ(j["results"][0]["name"], "Robo");
    for (const char* k : {"meno", "body", "maxPlatnyHod", "maxNeplatnyHod", "pocHodov", "pocNulovychHodov",
                          "pocBankrotov", "typHraca"}) {
        EXPECT_TRUE(j["players"][0].contains(k)) << k;
    }
    for (const char* k : {"rounds", "gameSeconds", "cpuSeconds"}) {
        EXPECT_TRUE(j.contains(k)) << k;
    }
}

// Each refusal is one line on stderr naming the argument, status 1, nothing on stdout.
TEST_F(SimTool, RefusesWhatItCannotPlay) {
    struct Pripad {
        std::string args;
        std::string slovo;
    };
    const std::vector<Pripad> pripady = {
        {"--players A --limit 100 --fast", "--fast"},
        {"--limit 100", "--players"},
        {"--players '' --limit 100", "--players"},
        {"--players A,B,C,D,E,F,G,H,I,J,K --limit 100", "--players"},
        {"--players A --limit 0", "--limit"},
        {"--players A --limit 100 --speed -1", "--speed"},
        {"--players A --limit 100 --dice '" + (dir / "none").string() + "'", "--dice"},
        {"--players A --limit 100 --dice " + subor("zle", "1 2 3 4 5 6\n1 2 7\n"), "line 2"},
        {"--players A --limit 100 --dice " + subor("dlhy", "1 2 3 4 5 6 1\n"), "line 1"},
        {"--players A --limit 100 --speed 0 --dice " + subor("kratky", "1 2 3\n"), "line 1"},
        {"--players A,B --limit 100 --strength strong", "--strength"},
        {"--players A --limit 100 --strength master", "--strength"},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.args);
        Beh b = spusti(p.args);
        EXPECT_EQ(b.status, 1);
        EXPECT_EQ(b.out, "");
        EXPECT_NE(b.err.find(p.slovo), std::string::npos) << b.err;
        EXPECT_EQ(std::count(b.err.begin(), b.err.end(), '\n'), 1) << b.err;
    }
}

} // namespace
