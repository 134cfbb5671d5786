#include "tools/tambrel_tool/command.h"

#include <iostream>

namespace tool {

namespace {
std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}
} // namespace

void registerCommand(const Command& command) { registry().push_back(command); }
const std::vector<Command>& commands() { return registry(); }

int fail(const std::string& message) {
    std::cerr << "tambrel-tool: " << message << '\n';
    return 1;
}

} // namespace tool
