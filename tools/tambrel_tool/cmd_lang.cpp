// tambrel-tool lang check [FILE]: validates a language resource, by default the one the game ships.

#include "engine/core/resources.h"
#include "menus/lang.h"
#include "menus/nastavenia.h"
#include "tools/tambrel_tool/command.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_lang {

namespace {

// Binary mode hands the bytes on unchanged. The result is empty only when the file cannot be
// opened; a file of zero bytes gives an empty string, which then goes to the checker like any
// other text.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int run(const tool::Args& args) {
    // The test for empty arguments comes first so that args[0] exists when it is compared. "check"
    // and "check FILE" pass; a third argument is refused.
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        return tool::fail("lang: usage: lang check [FILE]");
    }
    std::string source;
    std::optional<std::string> xml;
    if (args.size() == 2) {
        source = args[1];
        xml = readFile(source);
    } else {
        // source only labels the output: the plain path for a file, a quoted resource name for the
        // default. Every later message starts with or contains it.
        source = "the resource \"" + std::string(Lang::resourceName) + "\"";
        engine::Result<std::string> text = engine::Resources::readText(Lang::resourceName);
        if (!text) {
            return tool::fail("lang: " + text.error());
        }
        xml = std::move(*text);
    }
    // Only the FILE branch can leave xml empty, since the resource branch returns with its own
    // error text.
    if (!xml) {
        return tool::fail("lang: cannot read " + source);
    }
    std::vector<std::string> languages(std::begin(nastavenia::list), std::end(nastavenia::list));
    std::vector<std::string> notes;
    // Notes and faults are kept apart: notes go to standard output and leave the exit status
    // alone, while a single fault makes the command fail. Notes are printed first, so they appear
    // whether or not the check passes.
    std::vector<std::string> faults = checkLangResource(*xml, languages, &notes);
    for (const std::string& note : notes) {
        std::cout << source << ": note: " << note << '\n';
    }
    if (!faults.empty()) {
        for (const std::string& fault : faults) {
            std::cerr << source << ": " << fault << '\n';
        }
        return tool::fail("lang: " + std::to_string(faults.size()) + " fault(s) in " + source);
    }
    std::cout << source << ": ok, " << languages.size() << " languages with " << Lang::keys().size()
              << " keys each and the " << Lang::addedKeys().size() << " added ones\n";
    return 0;
}

const tool::CommandRegistrar registrar({
    "lang",
    "lang check [FILE]\n"
    "        checks a language resource (default: the shipped one): well-formed, every key once per language",
    run,
});

} // namespace

} // namespace cmd_lang
