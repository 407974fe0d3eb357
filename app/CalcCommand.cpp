// zulmaths calc | clear [--in-place | -o FILE] FILE...
#include "app/CalcCommand.h"

#include "app/NoteFile.h"
#include "calc/StrParser.h"
#ifdef ZUL_HAVE_RICHTEXT
#include "app/RtfNote.h"
#endif

#include <iostream>
#include <string>
#include <vector>

namespace zul::app {

namespace {

// Filled by ReadOptions. inPlace and output decide where RunNotes writes each note; files keeps
// the names in command-line order, with "-" standing for standard input.
struct TNoteOptions {
    bool inPlace = false;
    std::string output;
    std::vector<std::string> files;
};

// Returns kExitUsage so a caller can return its result directly after the message has gone to
// standard error.
int Usage(std::string_view command, const std::string& problem) {
    std::cerr << "zulmaths " << command << ": " << problem << "\n"
              << "usage: zulmaths " << command << " [--in-place | -o FILE] FILE...\n";
    return kExitUsage;
}

// Reads the options; returns kExitOk or the exit status of a usage error.
int ReadOptions(std::string_view command, std::span<const std::string_view> args,
                TNoteOptions& options) {
    // After "--" every argument is a file name, even one starting with '-': "calc -- -o"
    // calculates a note named "-o".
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
            // Pre-incrementing k consumes the file name, so it is not read again as an argument; a
            // later -o replaces an earlier one.
            options.output = args[++k];
        } else if (!onlyFiles && a.size() > 1 && a.front() == '-') {
            return Usage(command, "unknown option '" + std::string(a) + "'");
        } else {
            options.files.emplace_back(a);
        }
    }
    // These checks run only after every argument is read, so option order does not matter: "a.txt
    // -o b.txt" and "-o b.txt a.txt" are the same.
    if (options.files.empty())
        return Usage(command, "no note given");
    if (options.inPlace && !options.output.empty())
        return Usage(command, "--in-place and -o exclude each other");
    // With -o every note would go to the one FILE, so exactly one note is required.
    if (!options.output.empty() && options.files.size() != 1)
        return Usage(command, "-o takes exactly one note");
    // Rejected before any note is read, so nothing is written when one of the names is "-".
    if (options.inPlace) {
        for (const std::string& f : options.files)
            if (f == "-")
                return Usage(command, "--in-place cannot write back to standard input");
    }
    return kExitOk;
}

// Calculates the note, or clears its results; false when the calculation stopped early
// (the message and its line:column are on standard error).
bool Process(const std::string& shown, TNoteEditor& note, bool calculate) {
    // The parser is given the note's address, and RunNote renders that same note afterwards, so
    // whatever Parse or ClearResults leave in it is what gets written.
    TStrParser parser(&note);
    // Clearing has no stop state here, so clear always reports finished.
    if (!calculate) {
        parser.ClearResults();
        return true;
    }
    parser.Parse();
    if (!parser.Stopped())
        return true;
    std::cerr << shown << ':' << parser.StopLine() << ':' << parser.StopColumn() << ": "
              << parser.StopMessage() << '\n';
    return false;
}

// Reads, processes and renders one note: the text to write to target in out. Returns the
// exit status of this note.
int RunNote(std::string_view command, const std::string& path, bool calculate, bool printText,
            std::string& out) {
    // The name used in messages; "-" is spelled out for the user.
    const std::string shown = path == "-" ? "standard input" : path;
    std::string error;
    bool finished = true;
    // The format comes from the file name alone. An RTF note goes through TRtfNote and keeps its
    // formats; anything else is read as plain text into a TMemoryNote.
    if (NoteFormatOf(path) == TNoteFormat::Rtf) {
#ifdef ZUL_HAVE_RICHTEXT
        TRtfNote note;
        if (!note.Read(path, error)) {
            std::cerr << "zulmaths " << command << ": " << error << '\n';
            return kExitUsage;
        }
        finished = Process(shown, note.Editor(), calculate);
        // Without --in-place or -o the RTF note is printed as plain text; when it is written to a
        // file it stays RTF, so clear can still find its results later.
        out = printText ? NoteFileText(note.Editor()) : note.Rtf();
#else
        (void)printText;
        std::cerr << "zulmaths " << command << ": " << path
                  << ": RTF notes need the rich-text layer, which this build lacks\n";
        return kExitUsage;
#endif
    } else {
        TMemoryNote note;
        if (!ReadNote(path, note, error)) {
            std::cerr << "zulmaths " << command << ": " << error << '\n';
            return kExitUsage;
        }
        finished = Process(shown, note, calculate);
        out = NoteFileText(note);
    }
    // A stopped calculation still fills out, so RunNotes writes the partly calculated note and
    // then reports kExitStopped.
    return finished ? kExitOk : kExitStopped;
}

int RunNotes(std::string_view command, std::span<const std::string_view> args, bool calculate) {
    TNoteOptions options;
    if (const int status = ReadOptions(command, args, options); status != kExitOk)
        return status;
    int status = kExitOk;
    for (const std::string& path : options.files) {
        // clear on a plain-text note is refused before the note is read. The loop moves on to the
        // next file, and the final status becomes kExitUsage.
        if (!calculate && !KeepsFormats(NoteFormatOf(path))) {
            std::cerr << "zulmaths " << command << ": "
                      << (path == "-" ? std::string("standard input") : path)
                      << ": a plain-text note keeps no formats, so its results cannot be told "
                         "from its text; clear works on .rtf notes\n";
            status = kExitUsage;
            continue;
        }
        // The note is written back to its own path with --in-place, to FILE with -o, and otherwise
        // to "-", which is standard output.
        const std::string target = options.inPlace          ? path
                                   : options.output.empty() ? "-"
                                                            : options.output;
        // Without --in-place or -o the note is shown as text; written, it keeps its format.
        const bool printText = !options.inPlace && options.output.empty();
        std::string out;
        const int noteStatus = RunNote(command, path, calculate, printText, out);
        // The note could not be read, so nothing is written for it and the next file is tried.
        if (noteStatus == kExitUsage) {
            status = kExitUsage;
            continue;
        }
        // A usage error outranks a stop. If note a stops and note b is unreadable, the result is
        // 2; kExitStopped is taken only while the status is still kExitOk.
        if (noteStatus == kExitStopped && status == kExitOk)
            status = kExitStopped;
        std::string error;
        // A note whose calculation stopped is still written, together with whatever Parse left in
        // it.
        if (!WriteNoteText(target, out, error)) {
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
