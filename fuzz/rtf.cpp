// The RTF reader on arbitrary bytes, then the writer on what it read and the reader once
// more: no crash, hang or unbounded allocation, and a written note reads back to the same text.
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts and images need a GUI application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTextDocument doc;
    zul::RtfReader::read(QByteArrayView(data, static_cast<qsizetype>(size)), doc);
    const QByteArray written = zul::RtfWriter::write(doc);
    QTextDocument again;
    zul::RtfReader::read(written, again);
    const QString before = doc.toPlainText();
    const QString after = again.toPlainText();
    if (after != before) {
        // Say where the texts part, so that a finding can be read without a debugger.
        qsizetype at = 0;
        while (at < before.size() && at < after.size() && before[at] == after[at])
            ++at;
        std::fprintf(stderr, "text differs at %lld:\n read:    %s\n written: %s\n",
                     static_cast<long long>(at), qPrintable(before.mid(at, 40).toHtmlEscaped()),
                     qPrintable(after.mid(at, 40).toHtmlEscaped()));
        std::abort();
    }
    return 0;
}
