// tambrel-tool score: scores a sequence of taps on six dice with the game's own dice set, one line per tap.

#include "dice/die.h"
#include "dice/dieces.h"
#include "engine/core/log.h"
#include "tools/tambrel_tool/command.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_score {

namespace {

// faces holds the throw as written, 1 to 6, while aside and taps hold die indices from 0 to 5.
// taps keeps its order and may name a die more than once. points is the turn's score before the
// first tap.
struct Options {
    std::vector<int> faces;
    std::vector<int> aside;
    std::vector<int> taps;
    int points = 0;
    bool json = false;
};

// Fills `options` from the arguments; an error message when they are not usable.
std::optional<std::string> parseOptions(const tool::Args& args, Options& options) {
    // These flags record that an option was given, so that its absence gets its own message
    // instead of a complaint about the length or content of a list.
    bool haveThrow = false;
    bool haveTaps = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            options.json = true;
            continue;
        }
        // Unknown names are refused before the value is looked for, so a mistyped option at the
        // end of the line is reported as unknown and not as lacking a value. A new option with a
        // value has to be added here as well as to the chain below.
        if (a != "--throw" && a != "--aside" && a != "--points" && a != "--taps") {
            return "score: unknown argument \"" + a + "\"";
        }
        if (i + 1 >= args.size()) {
            return "score: " + a + " needs a value";
        }
        // The increment consumes the value and the loop's own increment then moves to the next
        // option. Whatever follows is taken as the value, so "--throw --json" is refused as a bad
        // list. An option given twice keeps its last value.
        const std::string& value = args[++i];
        auto list = tool::parseList(value);
        if (!list) {
            return "score: " + a + " takes whole numbers separated by commas, not \"" + value + "\"";
        }
        if (a == "--throw") {
            options.faces = *list;
            haveThrow = true;
        } else if (a == "--aside") {
            options.aside = *list;
        } else if (a == "--taps") {
            options.taps = *list;
            haveTaps = true;
        } else {
            // --points goes through the same list parser as the others, so "50,100" arrives as two
            // numbers and is refused here. A parsed list has at least one element, which makes
            // front() valid below.
            if (list->size() != 1) {
                return "score: --points takes one number, not \"" + value + "\"";
            }
            options.points = list->front();
        }
    }
    // The checks from here on wait until all arguments are read, because the options may come in
    // any order.
    if (!haveThrow) {
        return std::string("score: --throw F1,F2,F3,F4,F5,F6 is missing");
    }
    if (!haveTaps) {
        return std::string("score: --taps I,... is missing");
    }
    if (options.faces.size() != 6) {
        return "score: --throw needs six faces, got " + std::to_string(options.faces.size());
    }
    for (int f : options.faces) {
        if (f < 1 || f > 6) {
            return "score: face " + std::to_string(f) + " is outside 1..6";
        }
    }
    for (int i : options.aside) {
        if (i < 0 || i > 5) {
            return "score: die index " + std::to_string(i) + " after --aside is outside 0..5";
        }
    }
    for (int i : options.taps) {
        if (i < 0 || i > 5) {
            return "score: die index " + std::to_string(i) + " after --taps is outside 0..5";
        }
        // --taps may stand before --aside on the command line, so the two lists can be compared
        // only now. With --aside 0,3 the taps 1,2 pass and the tap 3 is refused.
        for (int a : options.aside) {
            if (a == i) {
                return "score: die " + std::to_string(i) + " is set aside and cannot be tapped";
            }
        }
    }
    return std::nullopt;
}

int run(const tool::Args& args) {
    Options options;
    if (auto error = parseOptions(args, options)) {
        return tool::fail(*error);
    }
    // These dice have no renderer, so their textures do not matter: a texture file missing from this
    // installation must not mix error lines into the scores.
    engine::LogCapture textureLines;
    // This vector owns the dice and the set below holds plain pointers to them. It is declared
    // first so that it is destroyed last, and the pointers in set.k stay valid for as long as the
    // set exists.
    std::vector<std::unique_ptr<Die>> dice;
    Dieces set(nullptr, nullptr, nullptr);
    for (int i = 0; i < 6; ++i) {
        dice.push_back(std::make_unique<Die>());
        // The die stores its face counted from zero: a 1 on the command line becomes 0 and a 6
        // becomes 5. The index is in range because parseOptions has insisted on six faces.
        dice.back()->ustalenaHodnotaKocky = options.faces[i] - 1;
        set.k[i] = dice.back().get();
    }
    // A die set aside is both disabled and selected. This is done before the first tap, so that
    // every tap meets the dice as they lie in the middle of a turn.
    for (int i : options.aside) {
        dice[i]->isEnabled = false;
        dice[i]->isSelected = true;
    }
    set.bodyAktualHodu = options.points;
    set.jePovolenySelect = true;

    // All taps go to the same set, so each line shows the state after all the taps so far and not
    // the worth of one die. --taps 0,2,0 hands die 0 over twice and prints three lines.
    for (int tap : options.taps) {
        set.SpracujSelekt(tap);
        if (options.json) {
            // The ordered JSON type keeps the members in the order written here. Each tap gives an
            // object on a line of its own, so the output can be read line by line and is not one
            // JSON array.
            nlohmann::ordered_json line = {
                {"tap", tap},
                {"bodyAktualHodu", set.bodyAktualHodu},
                {"pocSelected", set.pocSelected},
                {"jePovolenyHod", set.jePovolenyHod},
                {"jePostupka", set.jePostupka},
                {"suTriPary", set.suTriPary},
                {"suDveTrojice", set.suDveTrojice},
                {"rovnake4", set.rovnake4},
                {"rovnake5", set.rovnake5},
                {"rovnake6", set.rovnake6},
            };
            std::cout << line.dump() << '\n';
        } else {
            std::cout << set.bodyAktualHodu << ' ' << (set.jePovolenyHod ? "valid" : "invalid") << '\n';
        }
    }
    return 0;
}

// The usage text is written by hand beside the parser, so a change to an option or its form has to
// be made in both.
const tool::CommandRegistrar registrar({
    "score",
    "score --throw F1,F2,F3,F4,F5,F6 [--aside I,...] [--points N] --taps I,... [--json]\n"
    "        taps dice of one throw through the dice set and prints the turn's points and validity after "
    "each",
    run,
});

} // namespace

} // namespace cmd_score
