/*
 * Keeps the one list of commands, which registrations fill and Commands hands out for reading.
 */
#include "CliCommand.h"

namespace Tools::Cli {

static std::vector<CommandInfo>& Registry()
{
    // Built on first use, because registrations in other files run before main in no fixed order.
    static std::vector<CommandInfo> commands;
    return commands;
}

CommandRegistration::CommandRegistration(const char* name, const char* usage, CommandFunction run)
{
    Registry().push_back({ name, usage, run });
}

const std::vector<CommandInfo>& Commands()
{
    return Registry();
}

} // namespace Tools::Cli
