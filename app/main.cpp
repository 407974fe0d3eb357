#include "app/CommandLine.h"
#include "app/Commands.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

using zul::app::Command;

// Every sub-command of the binary, in the order the usage text lists them.
constexpr std::array<Command, 0> kCommands{};

} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        // The desktop program joins here once its windows exist.
        zul::app::PrintUsage(kCommands);
        return zul::app::kExitOk;
    }
    return zul::app::DispatchCommand(kCommands, args);
}
