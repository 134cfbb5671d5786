/*
 * Dispatches the first argument to the registered command of that name and exits with its status,
 * or prints usage.
 */
#include "tools/tambrel_tool/command.h"

#include <iostream>
#include <string>

namespace {
int usage(std::ostream& out) {
    out << "usage: tambrel-tool COMMAND [ARGS]\n";
    for (const auto& c : tool::commands()) {
        out << "  " << c.usage << '\n';
    }
    // The error paths return this status directly; help discards it and exits 0.
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage(std::cerr);
    }
    std::string name = argv[1];
    if (name == "help" || name == "--help") {
        usage(std::cout);
        return 0;
    }
    for (const auto& c : tool::commands()) {
        if (name == c.name) {
            // argc is at least 2 here, so "save" alone yields empty Args.
            return c.run(tool::Args(argv + 2, argv + argc));
        }
    }
    std::cerr << "tambrel-tool: unknown command \"" << name << "\"\n";
    return usage(std::cerr);
}
