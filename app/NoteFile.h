#pragma once
// Reading and writing notes for the command line. The format of a note file is decided
// here and nowhere else: ".rtf" files are RTF (RtfNote.h), everything else UTF-8 text.

#include "calc/MemoryNote.h"

#include <string>

namespace zul::app {

enum class TNoteFormat { PlainText, Rtf };

// By the file name: ".rtf" (any case) is RTF, everything else plain text; "-" is stdin.
TNoteFormat NoteFormatOf(const std::string& path);

// True when the format keeps character formats, so that results and errors can be told
// from the text again (plain text cannot: a result there is just text).
bool KeepsFormats(TNoteFormat format);

// Reads the note into note; on failure returns false with a message in error.
bool ReadNote(const std::string& path, TMemoryNote& note, std::string& error);

// The note's text as a plain-text file holds it (LF line ends). A plot picture cannot live
// in plain text: it is left out with its line, so calculating a plain-text note again
// gives the same file. Other pictures show as U+FFFC.
std::string NoteFileText(const TNoteEditor& note);

// Writes text atomically (temporary file in the same folder, then rename); "-" writes to
// stdout. On failure the old file is untouched and error says why.
bool WriteNoteText(const std::string& path, const std::string& text, std::string& error);

} // namespace zul::app
