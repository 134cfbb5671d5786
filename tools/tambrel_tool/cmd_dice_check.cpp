// tambrel-tool dice-check: the figures of the dice check from the counts file the table keeps: per face the
// share of the dice thrown, the chi-square test against a fair die and its verdict, and per number of dice
// thrown the rate of throws that scored nothing against the exact chance; for this game and all games.

#include "dice/counts/dice_counts.h"
#include "dice/optimum/optimum.h"
#include "engine/platform/platform.h"
#include "tools/tambrel_tool/command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_dice_check {

namespace {

// Reads the saved dice counts and reports two tallies from them, one for the game and one for all
// games. run finds and decodes the file, then passes each tally to tallyJson or printTally; both
// take the face test from counts::checkFaces and the exact chances from optimum::zeroChance, so
// the two forms of output rest on the same figures. The phrases returned here go into the JSON as
// well as the text, so rewording one changes both.
const char* verdictText(counts::Verdict v) {
    switch (v) {
    case counts::Verdict::TooFew:
        return "too few dice to tell";
    case counts::Verdict::NothingUnusual:
        return "nothing unusual";
    case counts::Verdict::Unusual:
        return "unusual";
    }
    // Reached only by a value outside the listed verdicts. As the switch has no default label, a
    // compiler can warn when a new verdict lacks its case.
    return "";
}

// Entry n - 1 of each array about throws belongs to throws of n dice. Shares and rates are
// fractions here, where printTally shows percentages.
nlohmann::ordered_json tallyJson(const counts::Tally& t) {
    const counts::FaceCheck c = counts::checkFaces(t);
    nlohmann::ordered_json zeroRate = nlohmann::json::array();
    nlohmann::ordered_json zeroExact = nlohmann::json::array();
    for (int n = 1; n <= 6; ++n) {
        auto i = static_cast<std::size_t>(n - 1);
        // Without throws of n dice the rate would divide by zero, so null holds the place and the
        // array keeps its six entries. With 3 scoreless throws out of 12 the entry is 0.25.
        if (t.throws[i] > 0) {
            zeroRate.push_back(static_cast<double>(t.zeroThrows[i]) / static_cast<double>(t.throws[i]));
        } else {
            zeroRate.push_back(nullptr);
        }
        zeroExact.push_back(optimum::zeroChance(n));
    }
    return {{"dice", t.dice()},
            {"faces", t.faces},
            {"share", c.share},
            {"chi2", c.chi2},
            {"p", c.p},
            {"verdict", verdictText(c.verdict)},
            {"throws", t.throws},
            {"zeroThrows", t.zeroThrows},
            {"zeroRate", zeroRate},
            {"zeroExact", zeroExact}};
}

// Output goes through both printf and std::cout. The lines keep their order because the standard
// streams are synchronised by default; turning that off could shuffle them.
void printTally(const char* title, const counts::Tally& t) {
    const counts::FaceCheck c = counts::checkFaces(t);
    std::int64_t throws = 0;
    for (std::int64_t x : t.throws) {
        throws += x;
    }
    char buf[200];
    std::printf("%s: %lld dice in %lld throws\n", title, static_cast<long long>(t.dice()),
                static_cast<long long>(throws));
    std::printf("  face          1      2      3      4      5      6\n  share   ");
    for (double s : c.share) {
        std::printf(" %5.1f%%", 100 * s);
    }
    std::printf("\n  expected  16.7%%  16.7%%  16.7%%  16.7%%  16.7%%  16.7%%\n");
    std::snprintf(buf, sizeof buf, "  chi-square %.2f, p %.4f: %s\n", c.chi2, c.p, verdictText(c.verdict));
    std::cout << buf << "  dice thrown   throws   scored nothing   exact chance\n";
    for (int n = 1; n <= 6; ++n) {
        auto i = static_cast<std::size_t>(n - 1);
        // The placeholder is six characters wide, the same as a rate such as "  8.3%", so the last
        // column stays aligned.
        std::string rate = "     -";
        if (t.throws[i] > 0) {
            std::snprintf(buf, sizeof buf, "%5.1f%%",
                          100 * static_cast<double>(t.zeroThrows[i]) / static_cast<double>(t.throws[i]));
            // The rate needs its own copy, because buf is overwritten with the whole row just
            // below while the rate is being read.
            rate = buf;
        }
        std::snprintf(buf, sizeof buf, "  %11d %8lld %8lld %s %12.1f%%\n", n,
                      static_cast<long long>(t.throws[i]), static_cast<long long>(t.zeroThrows[i]),
                      rate.c_str(), 100 * optimum::zeroChance(n));
        std::cout << buf;
    }
}

// The first argument without a leading dash is the counts file and a second one is an error, which
// is why the file is optional until the loop ends.
int run(const tool::Args& args) {
    std::optional<std::filesystem::path> file;
    bool json = false;
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
        } else if (!a.empty() && a[0] == '-') {
            return tool::fail("dice-check: unknown argument \"" + a + "\"");
        } else if (file) {
            return tool::fail("dice-check: one counts file only");
        } else {
            file = a;
        }
    }
    // The data folder is looked up only when no file was named, so a named file works even where
    // no data folder can be found.
    if (!file) {
        auto folder = engine::platform::findDataFolder();
        if (!folder) {
            return tool::fail("dice-check: " + folder.error());
        }
        file = std::filesystem::path(*folder) / counts::fileName;
    }
    // The error_code form does not throw: a path that cannot be examined counts as absent and ends
    // in the same message.
    std::error_code ec;
    if (!std::filesystem::exists(*file, ec)) {
        return tool::fail("dice-check: no dice counted yet: " + file->string() + " does not exist");
    }
    // A failed read shows as an empty record with the reason in error, so the record must be
    // tested before it is dereferenced below.
    const counts::Decoded d = counts::readFile(*file);
    if (!d.record) {
        return tool::fail("dice-check: " + d.error);
    }
    if (json) {
        nlohmann::ordered_json j = {{"game", tallyJson(d.record->game)}, {"all", tallyJson(d.record->all)}};
        std::cout << j.dump() << '\n';
        return 0;
    }
    printTally("this game", d.record->game);
    printTally("all games", d.record->all);
    return 0;
}

// The second string is the usage text, to be kept in step with the arguments run accepts.
const tool::CommandRegistrar registrar({
    "dice-check",
    "dice-check [FILE] [--json]\n"
    "        the dice check from the counts file (default: the data folder's): faces against a fair die\n"
    "        (chi-square, p, verdict) and throws that scored nothing against the exact chance, per number\n"
    "        of dice; this game and all games",
    run,
});

} // namespace

} // namespace cmd_dice_check
