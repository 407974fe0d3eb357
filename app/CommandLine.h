#pragma once

#include "app/Commands.h"

#include <span>
#include <string_view>

namespace zul::app {

// Prints the usage text of the program and its commands to standard output.
void PrintUsage(std::span<const Command> commands);

// Runs the command named by args[0] (or handles --help / --version); returns the exit status.
int DispatchCommand(std::span<const Command> commands, std::span<const std::string_view> args);

} // namespace zul::app
