#pragma once
// Asks for a password on the controlling terminal (/dev/tty) with echo switched off, so
// that standard input and output stay free for the text being worked on.

#include <optional>
#include <string>
#include <string_view>

namespace zul::app {

enum class TerminalPasswordStatus {
    tpEntered,    // the line typed, possibly empty
    tpCancelled,  // end of input (Ctrl+D) before a line was finished
    tpNoTerminal, // the process has no controlling terminal
};

struct TerminalPasswordResult {
    TerminalPasswordStatus status = TerminalPasswordStatus::tpNoTerminal;
    std::string password; // with tpEntered, without its line end
};

// Shows prompt, reads one line. The terminal's settings are restored on every path,
// also when the program is interrupted (Ctrl+C) while the prompt waits.
TerminalPasswordResult ReadTerminalPassword(std::string_view prompt);

} // namespace zul::app
