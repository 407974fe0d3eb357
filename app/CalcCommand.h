#pragma once
// zulmaths calc and zulmaths clear: calculate notes, or remove their results, from the
// command line.

#include "app/Commands.h"

namespace zul::app {

int RunCalc(std::span<const std::string_view> args);
int RunClear(std::span<const std::string_view> args);

} // namespace zul::app
