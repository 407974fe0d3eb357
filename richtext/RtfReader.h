#pragma once
// Reads RTF as WordPad, LibreOffice and Word write it into a QTextDocument.
//
// Three stages: RtfTokenizer splits the bytes into tokens; the reader keeps a stack of
// group states (destination, character and paragraph properties, \uc) and the font, colour
// and list tables; RtfDocumentBuilder puts text, paragraphs, tables and pictures into the
// document.
//
// What is kept: text (code pages by \ansicpg and the fonts' \fcharset/\cpg, \uN with \ucN),
// font family, size, bold, italic, underline with its style (\ulwave) and colour, strike-out,
// sub/superscript (\super, \sub, \up, \dn), foreground and highlight colours (\highlight,
// \chcbpat, \cb), the font's character set (rpCharset), paragraph alignment, indents and
// spacing, bullets and numbering (\pn and \ls), tables, PNG/JPEG/DIB pictures, hyperlinks
// (anchor formats), the page background colour (on the root frame). Metafiles and damaged
// pictures are shown as a shared placeholder that keeps the original bytes for saving.
// Unknown \* destinations are skipped. A \par at the very end opens no empty paragraph.
//
// Any bytes are accepted and nothing recurses per group: groups nested deeper than kMaxDepth
// share the state of the deepest kept group; \bin counts and parameters are clamped; table
// cells are bounded by the input's size (at most RtfDocumentBuilder::kMaxCells), decoded
// pictures by 512 MB of pixels; the result is whatever could be understood. Data without an
// RTF header is read as plain text (UTF-8 when valid, else Windows-1252).
//
// Not read: styles (\s), tab stops, line spacing, borders and shading of paragraphs and
// cells, merged cells, headers, footers, footnotes.

#include <QByteArrayView>

class QTextDocument;

namespace zul {

class RtfReader {
public:
    static constexpr int kMaxDepth = 1024;

    // Replaces the content of doc (its undo history is cleared).
    static void read(QByteArrayView data, QTextDocument& doc);

    // True when data starts like an RTF file ("{\rtf", after white space or a UTF-8 BOM).
    static bool isRtf(QByteArrayView data);
};

} // namespace zul
