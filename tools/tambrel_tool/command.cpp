/*
 * Keeps the list of commands and offers two helpers for them. Registered commands are copied into
 * one shared list in the order they arrive, and commands() gives read access to it. The helpers
 * parse comma-separated integers and report an error with exit status 1.
 */
#include "tools/tambrel_tool/command.h"

#include <charconv>
#include <iostream>

namespace tool {

namespace {
// Built on the first call, so a command registered during static initialization finds a ready list
// whatever the order of the files.
std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}
} // namespace

void registerCommand(const Command& command) {
    registry().push_back(command);
}
const std::vector<Command>& commands() {
    return registry();
}

std::optional<std::vector<int>> parseList(const std::string& text) {
    std::vector<int> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // One bad piece refuses the whole list: "1,,2", "1,2," and an empty text all fail.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        out.push_back(value);
        if (comma == std::string::npos) {
            return out;
        }
        start = comma + 1;
    }
}

int fail(const std::string& message) {
    std::cerr << "tambrel-tool: " << message << '\n';
    return 1;
}

} // namespace tool
