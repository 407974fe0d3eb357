#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>

namespace zul::app {

void PrintUsage(std::span<const Command> commands) {
    std::cout << "Usage: zulmaths [COMMAND [ARGS...]]\n"
                 "\n"
                 "ZulMaths is a calculator notebook. Without a command it starts the desktop "
                 "program.\n"
                 "\n"
                 "Commands:\n";
    for (const Command& c : commands)
        std::cout << "  " << c.synopsis << '\n';
    std::cout << "\n"
                 "Options:\n"
                 "  --help     show this text\n"
                 "  --version  show the version\n";
}

int DispatchCommand(std::span<const Command> commands, std::span<const std::string_view> args) {
    if (args.empty())
        return kExitUsage;
    const std::string_view first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        PrintUsage(commands);
        return kExitOk;
    }
    if (first == "--version") {
        std::cout << "zulmaths " << ZUL_VERSION << '\n';
        return kExitOk;
    }
    for (const Command& c : commands) {
        if (c.name == first)
            return c.run(args.subspan(1));
    }
    std::cerr << "zulmaths: unknown command '" << first << "' (see zulmaths --help)\n";
    return kExitUsage;
}

} // namespace zul::app
