#include "app/CalcCommand.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/CryptCommand.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

using zul::app::Command;

// Every sub-command of the binary, in the order the usage text lists them.
constexpr std::array kCommands{
    Command{"calc", "[--in-place | -o FILE] FILE...",
            "calculate notes (.rtf or plain text, '-' = stdin)", zul::app::RunCalc},
    Command{"clear", "[--in-place | -o FILE] FILE...", "remove results and errors",
            zul::app::RunClear},
    Command{"encrypt", "[FILE]", "encrypt a text under the master password",
            zul::app::RunEncryptCommand},
    Command{"decrypt", "[FILE]", "decrypt a ZulCrypt text", zul::app::RunDecryptCommand},
};

} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        // The desktop windows are not built yet; until they are, say what the binary can do.
        zul::app::PrintUsage(kCommands);
        return zul::app::kExitOk;
    }
    return zul::app::DispatchCommand(kCommands, args);
}
