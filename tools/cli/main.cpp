/*
 * Looks up the first argument among the registered commands and hands the remaining ones to the
 * match, whose result becomes the exit code. A missing or unknown name prints the list of commands
 * and returns BadUsage.
 */
#include "CliCommand.h"
#include "platform/core/ProcessMemory.h"

#include <cstdio>
#include <string>
#include <vector>

static void PrintUsage()
{
    std::fprintf(stderr, "usage: tintara-cli COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& command : Tools::Cli::Commands())
        std::fprintf(stderr, "  %s\n", command.Usage.c_str());
}

int main(int argc, char** argv)
{
    Platform::Core::ProcessMemory::ReturnLargeBlocksWhenFreed();
    if (argc < 2) {
        PrintUsage();
        return Tools::Cli::BadUsage;
    }
    const std::string name = argv[1];
    for (const auto& command : Tools::Cli::Commands()) {
        if (command.Name == name)
            return command.Run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "tintara-cli: unknown command '%s'\n", name.c_str());
    PrintUsage();
    return Tools::Cli::BadUsage;
}
