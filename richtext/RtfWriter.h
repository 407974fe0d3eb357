#pragma once
// Writes a QTextDocument as RTF that WordPad, LibreOffice and Word read, and that
// RtfReader reads back to the same text, formats and pictures.
//
// The output is 7-bit ASCII: characters beyond it are written as \uN with a Windows-1252
// (or '?') fallback. Fonts and colours go into the tables; each run is a group that states
// its full character format after \plain; paragraphs use \pard. Lists are written in the old \pn
// form, which WordPad understands, with the list's indent in \li and a hanging \fi (the
// reader takes the nesting level of such a list from \li, 600 twips a level).
// Pictures are written as PNG (\pngblip) with their display size in \picwgoal/\pichgoal
// and their rpPictureTag as the \picprop description; a picture the reader could only show as
// a placeholder (a metafile) is written back with its original bytes. The root frame's background
// colour becomes the document background (\*\background, \viewbksp1). Hyperlinks (anchor formats)
// become HYPERLINK fields.
//
// Not kept: merged table cells (written as separate cells), nested tables (their text goes
// into the enclosing cell), frames other than tables.

#include <QByteArray>

class QTextDocument;

namespace zul {

class RtfWriter {
public:
    static QByteArray write(const QTextDocument& doc);
};

} // namespace zul
