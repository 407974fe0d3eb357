#pragma once
// The sub-commands of the zulmaths binary. Each command lives in a file of its own
// (CalcCommand.cpp, CryptCommand.cpp, ...) and is listed once in kCommands (main.cpp).

#include <span>
#include <string_view>

namespace zul::app {

// Exit statuses shared by every command.
enum ExitStatus : int {
    kExitOk = 0,
    kExitStopped = 1, // a note stopped at an error, a refusal of the cipher
    kExitUsage = 2,   // bad arguments, unreadable or unwritable files
};

// args holds the arguments after the command's own name.
using CommandFn = int (*)(std::span<const std::string_view> args);

struct Command {
    std::string_view name;
    std::string_view arguments; // after the name in the usage text
    std::string_view summary;   // what the command does, a few words
    CommandFn run;
};

} // namespace zul::app
