#pragma once
// zulmaths encrypt [FILE] / zulmaths decrypt [FILE]: the Crypt and Decrypt commands of the
// note editor on a text read from FILE or standard input, written to standard output.

#include <span>
#include <string_view>

namespace zul::app {

int RunEncryptCommand(std::span<const std::string_view> args);
int RunDecryptCommand(std::span<const std::string_view> args);

} // namespace zul::app
