#pragma once
// The commands of tambrel-tool. Each lives in its own cmd_*.cpp and registers itself with a static
// CommandRegistrar, so adding a command touches no other file.

#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

struct Command {
    const char* name;  // first word on the command line, e.g. "save"
    const char* usage; // one or more lines shown by `tambrel-tool help`
    int (*run)(const Args& args); // args without the command name; returns the exit status
};

void registerCommand(const Command& command);
const std::vector<Command>& commands();

struct CommandRegistrar {
    explicit CommandRegistrar(const Command& command) { registerCommand(command); }
};

// Prints "tambrel-tool: " and the message to stderr and returns 1, the status of every usage or input error.
int fail(const std::string& message);

} // namespace tool
