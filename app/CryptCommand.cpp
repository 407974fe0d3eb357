/*
 * Runs the encrypt and decrypt commands. It reads one text from FILE or standard input, then
 * passes it to CryptText or DecryptText, and turns each outcome into an exit status and a message.
 * The master password is not looked up beforehand; MasterPassword is handed over as a
 * TPasswordSource callback. That callback tries the environment variable, then the ini file, then
 * the terminal. PasswordLookup records what this search found, so that a cancelled result can tell
 * the user where a password could be set.
 */
#include "app/CryptCommand.h"

#include "app/Commands.h"
#include "app/TerminalPassword.h"
#include "richtext/EncryptedText.h"
#include "util/DataFolder.h"
#include "util/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace zul::app {

namespace {

constexpr std::string_view kPasswordVariable = "ZULMATHS_PASSWORD";

void PrintCryptUsage(std::string_view command, std::ostream& out) {
    out << "Usage: zulmaths " << command << " [FILE]\n"
        << "\n"
        << (command == "encrypt"
                ? "Encrypts the text of FILE (or standard input) under the master password and\n"
                  "writes it as one ZulCrypt line to standard output.\n"
                : "Decrypts a ZulCrypt text read from FILE (or standard input) with the master\n"
                  "password and writes the plain text to standard output.\n")
        << "\n"
        << "The master password is the value of $" << kPasswordVariable
        << " when that is set (even\n"
           "empty), else MasterPassword in section [DM] of the data folder's ZulMaths.ini,\n"
           "else it is asked for on the terminal.\n"
           "\n"
           "The encryption hides text from a casual reader; it is not strong protection.\n"
           "Exit status: 0 done, 1 refused or malformed text, 2 usage, file or password error.\n";
}

// The whole of FILE, or of standard input for no FILE or "-".
std::optional<std::string> ReadInput(std::string_view file) {
    // An empty name (no FILE) and "-" both read standard input. Reaching the end of input is
    // normal, so only bad() counts as a failure.
    if (file.empty() || file == "-") {
        std::string text{std::istreambuf_iterator<char>(std::cin), {}};
        if (std::cin.bad())
            return std::nullopt;
        return text;
    }
    std::ifstream in{std::string(file), std::ios::binary};
    // errno from the failed open is what RunCrypt shows through strerror.
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(text).str();
}

// What the search for the master password found, for the message when there is none.
struct PasswordLookup {
    std::filesystem::path iniFile; // the ini file asked, or empty
    bool noTerminal = false;
};

// MasterPassword in section DM of the data folder's ZulMaths.ini; nullopt when it is
// missing or blank, as the program counts a blank master password as none.
std::optional<std::string> IniMasterPassword(PasswordLookup& lookup) {
    const DataFolderResult data = DataFolder(CurrentDataFolderInputs(), DataFolderUse::dfLookup);
    // With no data folder no ini file is asked. lookup.iniFile stays empty, and the later message
    // names kIniFileName instead.
    if (data.folder.empty())
        return std::nullopt;
    TIniFile ini(IniFilePath(data.folder));
    lookup.iniFile = ini.FileName();
    // A load error is printed, but the search still goes on to the terminal.
    if (ini.Load() != IniError::ieNone) {
        std::cerr << "zulmaths: " << ini.ErrorMessage() << '\n';
        return std::nullopt;
    }
    std::string password = ini.ReadString("DM", "MasterPassword", "");
    if (IsPasswordMissing(password))
        return std::nullopt;
    return password;
}

std::optional<std::string> MasterPassword(PasswordLookup& lookup) {
    // A set variable wins even when it is empty: getenv returns non-null for an empty value, so ""
    // becomes the password, whereas a blank ini value counts as missing.
    if (const char* env = std::getenv(kPasswordVariable.data()))
        return std::string(env);
    if (std::optional<std::string> stored = IniMasterPassword(lookup))
        return stored;
    const TerminalPasswordResult typed = ReadTerminalPassword("Please enter your password: ");
    switch (typed.status) {
    case TerminalPasswordStatus::tpEntered:
        return typed.password;
    case TerminalPasswordStatus::tpCancelled:
        return std::nullopt;
    // tpNoTerminal leaves the switch to set noTerminal, while tpCancelled returns without it. This
    // lets RunCrypt tell "no password entered" (exit 1) apart from "no master password" (exit 2).
    case TerminalPasswordStatus::tpNoTerminal:
        break;
    }
    lookup.noTerminal = true;
    return std::nullopt;
}

int RunCrypt(std::string_view command, std::span<const std::string_view> args) {
    std::string_view file;
    // Arguments are checked in order, so in "a b --help" the second file name fails before --help
    // is reached.
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintCryptUsage(command, std::cout);
            return kExitOk;
        }
        // A lone "-" passes this check and becomes FILE, which ReadInput treats as standard input.
        if (arg.size() > 1 && arg.front() == '-') {
            std::cerr << "zulmaths " << command << ": unknown option '" << arg << "'\n";
            PrintCryptUsage(command, std::cerr);
            return kExitUsage;
        }
        if (!file.empty()) {
            std::cerr << "zulmaths " << command << ": only one FILE may be given\n";
            PrintCryptUsage(command, std::cerr);
            return kExitUsage;
        }
        file = arg;
    }

    const std::optional<std::string> text = ReadInput(file);
    if (!text) {
        std::cerr << "zulmaths " << command << ": cannot read '" << (file.empty() ? "-" : file)
                  << "': " << std::strerror(errno) << '\n';
        return kExitUsage;
    }

    const bool encrypt = command == "encrypt";
    // Asking for a password is pointless for a text that is refused anyway; the note
    // editor asks first, but there the prompt is no interruption of a pipeline.
    if (!encrypt && (IsBlankText(*text) || !StartsWithCryptMarker(*text))) {
        std::cerr << "zulmaths: " << kNoDecryptTextMessage << '\n';
        return kExitStopped;
    }

    PasswordLookup lookup;
    // The lambda captures lookup by reference. Both are locals of this call, so lookup is still
    // alive whenever the cipher calls it.
    const TPasswordSource password = [&lookup] { return MasterPassword(lookup); };
    const TCryptResult result = encrypt ? CryptText(*text, password) : DecryptText(*text, password);
    switch (result.Outcome) {
    case coReplaced:
        std::cout << result.Text;
        // Only encryption adds a line end, making the output one line; decrypted text is written
        // exactly as returned.
        if (encrypt)
            std::cout << '\n';
        std::cout.flush();
        // The flush comes first so that a write failure shows in the stream state before exit
        // status 0 is returned.
        if (!std::cout) {
            std::cerr << "zulmaths " << command << ": cannot write the output\n";
            return kExitUsage;
        }
        return kExitOk;
    case coRefused:
        std::cerr << "zulmaths: " << result.Message << '\n';
        return kExitStopped;
    case coCancelled:
        // noTerminal means every source was tried and none could give a password; this is a usage
        // error with hints on where to set one.
        if (lookup.noTerminal) {
            std::cerr << "zulmaths " << command << ": no master password: set $"
                      << kPasswordVariable << ", or MasterPassword in section [DM] of "
                      << (lookup.iniFile.empty() ? std::string(kIniFileName)
                                                 : lookup.iniFile.string())
                      << ", or run on a terminal to be asked\n";
            return kExitUsage;
        }
        std::cerr << "zulmaths " << command << ": no password entered\n";
        return kExitStopped;
    case coUnchanged:
        std::cerr << "zulmaths: the ZulCrypt text is malformed; nothing was decrypted\n";
        return kExitStopped;
    }
    // Reached only for an Outcome value outside the four handled cases.
    return kExitStopped;
}

} // namespace

int RunEncryptCommand(std::span<const std::string_view> args) {
    return RunCrypt("encrypt", args);
}

int RunDecryptCommand(std::span<const std::string_view> args) {
    return RunCrypt("decrypt", args);
}

} // namespace zul::app
