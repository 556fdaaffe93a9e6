#pragma once

#include <string>
#include <vector>

namespace Tools::Cli {

// Exit codes shared by every command.
enum ExitCode : int { Success = 0, Failure = 1, BadUsage = 2, BadImage = 3 };

using CommandFunction = int (*)(const std::vector<std::string>& args);

// A command file registers itself with one static instance: `static CommandRegistration reg{"paint", "...", Run};`
struct CommandRegistration {
    CommandRegistration(const char* name, const char* usage, CommandFunction run);
};

struct CommandInfo {
    std::string Name;
    std::string Usage;
    CommandFunction Run;
};
const std::vector<CommandInfo>& Commands();

} // namespace Tools::Cli
