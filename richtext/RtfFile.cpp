/*
 * Loads a note file into a QTextDocument and saves one back, handing the bytes to RtfReader::read
 * and taking them from RtfWriter::write. Both entry points return an RtfFileError code and,
 * through fail and ErrorText, fill the caller's optional message, which is cleared on success.
 * load checks the path and the size before it reads anything, so the document is touched only once
 * the whole file is in memory. save writes through QSaveFile, so nothing replaces the target until
 * commit succeeds.
 */
#include "richtext/RtfFile.h"

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zul {

namespace {

// Returns the code so that call sites can write "return fail(...)"; the message is built only when
// the caller asked for one.
RtfFileError fail(RtfFileError code, const QString& path, const QString& reason, QString* message) {
    if (message)
        *message = RtfFile::ErrorText(code, path, reason);
    return code;
}

} // namespace

QString RtfFile::ErrorText(RtfFileError code, const QString& path, const QString& reason) {
    const QString name = QDir::toNativeSeparators(path);
    QString text;
    switch (code) {
    case rfOk:
        return {};
    case rfNotFound:
        text = QStringLiteral("The file \"%1\" does not exist.").arg(name);
        break;
    case rfNotReadable:
        text = QStringLiteral("The file \"%1\" cannot be read.").arg(name);
        break;
    case rfTooLarge:
        // The limit is shown in MB by shifting out 20 bits: 256 << 20 gives 256.
        text = QStringLiteral("The file \"%1\" is too large to open (more than %2 MB).")
                   .arg(name)
                   .arg(kMaxFileSize >> 20);
        break;
    case rfNotWritable:
        text = QStringLiteral("The file \"%1\" cannot be written.").arg(name);
        break;
    case rfWriteFailed:
        text =
            QStringLiteral("The file \"%1\" could not be saved; the old file was kept.").arg(name);
        break;
    }
    // The system's reason follows after a space; an empty reason, as for rfNotFound or rfTooLarge,
    // adds nothing.
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    return text;
}

RtfFileError RtfFile::load(const QString& path, QTextDocument& doc, QString* message) {
    const QFileInfo info(path);
    if (!info.exists())
        return fail(rfNotFound, path, {}, message);
    if (info.isDir())
        return fail(rfNotReadable, path, QStringLiteral("It is a folder."), message);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(rfNotReadable, path, file.errorString(), message);
    // Checking the reported size first means a huge file is never read into memory.
    if (file.size() > kMaxFileSize)
        return fail(rfTooLarge, path, {}, message);
    // Read at most one byte beyond the limit: a file that grows meanwhile is still bounded.
    const QByteArray data = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(rfNotReadable, path, file.errorString(), message);
    // The read asks for at most kMaxFileSize + 1 bytes, so one byte over the limit is enough to
    // tell that the file grew past it.
    if (data.size() > kMaxFileSize)
        return fail(rfTooLarge, path, {}, message);
    RtfReader::read(data, doc);
    if (message)
        message->clear();
    return rfOk;
}

RtfFileError RtfFile::save(const QString& path, const QTextDocument& doc, QString* message) {
    const QByteArray data = RtfWriter::write(doc);
    // A note is private: a new file is readable by its owner alone; a file that exists keeps
    // the permissions its owner gave it.
    const QFileInfo info(path);
    // The permissions are taken from the path before QSaveFile opens anything, so an existing
    // note's mode is carried over to its replacement.
    const QFileDevice::Permissions permissions =
        info.exists() && !info.isDir() ? info.permissions()
                                       : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(rfNotWritable, path, file.errorString(), message);
    file.setPermissions(permissions);
    // A short write counts as a failure. The reason is taken before cancelWriting, and the
    // cancelled file leaves the old one in place.
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(rfWriteFailed, path, reason, message);
    }
    // Only a successful commit replaces the target file.
    if (!file.commit())
        return fail(rfWriteFailed, path, file.errorString(), message);
    if (message)
        message->clear();
    return rfOk;
}

} // namespace zul
