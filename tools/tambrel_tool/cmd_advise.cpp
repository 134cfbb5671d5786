// tambrel-tool advise: the best play for one settled throw by the exact solve of a turn, or the expected
// points of a whole turn under the best play and under the computer player's rules.

#include "dice/optimum/optimum.h"
#include "tools/tambrel_tool/command.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_advise {

namespace {

// Turns the command line into either advice for one throw or the expected points of a whole turn.
// parseOptions fills this struct and refuses bad combinations, so run can index dice and faces
// without checking them again. run then hands over to runExpected, or counts the free dice by
// face, asks the solver and maps its answer back to die indices. The faces stay 1..6 in die order
// while aside holds die indices 0..5, so entry i of faces is the die that the value i in aside
// names.
struct Options {
    std::vector<int> faces;
    std::vector<int> aside;
    int points = 0;
    bool expected = false;
    bool json = false;
};

// Returns the error text, or nothing when the options are good. The loop judges each argument by
// itself; checks that involve several options wait until it has ended, so the order of the
// arguments does not matter. A repeated option replaces the earlier value.
std::optional<std::string> parseOptions(const tool::Args& args, Options& o) {
    bool haveThrow = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            o.json = true;
            continue;
        }
        if (a == "--expected") {
            o.expected = true;
            continue;
        }
        if (a != "--throw" && a != "--aside" && a != "--points") {
            return "advise: unknown argument \"" + a + "\"";
        }
        if (i + 1 >= args.size()) {
            return "advise: " + a + " needs a value";
        }
        // Stepping i here consumes the value, so the next round starts at the argument after it;
        // the bound check above keeps the index in range.
        const std::string& value = args[++i];
        auto list = tool::parseList(value);
        if (!list) {
            return "advise: " + a + " takes whole numbers separated by commas, not \"" + value + "\"";
        }
        if (a == "--throw") {
            o.faces = *list;
            haveThrow = true;
        } else if (a == "--aside") {
            o.aside = *list;
        } else {
            // The size test has to come first, because front() on an empty list is undefined.
            if (list->size() != 1 || list->front() < 0 || list->front() > 1000000) {
                return "advise: --points takes one number from 0 to 1000000, not \"" + value + "\"";
            }
            o.points = list->front();
        }
    }
    if (o.expected) {
        if (haveThrow || !o.aside.empty() || o.points != 0) {
            return std::string("advise: --expected takes no throw");
        }
        return std::nullopt;
    }
    if (!haveThrow) {
        return std::string("advise: --throw F1,F2,F3,F4,F5,F6 or --expected is missing");
    }
    if (o.faces.size() != 6) {
        return "advise: --throw needs six faces, got " + std::to_string(o.faces.size());
    }
    for (int f : o.faces) {
        if (f < 1 || f > 6) {
            return "advise: face " + std::to_string(f) + " is outside 1..6";
        }
    }
    // Duplicates must be refused here: with distinct indices in 0..5, a list of six can only mean
    // every die, which the size test below relies on.
    std::vector<bool> seen(6);
    for (int i : o.aside) {
        if (i < 0 || i > 5) {
            return "advise: die index " + std::to_string(i) + " after --aside is outside 0..5";
        }
        if (seen[static_cast<std::size_t>(i)]) {
            return "advise: die " + std::to_string(i) + " is set aside twice";
        }
        seen[static_cast<std::size_t>(i)] = true;
    }
    if (o.aside.size() == 6) {
        return std::string("advise: with all six dice set aside nothing was thrown");
    }
    return std::nullopt;
}

std::string joined(const std::vector<int>& v) {
    std::string s;
    for (int x : v) {
        s += (s.empty() ? "" : ",") + std::to_string(x);
    }
    return s;
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

int runExpected(const Options& o) {
    const optimum::Solver solver;
    const double best = solver.throwing(0, 6);
    const double computer = optimum::computerExpected();
    if (o.json) {
        nlohmann::ordered_json j = {{"optimal", best}, {"computer", computer}, {"ratio", computer / best}};
        std::cout << j.dump() << '\n';
    } else {
        std::cout << "expected banked points of a turn from six dice\n"
                  << "  best play        " << number(best) << '\n'
                  << "  computer player  " << number(computer) << '\n'
                  << "  computer / best  " << number(100 * computer / best) << " %\n";
    }
    return 0;
}

int run(const tool::Args& args) {
    Options o;
    if (auto error = parseOptions(args, o)) {
        return tool::fail(*error);
    }
    if (o.expected) {
        return runExpected(o);
    }
    std::vector<bool> aside(6);
    for (int i : o.aside) {
        aside[static_cast<std::size_t>(i)] = true;
    }
    // Counts are indexed by face minus one and leave out the dice set aside. Faces 1,5,5,2,3,4
    // with die 0 aside give {0,1,1,1,2,0}, five dice in all.
    optimum::Counts thrown{};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!aside[i]) {
            ++thrown[static_cast<std::size_t>(o.faces[i] - 1)];
        }
    }
    // The constructor gets only the remainder of the points modulo 50, while advise gets the full
    // sum: 1030 points build a solver with 30.
    const optimum::Solver solver(o.points % 50);
    const optimum::Advice a = optimum::advise(solver, thrown, o.points);

    // The dice of a selection by index: the lowest free index of each face first.
    auto indices = [&](optimum::Counts want) {
        // The parameter is a copy, so counting it down leaves the advice intact for selectionValue
        // later in run. For faces 5,1,5,5,2,3 with die 0 aside, a selection of two fives skips die
        // 0 and yields 2,3.
        std::vector<int> out;
        for (std::size_t i = 0; i < 6; ++i) {
            auto f = static_cast<std::size_t>(o.faces[i] - 1);
            if (!aside[i] && want[f] > 0) {
                --want[f];
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    };
    const std::vector<int> select = indices(a.selection);
    const std::vector<int> bankSelect = indices(a.bankSelection);
    // The selection is valued together with the number of dice actually thrown, so n counts the
    // free dice and not all six.
    const int n = rules::countOf(thrown);
    const int gain = rules::selectionValue(a.selection, n);

    if (o.json) {
        // In the action, zeroThrow is tested before throwOn, so a throw that scores nothing reads
        // "pass" whatever throwOn holds. The number of dice after is 0 unless the advice is to
        // throw on.
        nlohmann::ordered_json j = {
            {"zeroThrow", a.zeroThrow},
            {"select", select},
            {"selectionPoints", gain},
            {"action", a.zeroThrow ? "pass"
                       : a.throwOn ? "throw"
                                   : "bank"},
            {"diceAfter", a.throwOn ? a.diceAfter : 0},
            {"expected", a.expected},
            {"bankNow", a.bankNow},
            {"bankSelect", bankSelect},
        };
        std::cout << j.dump() << '\n';
        return 0;
    }
    // A throw that scores nothing is an ordinary answer and not an error, so run still returns 0.
    if (a.zeroThrow) {
        std::cout << "nothing scores: the turn's points are lost, pass\n";
        return 0;
    }
    std::cout << "select dice " << joined(select) << " (" << gain << " points), then "
              << (a.throwOn ? "throw " + std::to_string(a.diceAfter) + " dice on" : std::string("bank"))
              << '\n'
              << "expected banked points: best choice " << number(a.expected) << ", banking now "
              << number(a.bankNow);
    // When banking now is worth 0 the text leaves the dice list out; the JSON carries bankSelect
    // either way.
    if (a.bankNow > 0) {
        std::cout << " (dice " << joined(bankSelect) << ")";
    }
    std::cout << '\n';
    return 0;
}

// Constructing this object hands over the command's name, its usage text and run; nothing else in
// the file refers to run.
const tool::CommandRegistrar registrar({
    "advise",
    "advise --throw F1,F2,F3,F4,F5,F6 [--aside I,...] [--points N] [--json]\n"
    "        the best selection for a settled throw (dice by index), whether to throw on or bank, and the\n"
    "        expected banked points of the best choice and of banking now, by the exact solve of a turn\n"
    "  advise --expected [--json]\n"
    "        expected banked points of a turn from six dice under the best play and under the computer\n"
    "        player's rules, and their ratio",
    run,
});

} // namespace

} // namespace cmd_advise
