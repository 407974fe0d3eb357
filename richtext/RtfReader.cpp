/*
 * Fills a QTextDocument from bytes. Data that starts like RTF goes to RtfParser; anything else
 * becomes plain text, read as UTF-8 when it decodes cleanly and as Windows-1252 otherwise.
 */
#include "richtext/RtfReader.h"

#include "richtext/CodePage.h"
#include "richtext/RtfParser.h"

#include <QStringDecoder>
#include <QTextDocument>
#include <QTextFrame>

namespace zul {

bool RtfReader::isRtf(QByteArrayView data) {
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

void RtfReader::read(QByteArrayView data, QTextDocument& doc) {
    // Loading is not recorded as an edit. The caller's undo setting is put back at the end.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    // A page background left from an earlier document would otherwise stay, because clear() keeps
    // the root frame's format.
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.clearBackground();
    doc.rootFrame()->setFrameFormat(root);
    if (isRtf(data)) {
        RtfParser parser(data, doc);
        parser.run();
    } else {
        if (data.startsWith("\xEF\xBB\xBF"))
            data = data.sliced(3);
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8.decode(data);
        if (utf8.hasError()) {
            // Text decoded before the first bad byte is thrown away, and the whole input is
            // decoded again as Windows-1252.
            text.clear();
            CodePageDecoder decoder;
            decoder.decode(CodePage::kWindows1252, data, text);
        }
        // The CRLF pairs are replaced first, so "a\r\nb" gives one line break and not two.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
        text.removeIf(rtf::isNoText);
        doc.setPlainText(text);
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
}

} // namespace zul
