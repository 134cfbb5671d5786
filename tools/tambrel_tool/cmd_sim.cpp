// tambrel-tool sim: whole games between computer players, headless, on the real table.

#include "engine/core/log.h"
#include "tools/sim/sim.h"
#include "tools/tambrel_tool/command.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_sim {

namespace {

// Accepts a text only when the whole of it is one number. "12x" stops before the x and fails, as
// do an empty text, a leading space and a value too large for T. After "12x" out already holds 12,
// so a caller must not use it when the result is false; the callers here return an error at once.
template <class T> bool cislo(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Splits at commas and keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives
// one empty piece. The result therefore has at least one element.
std::vector<std::string> rozdel(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t c = text.find(',', start);
        out.push_back(text.substr(start, c == std::string::npos ? std::string::npos : c - start));
        if (c == std::string::npos) {
            return out;
        }
        start = c + 1;
    }
}

struct Volby {
    sim::Nastavenia n;
    int hry = 1;
    bool json = false;
};

// Fills v as it reads and returns an error message, or nothing on success. After an error v may be
// half filled, and run then ends without using it.
std::optional<std::string> citaj(const tool::Args& args, Volby& v) {
    bool maMena = false;
    bool maHranicu = false;
    std::optional<std::string> subor;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            v.json = true;
            continue;
        }
        if (a == "--seat-swap") {
            v.n.vymenaMiest = true;
            continue;
        }
        // Each option named here takes a value and needs a branch below. One added only here would
        // fall into the last branch and be taken for the file name of --dice.
        if (a != "--players" && a != "--limit" && a != "--bankrupt" && a != "--speed" && a != "--seed" &&
            a != "--games" && a != "--dice" && a != "--lang" && a != "--strength") {
            return "sim: unknown argument \"" + a + "\"";
        }
        if (i + 1 >= args.size()) {
            return "sim: " + a + " needs a value";
        }
        const std::string& x = args[++i];
        if (a == "--players") {
            // The empty value is handled apart because rozdel would turn it into one player with
            // an empty name instead of no players.
            v.n.mena = x.empty() ? std::vector<std::string>{} : rozdel(x);
            maMena = true;
        } else if (a == "--limit") {
            if (!cislo(x, v.n.hranica) || v.n.hranica < 1) {
                return "sim: --limit takes a whole number of at least 1, not \"" + x + "\"";
            }
            maHranicu = true;
        } else if (a == "--bankrupt") {
            if (x != "on" && x != "off") {
                return "sim: --bankrupt takes on or off, not \"" + x + "\"";
            }
            v.n.bankrot = x == "on";
        } else if (a == "--speed") {
            double s = 0;
            // The number parser also accepts "inf" and "nan". A NaN compares false with both
            // bounds and would slip past them, hence the test for a finite value. The number is
            // narrowed to float only once it is known to lie from 0 to 3600.
            if (!cislo(x, s) || !std::isfinite(s) || s < 0 || s > 3600) {
                return "sim: --speed takes 0 or more seconds (at most 3600), not \"" + x + "\"";
            }
            v.n.rychlost = static_cast<float>(s);
        } else if (a == "--seed") {
            if (!cislo(x, v.n.seed)) {
                return "sim: --seed takes a whole number, not \"" + x + "\"";
            }
        } else if (a == "--games") {
            if (!cislo(x, v.hry) || v.hry < 1) {
                return "sim: --games takes a whole number of at least 1, not \"" + x + "\"";
            }
        } else if (a == "--strength") {
            // Clearing first makes a repeated --strength replace the earlier list instead of
            // adding to it. The names are matched to players by position, so "seed,expert" gives
            // the second player expert.
            v.n.sily.clear();
            for (const std::string& meno : rozdel(x)) {
                auto sila = optimum::strengthFromName(meno);
                if (!sila) {
                    return "sim: --strength takes seed, strong or expert for each player, not \"" + meno +
                           "\"";
                }
                v.n.sily.push_back(*sila);
            }
        } else if (a == "--lang") {
            if (!cislo(x, v.n.jazyk) || v.n.jazyk < 0 || v.n.jazyk > 3) {
                return "sim: --lang takes 0, 1, 2 or 3, not \"" + x + "\"";
            }
        } else {
            // Only --dice gets here. The file is just remembered, since the settings it is loaded
            // into may still be changed by later options.
            subor = x;
        }
    }
    if (!maMena) {
        return std::string("sim: --players NAMES is missing");
    }
    if (!maHranicu) {
        return std::string("sim: --limit N is missing");
    }
    // The settings are checked together after the loop, when the order of the options no longer
    // matters. The dice file is read only after they pass, so an error in the settings is reported
    // before one in the file.
    if (engine::Status st = sim::over(v.n); !st) {
        return "sim: " + st.error();
    }
    if (subor) {
        if (engine::Status st = sim::nacitajKocky(*subor, v.n); !st) {
            return "sim: " + st.error();
        }
    }
    return std::nullopt;
}

int run(const tool::Args& args) {
    Volby v;
    if (auto chyba = citaj(args, v)) {
        return tool::fail(*chyba);
    }
    // One simulation plays all the games in turn. Building a new one inside the loop would start
    // every game from the same settings afresh.
    sim::Simulacia s(v.n);
    for (int g = 1; g <= v.hry; ++g) {
        engine::Result<sim::Hra> hra = s.hraj();
        // The first failing game ends the run with status 1, and the games printed before it stay.
        // The flush puts their output ahead of the error line, which goes to the other stream.
        if (!hra) {
            std::cout.flush();
            return tool::fail("sim: game " + std::to_string(g) + ": " + hra.error());
        }
        if (v.json) {
            std::cout << sim::json(*hra) << "\n";
        } else {
            // The heading is left out for a single game, and the JSON form has none at all, since
            // it would break a reader that expects only JSON.
            if (v.hry > 1) {
                std::cout << "== game " << g << "\n";
            }
            std::cout << sim::text(*hra);
        }
    }
    return 0;
}

// The ranges and defaults named in this text repeat what citaj and Volby hold, so they have to be
// changed together.
const tool::CommandRegistrar registrar({
    "sim",
    "sim --players NAMES --limit N [--bankrupt on|off] [--speed SECONDS] [--seed S] [--games G]\n"
    "        [--dice FILE] [--lang 0..3] [--strength S1,S2,...] [--seat-swap] [--json]\n"
    "        plays G whole games (default 1) between the computer players NAMES (comma-separated, 1 to 10)\n"
    "        on the real table headless, and prints each game's log, results, players and times; FILE\n"
    "        scripts the faces of the first throws, one throw a line; S is seed, strong or expert, one per\n"
    "        player (seed for all when absent); --seat-swap reverses the seats in every second game",
    run,
});

} // namespace

} // namespace cmd_sim
