// zulmaths calc | clear [--in-place | -o FILE] FILE...
#include "app/CalcCommand.h"

#include "app/NoteFile.h"
#include "calc/StrParser.h"

#include <iostream>
#include <string>
#include <vector>

namespace zul::app {

namespace {

struct TNoteOptions {
    bool inPlace = false;
    std::string output;
    std::vector<std::string> files;
};

int Usage(std::string_view command, const std::string& problem) {
    std::cerr << "zulmaths " << command << ": " << problem << "\n"
              << "usage: zulmaths " << command << " [--in-place | -o FILE] FILE...\n";
    return kExitUsage;
}

// Reads the options; returns kExitOk or the exit status of a usage error.
int ReadOptions(std::string_view command, std::span<const std::string_view> args,
                TNoteOptions& options) {
    bool onlyFiles = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view a = args[k];
        if (!onlyFiles && a == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && a == "--in-place") {
            options.inPlace = true;
        } else if (!onlyFiles && (a == "-o" || a == "--output")) {
            if (k + 1 == args.size())
                return Usage(command, "-o needs a file name");
            options.output = args[++k];
        } else if (!onlyFiles && a.size() > 1 && a.front() == '-') {
            return Usage(command, "unknown option '" + std::string(a) + "'");
        } else {
            options.files.emplace_back(a);
        }
    }
    if (options.files.empty())
        return Usage(command, "no note given");
    if (options.inPlace && !options.output.empty())
        return Usage(command, "--in-place and -o exclude each other");
    if (!options.output.empty() && options.files.size() != 1)
        return Usage(command, "-o takes exactly one note");
    if (options.inPlace) {
        for (const std::string& f : options.files)
            if (f == "-")
                return Usage(command, "--in-place cannot write back to standard input");
    }
    return kExitOk;
}

int RunNotes(std::string_view command, std::span<const std::string_view> args, bool calculate) {
    TNoteOptions options;
    if (const int status = ReadOptions(command, args, options); status != kExitOk)
        return status;
    int status = kExitOk;
    for (const std::string& path : options.files) {
        const std::string shown = path == "-" ? "standard input" : path;
        if (!calculate && !KeepsFormats(NoteFormatOf(path))) {
            std::cerr << "zulmaths " << command << ": " << shown
                      << ": a plain-text note keeps no formats, so its results cannot be told "
                         "from its text; clear works on .rtf notes\n";
            status = kExitUsage;
            continue;
        }
        TMemoryNote note;
        std::string error;
        if (!ReadNote(path, note, error)) {
            std::cerr << "zulmaths " << command << ": " << error << '\n';
            status = kExitUsage;
            continue;
        }
        TStrParser parser(&note);
        if (calculate) {
            parser.Parse();
            if (parser.Stopped()) {
                std::cerr << shown << ':' << parser.StopLine() << ':' << parser.StopColumn() << ": "
                          << parser.StopMessage() << '\n';
                if (status == kExitOk)
                    status = kExitStopped;
            }
        } else {
            parser.ClearResults();
        }
        const std::string target = options.inPlace          ? path
                                   : options.output.empty() ? "-"
                                                            : options.output;
        if (!WriteNoteText(target, NoteFileText(note, NoteFormatOf(path)), error)) {
            std::cerr << "zulmaths " << command << ": " << error << '\n';
            status = kExitUsage;
        }
    }
    return status;
}

} // namespace

int RunCalc(std::span<const std::string_view> args) {
    return RunNotes("calc", args, true);
}

int RunClear(std::span<const std::string_view> args) {
    return RunNotes("clear", args, false);
}

} // namespace zul::app
