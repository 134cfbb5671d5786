// tambrel-tool strengths: the exact chances of two-player games between the computer strengths, worked out
// from the dice's chances and each strength's own choices (no physics, no sampling), seat-balanced.

#include "dice/optimum/strengths.h"
#include "tools/tambrel_tool/command.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_strengths {

namespace {

// CPU time of the whole process, summed over its threads. With several threads at work it can grow
// faster than the clock on the wall. Only the difference between two calls is used.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string percent(double p) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f %%", 100 * p);
    return b;
}

int run(const tool::Args& args) {
    int limit = 10000;
    bool bankrupt = true;
    bool json = false;
    int threads = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
            continue;
        }
        if (a != "--limit" && a != "--bankrupt" && a != "--threads") {
            return tool::fail("strengths: unknown argument \"" + a + "\"");
        }
        if (i + 1 >= args.size()) {
            return tool::fail("strengths: " + a + " needs a value");
        }
        const std::string& x = args[++i];
        if (a == "--limit") {
            // The number is parsed straight into limit, overwriting the default, so every failure
            // has to return at once. The end test refuses trailing characters such as in "5000x".
            // Both bounds are allowed: 1000 passes and 999 does not.
            auto [end, ec] = std::from_chars(x.data(), x.data() + x.size(), limit);
            if (x.empty() || ec != std::errc() || end != x.data() + x.size() || limit < 1000 ||
                limit > 30000) {
                return tool::fail("strengths: --limit takes a whole number from 1000 to 30000, not \"" + x +
                                  "\"");
            }
        } else if (a == "--threads") {
            auto [end, ec] = std::from_chars(x.data(), x.data() + x.size(), threads);
            if (x.empty() || ec != std::errc() || end != x.data() + x.size() || threads < 1 || threads > 64) {
                return tool::fail("strengths: --threads takes a whole number from 1 to 64, not \"" + x +
                                  "\"");
            }
        } else if (x == "on" || x == "off") {
            // Only --bankrupt is left at this point, because the two options with numbers have
            // been dealt with above and unknown names were refused earlier.
            bankrupt = x == "on";
        } else {
            return tool::fail("strengths: --bankrupt takes on or off, not \"" + x + "\"");
        }
    }

    // Two clocks run side by side: the steady one for the time that passes, and the CPU clock for
    // the work done, read at t0, t1 and t2 to split that work into two stages.
    const auto w0 = std::chrono::steady_clock::now();
    const double t0 = cpuSeconds();
    // The table has to come first, as the pairings are built on it. It is borrowed through a plain
    // pointer and not freed here. t1 is read between the two steps, so building the pairings
    // counts as evaluation.
    const optimum::WinTable* win = optimum::winTable(limit, bankrupt);
    const double t1 = cpuSeconds();
    optimum::Pairings pairings(limit, bankrupt, win, threads);
    using optimum::Strength;
    // In each pair the first strength is the one whose wins, losses and ties are reported; the
    // second is its opponent.
    const std::vector<std::pair<Strength, Strength>> pairs = {{Strength::expert, Strength::strong},
                                                              {Strength::strong, Strength::seed},
                                                              {Strength::expert, Strength::seed}};
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [p, q] : pairs) {
        // Each pair is worked out in both seatings, so that the advantage of throwing first
        // cancels out. In a result, first and second mean the seat and not the strength: p is
        // first in the one and second in the other.
        const optimum::PairingChances first = pairings.play(p, q);  // p throws first
        const optimum::PairingChances second = pairings.play(q, p); // q throws first
        // The wins of p are therefore first.first and second.second, and its losses the two
        // crossed members. If p wins 0.55 throwing first and 0.47 throwing second, wins is 0.51.
        // With losses of 0.44 and 0.52 the average is 0.48, and ties of 0.01 in both seatings
        // bring the sum to 1.
        const double wins = (first.first + second.second) / 2;
        const double losses = (first.second + second.first) / 2;
        const double ties = (first.tie + second.tie) / 2;
        if (json) {
            // The list of name and value pairs becomes one JSON object appended to the array. The
            // two unaveraged chances of p are kept beside the averages, so the effect of the seat
            // can still be seen.
            out.push_back({{"player", optimum::nameOf(p)},
                           {"against", optimum::nameOf(q)},
                           {"wins", wins},
                           {"losses", losses},
                           {"ties", ties},
                           {"winsFirst", first.first},
                           {"winsSecond", second.second}});
        } else {
            // In text form each pair is printed as soon as it is worked out, while the JSON form
            // gathers all of them for one object at the end.
            std::cout << optimum::nameOf(p) << " against " << optimum::nameOf(q) << ": wins " << percent(wins)
                      << ", loses " << percent(losses) << ", ties " << percent(ties) << " (first "
                      << percent(first.first) << ", second " << percent(second.second) << ")\n";
        }
    }
    // Read after the last pairing, so t2 - t1 covers all six seatings, and also the printing of
    // the text lines.
    const double t2 = cpuSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    if (json) {
        std::cout << nlohmann::json{{"limit", limit},
                                    {"bankrupt", bankrupt},
                                    {"pairings", out},
                                    {"winTableSeconds", t1 - t0},
                                    {"evaluationSeconds", t2 - t1},
                                    {"wallSeconds", wall},
                                    {"dropped", pairings.dropped()}}
                         .dump()
                  << "\n";
    } else {
        // This line goes through printf while the pairs went through std::cout. The two keep their
        // order because the standard streams are synchronized by default; turning that off would
        // need a flush before this call.
        std::printf(
            "limit %d, bankruptcy %s; cpu: win table %.1f s, evaluation %.1f s (%.1f s on the clock); "
            "chance left out of one turn at most %.1e\n",
            limit, bankrupt ? "on" : "off", t1 - t0, t2 - t1, wall, pairings.dropped());
    }
    return 0;
}

// The limits and the defaults in this text are copies of those in run and have to be kept equal to
// them.
const tool::CommandRegistrar registrar({
    "strengths",
    "strengths [--limit N] [--bankrupt on|off] [--threads T] [--json]\n"
    "        the exact chances of two-player games between the computer strengths (expert against strong,\n"
    "        strong against seed, expert against seed), from the dice's chances and each strength's own\n"
    "        choices, seat-balanced (each seating once), with the CPU time it took; N 1000..30000\n"
    "        (default 10000), bankruptcy on by default",
    run,
});

} // namespace

} // namespace cmd_strengths
