#pragma once
// Helpers shared by the RTF tests: reading snippets and files, and describing a document's
// text and formats in a form that tests compare.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

#include <memory>
#include <vector>

namespace zul::test {

// Reads RTF (or anything) into a new document.
std::unique_ptr<QTextDocument> readRtf(const QByteArray& data);
// Wraps body in a minimal RTF header with a font and a colour table:
// \f0 Tahoma, \f1 Symbol (charset 2), \f2 Arial (charset 204);
// colours 1 blue, 2 red, 3 yellow (255,255,106), 4 green.
QByteArray rtf(const QByteArray& body);
QByteArray fixture(const QString& name);

// The document's text with "\n" between blocks (tables included, cell by cell).
QString plainText(const QTextDocument& doc);

// The format of the first fragment whose text is needle, else of the first that contains it.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& needle);
QTextBlockFormat blockFormatOf(const QTextDocument& doc, const QString& needle);

struct Picture {
    QImage image;
    QTextImageFormat format;
};
std::vector<Picture> pictures(const QTextDocument& doc);

// One line per fragment with the effective formats a user sees (font resolved against the
// document's default): two documents with the same description look the same.
QStringList describe(const QTextDocument& doc);

QByteArray toHex(const QByteArray& data);
QByteArray encode(const QImage& image, const char* format);

} // namespace zul::test
