/*
 * Turns the program's arguments into one command's run, or into the help or version text.
 * DispatchCommand looks only at the first argument and passes everything after it to the matching
 * Command's run function. PrintUsage lays the commands table out in aligned columns.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace zul::app {

void PrintUsage(std::span<const Command> commands) {
    std::cout << "Usage: zulmaths COMMAND [ARGS...]\n"
                 "\n"
                 "ZulMaths is a calculator notebook: prose mixed with calculations, results\n"
                 "written after each '='.\n"
                 "\n"
                 "Commands:\n";
    // width is the longest "name arguments" pair plus the space between them; a name of 4
    // characters with 30 characters of arguments gives 35.
    std::size_t width = 0;
    for (const Command& c : commands)
        width = std::max(width, c.name.size() + 1 + c.arguments.size());
    for (const Command& c : commands) {
        const std::size_t used = c.name.size() + 1 + c.arguments.size();
        // Each row is padded to width plus two spaces, so every summary starts in the same column
        // and the widest row still has a two-space gap.
        std::cout << "  " << c.name << ' ' << c.arguments << std::string(width - used + 2, ' ')
                  << c.summary << '\n';
    }
    std::cout << "\n"
                 "Options:\n"
                 "  --help     show this text\n"
                 "  --version  show the version\n";
}

int DispatchCommand(std::span<const Command> commands, std::span<const std::string_view> args) {
    // No message is printed here; main prints the usage itself before it would ever pass an empty
    // list.
    if (args.empty())
        return kExitUsage;
    const std::string_view first = args.front();
    // Only the first argument is checked, so "calc --help" is not caught here and goes to calc as
    // an argument.
    if (first == "--help" || first == "-h" || first == "help") {
        PrintUsage(commands);
        return kExitOk;
    }
    if (first == "--version") {
        std::cout << "zulmaths " << ZUL_VERSION << '\n';
        return kExitOk;
    }
    // The first command whose name matches wins, and it gets the arguments without its own name.
    for (const Command& c : commands) {
        if (c.name == first)
            return c.run(args.subspan(1));
    }
    std::cerr << "zulmaths: unknown command '" << first << "' (see zulmaths --help)\n";
    return kExitUsage;
}

} // namespace zul::app
