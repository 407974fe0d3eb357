/*
 * Reads one line from /dev/tty with echo off. Before echo goes off, the terminal settings are
 * saved in file-scope globals. A handler is installed for four termination signals; it restores
 * those settings and raises the signal again. After the line, the settings and the previous
 * handlers are put back, and gTerminal is reset to -1 so the handler no longer touches the
 * terminal.
 */
#include "app/TerminalPassword.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace zul::app {

namespace {

// A password line longer than this is cut; only the first 72 bytes key the cipher.
constexpr std::size_t kMaxPasswordBytes = 4096;

// The terminal as it was before echo went off; the signal handler puts it back.
int gTerminal = -1;
termios gSaved{};

constexpr std::array<int, 4> kRestoringSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The handler resets to the default action before raising again, so the process ends with the
// signal's usual status once the terminal has been restored.
extern "C" void RestoreAndReraise(int sig) {
    if (gTerminal >= 0)
        tcsetattr(gTerminal, TCSAFLUSH, &gSaved);
    signal(sig, SIG_DFL);
    raise(sig);
}

// A write error other than EINTR, or a write of zero bytes, ends the loop silently; the prompt and
// the line end are not checked.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text.remove_prefix(std::size_t(n));
    }
}

} // namespace

TerminalPasswordResult ReadTerminalPassword(std::string_view prompt) {
    TerminalPasswordResult result;
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Without a controlling terminal the result keeps its default, tpNoTerminal.
    if (tty < 0)
        return result;
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        close(tty);
        return result;
    }

    std::array<struct sigaction, kRestoringSignals.size()> previous{};
    // The globals are set before the handlers go in, so a signal that arrives at once already
    // finds the saved settings.
    gSaved = saved;
    gTerminal = tty;
    for (std::size_t i = 0; i < kRestoringSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = RestoreAndReraise;
        sigemptyset(&action.sa_mask);
        sigaction(kRestoringSignals[i], &action, &previous[i]);
    }
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // ICANON makes the terminal hand over whole lines and keeps line editing during input.
    quiet.c_lflag |= ICANON;
    tcsetattr(tty, TCSAFLUSH, &quiet);

    WriteAll(tty, prompt);
    std::string line;
    bool finished = false;
    char c;
    for (;;) {
        const ssize_t n = read(tty, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (c == '\n') {
            finished = true;
            break;
        }
        // Bytes beyond the limit are still read, so the line is used up, but they are dropped.
        if (line.size() < kMaxPasswordBytes)
            line += c;
    }
    // One trailing carriage return is removed: "abc\r" becomes "abc".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();

    tcsetattr(tty, TCSAFLUSH, &saved);
    for (std::size_t i = 0; i < kRestoringSignals.size(); ++i)
        sigaction(kRestoringSignals[i], &previous[i], nullptr);
    gTerminal = -1;
    WriteAll(tty, "\n"); // the Enter key was not echoed
    close(tty);

    // Only a read newline counts as finished. End of input or a read error gives tpCancelled, and
    // the partial line is discarded.
    if (finished) {
        result.status = TerminalPasswordStatus::tpEntered;
        result.password = std::move(line);
    } else {
        result.status = TerminalPasswordStatus::tpCancelled;
    }
    return result;
}

} // namespace zul::app
