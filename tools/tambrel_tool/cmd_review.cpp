// tambrel-tool review: the review of a game from its kept record of decisions: for each player what their
// choices gave away against the best play, the costliest of them with their dice, how often they chose the
// best, and their luck.

#include "dice/optimum/review.h"
#include "tools/tambrel_tool/command.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_review {

namespace {

int run(const tool::Args& args) {
    std::string file;
    bool json = false;
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
        } else if (file.empty() && !a.starts_with("--")) {
            file = a;
        } else {
            return tool::fail("review: unknown argument \"" + a + "\"");
        }
    }
    if (file.empty()) {
        return tool::fail("review: FILE is missing");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return tool::fail("review: cannot read \"" + file + "\"");
    }
    std::stringstream text;
    text << in.rdbuf();
    const engine::json::Value j = engine::json::Value::parse(text.str());
    const std::optional<review::Record> r = review::fromJson(j);
    if (!r) {
        return tool::fail("review: \"" + file + "\" is not a game's record of decisions");
    }
    const std::vector<review::PlayerSummary> s = review::summarize(*r);
    if (json) {
        std::cout << review::toJson(s).dump() << "\n";
    } else {
        std::cout << review::text(s);
    }
    return 0;
}

const tool::CommandRegistrar registrar({
    "review",
    "review FILE [--json]\n"
    "        the review of a game from its record of decisions: for each player the expected points their\n"
    "        choices gave away against the best play (in total and the three costliest, with their dice),\n"
    "        how often they chose the best, and their luck (banked against their choices' average)",
    run,
});

} // namespace

} // namespace cmd_review
