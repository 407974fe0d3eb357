// Loading and saving note files: errors come back as codes and messages, saving is atomic.

#include "richtext/RtfFile.h"

#include "richtext/RtfWriter.h"
#include "tests/richtext/RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zul::test {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one read
// alike.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT_TRUE in a void helper returns only from this function; the calling test goes on.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// save must clear a message that held text before, write exactly RtfWriter's bytes, and load must
// give a document that describes the same.
TEST(RtfFile, SaveThenLoad) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZulMaths_0.rtf"));
    const auto doc = readRtf(fixture(QStringLiteral("wordpad_note.rtf")));
    QString message = QStringLiteral("stale");
    ASSERT_EQ(RtfFile::save(path, *doc, &message), rfOk);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(readAll(path), RtfWriter::write(*doc));
    QTextDocument loaded;
    ASSERT_EQ(RtfFile::load(path, loaded, &message), rfOk);
    EXPECT_EQ(describe(loaded), describe(*doc));
    // Only the note itself is left in the folder: no temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ZulMaths_0.rtf"});
}

// A new file gets owner read and write only; saving over an existing file keeps its mode, here
// with group and others reading. Only the owner, group and other read and write bits are compared,
// the rest are masked out.
TEST(RtfFile, NewFilesAreForTheOwnerAloneOldOnesKeepTheirMode) {
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("secret"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.rtf"));
    ASSERT_EQ(RtfFile::save(fresh, doc), rfOk);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto group = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(fresh) & (ownerOnly | group), ownerOnly);

    const QString shared = dir.filePath(QStringLiteral("shared.rtf"));
    writeAll(shared, "old");
    const auto chosen = ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(shared, chosen));
    ASSERT_EQ(RtfFile::save(shared, doc), rfOk);
    EXPECT_EQ(QFile::permissions(shared) & (ownerOnly | group), chosen);
}

// The old content is longer than the new, so an equal read-back shows that no old bytes are left
// after the new end.
TEST(RtfFile, SaveReplacesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.rtf"));
    writeAll(path, "old content that is longer than the new one ........................");
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("new"));
    ASSERT_EQ(RtfFile::save(path, doc), rfOk);
    EXPECT_EQ(readAll(path), RtfWriter::write(doc));
}

// CR LF in a plain text file loads as paragraph ends, which toPlainText gives as LF.
TEST(RtfFile, PlainTextFilesLoadAsText) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ZulMaths_1.txt"));
    writeAll(path, "x := 2\r\nx + 1 =\r\n");
    QTextDocument doc;
    ASSERT_EQ(RtfFile::load(path, doc), rfOk);
    EXPECT_EQ(doc.toPlainText(), u"x := 2\nx + 1 =\n"_qs);
}

// Each failing load returns its code and a message that holds the native path and words naming the
// cause, and it leaves the text put in beforehand as it was.
TEST(RtfFile, LoadErrorsLeaveTheDocumentAlone) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.rtf"));
    const QString folder = dir.filePath(QStringLiteral("folder.rtf"));
    QDir().mkdir(folder);
    const QString large = dir.filePath(QStringLiteral("large.rtf"));
    {
        QFile f(large); // sparse: costs no disk space
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over kMaxFileSize is enough for rfTooLarge.
        ASSERT_TRUE(f.resize(RtfFile::kMaxFileSize + 1));
    }
    const struct {
        QString path;
        RtfFileError code;
        QString words;
    } cases[] = {
        {missing, rfNotFound, QStringLiteral("does not exist")},
        {folder, rfNotReadable, QStringLiteral("cannot be read")},
        {large, rfTooLarge, QStringLiteral("too large")},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("keep me"));
        QString message;
        EXPECT_EQ(RtfFile::load(c.path, doc, &message), c.code) << c.path.toStdString();
        EXPECT_TRUE(message.contains(c.words)) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(c.path))) << message.toStdString();
        EXPECT_EQ(doc.toPlainText(), u"keep me"_qs);
    }
}

// A folder as the target is refused and stays a folder; a target whose parent path is a file gives
// rfNotWritable, and that file keeps its content.
TEST(RtfFile, SaveErrorsKeepWhatWasThere) {
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("note"));
    // The target is a folder: refused, the folder untouched.
    const QString folder = dir.filePath(QStringLiteral("folder.rtf"));
    QDir().mkdir(folder);
    QString message;
    // Only some error is required here, not a particular code.
    EXPECT_NE(RtfFile::save(folder, doc, &message), rfOk);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(message.isEmpty());
    // The folder of the target does not exist (a file stands where it should be).
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    writeAll(blocker, "I am a file");
    const QString inside = blocker + QStringLiteral("/note.rtf");
    EXPECT_EQ(RtfFile::save(inside, doc, &message), rfNotWritable);
    EXPECT_TRUE(message.contains(u"cannot be written"_qs)) << message.toStdString();
    EXPECT_EQ(readAll(blocker), QByteArray("I am a file"));
}

} // namespace
} // namespace zul::test
