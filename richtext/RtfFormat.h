#pragma once
// Properties that RTF files carry and QTextFormat has no place for. They travel as user
// properties on the formats, so the editor, the calculation and the RTF reader and writer
// agree on them.

#include <QTextFormat>

namespace zul {

enum RtfFormatProperty {
    // int on a QTextCharFormat: the \fcharset of the run's font (0 ANSI, 1 default, 2 symbol,
    // 204 Cyrillic, ...). Absent when the font names no character set.
    rpCharset = QTextFormat::UserProperty + 0x5A0,
    // QString on a QTextImageFormat: a tag that marks a picture (e.g. one the calculation
    // made); stored in the picture's \picprop as its description, so it survives a save.
    rpPictureTag,
    // On a QTextImageFormat whose picture could not be shown (a metafile, damaged data):
    // the original bytes (QByteArray), the RTF keyword of their kind with its parameter
    // (QByteArray, e.g. "wmetafile8") and \picw/\pich (QSize). The writer puts them back,
    // so saving a note never replaces such a picture by its placeholder.
    rpPictureSourceData,
    rpPictureSourceKind,
    rpPictureSourceExtent,
};

} // namespace zul
