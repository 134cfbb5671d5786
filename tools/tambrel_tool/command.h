#pragma once
// The commands of tambrel-tool. Each lives in its own cmd_*.cpp and registers itself with a static
// CommandRegistrar, so adding a command touches no other file.

#include <optional>
#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

struct Command {
    const char* name;             // first word on the command line, e.g. "save"
    const char* usage;            // one or more lines shown by `tambrel-tool help`
    int (*run)(const Args& args); // args without the command name; returns the exit status
};

void registerCommand(const Command& command);
const std::vector<Command>& commands();

struct CommandRegistrar {
    explicit CommandRegistrar(const Command& command) { registerCommand(command); }
};

// "1,2,3" as integers; nothing when any part is not a whole decimal number.
std::optional<std::vector<int>> parseList(const std::string& text);

// Prints "tambrel-tool: " and the message to stderr and returns 1, the status of every usage or input error.
int fail(const std::string& message);

} // namespace tool
