#pragma once
// Loading and saving a note file: RTF through RtfReader/RtfWriter, other files as plain
// text. Saving is atomic (QSaveFile): a failed save leaves the old file as it was. A new
// file is created with mode 0600; an existing one keeps its permissions.
// Errors come back as a code and a message for the user; nothing here shows a dialog.

#include <QString>

class QTextDocument;

namespace zul {

enum RtfFileError {
    rfOk,
    rfNotFound,    // the file does not exist
    rfNotReadable, // it exists but cannot be opened or read (a folder, no permission, I/O)
    rfTooLarge,    // bigger than kMaxFileSize
    rfNotWritable, // the file or its folder cannot be written
    rfWriteFailed, // writing or committing the new file failed (disk full, ...)
};

class RtfFile {
public:
    static constexpr qint64 kMaxFileSize = 256ll << 20;

    // Replaces doc's content with the file's. On failure doc is left unchanged.
    static RtfFileError load(const QString& path, QTextDocument& doc, QString* message = nullptr);

    // Writes doc as RTF.
    static RtfFileError save(const QString& path, const QTextDocument& doc,
                             QString* message = nullptr);

    // The message for a code: names the file, and adds the system's reason when there is one.
    static QString ErrorText(RtfFileError code, const QString& path, const QString& reason = {});
};

} // namespace zul
