// Reading and writing a note of about 1 MB of RTF: prose and calculations with results in
// the result font, errors with the wavy underline, some non-Latin text and plot pictures.

#include "richtext/RtfFormat.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The static pointer keeps one application alive for the whole process; QT_QPA_PLATFORM becomes
// offscreen only when the environment leaves it empty, so a caller's choice wins.
void ensureApp() {
    static std::unique_ptr<QGuiApplication> app;
    if (app)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because Qt keeps references to them for the application's lifetime.
    static int argc = 1;
    static char arg0[] = "bench_rtf";
    static char* argv[] = {arg0, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
}

// A note of `lines` calculation lines; every 500th line is followed by a plot picture.
std::unique_ptr<QTextDocument> makeNote(int lines) {
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    QTextCharFormat prose;
    prose.setFontFamilies({QStringLiteral("Tahoma")});
    prose.setFontPointSize(8);
    QTextCharFormat result = prose;
    result.setForeground(QColor(0, 0, 255));
    result.setProperty(zul::rpCharset, 0);
    QTextCharFormat error = prose;
    error.setForeground(QColor(255, 0, 0));
    error.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    error.setProperty(zul::rpCharset, 0);
    // The same 400x200 image, a sine trace at y = 100 + 80 sin(x/30) that stays within rows 20 to
    // 180, is registered under every picture name.
    QImage plot(400, 200, QImage::Format_RGB32);
    plot.fill(Qt::white);
    for (int x = 0; x < 400; ++x)
        plot.setPixelColor(x, 100 + int(80 * std::sin(x / 30.0)), QColor(0, 0, 200));
    for (int i = 0; i < lines; ++i) {
        // Lines cycle through four kinds: prose with an assignment, a result in the result format,
        // an error in the wavy error format, and mixed-script prose.
        switch (i % 4) {
        case 0:
            c.insertText(
                QStringLiteral("Kosten für Äpfel und Birnen in Zeile %1: x%1 := %1*3.5").arg(i),
                prose);
            break;
        case 1:
            c.insertText(QStringLiteral("x%1 + sqrt(2) =").arg(i - 1), prose);
            // The result digits come from i * 3: for i = 1 the text is " 3.4142135624".
            c.insertText(QStringLiteral(" %1.4142135624").arg(i * 3), result);
            break;
        case 2:
            c.insertText(QStringLiteral("1/(x%1 - x%1) =").arg(i - 2), prose);
            c.insertText(QStringLiteral(" Divide by 0"), error);
            break;
        default:
            c.insertText(QStringLiteral("Заметка %1: Ergebnis ≈ €").arg(i), prose);
            break;
        }
        c.insertBlock();
        if (i % 500 == 499) {
            const QString name = QStringLiteral("plot%1").arg(i);
            doc->addResource(QTextDocument::ImageResource, QUrl(name), plot);
            QTextImageFormat image;
            image.setName(name);
            image.setWidth(400);
            image.setHeight(200);
            c.insertImage(image);
            c.insertBlock();
        }
    }
    return doc;
}

// About 1 MB of RTF.
constexpr int kLines = 9600;

void BM_WriteRtf1MB(benchmark::State& state) {
    ensureApp();
    const auto doc = makeNote(kLines);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray out = zul::RtfWriter::write(*doc);
        // bytes keeps the size of the last write for the counter and the byte rate.
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rtf_bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteRtf1MB)->Unit(benchmark::kMillisecond);

// The same with plots that were never saved before: each is encoded as PNG once.
void BM_WriteRtf1MBNewPlots(benchmark::State& state) {
    ensureApp();
    const auto doc = makeNote(kLines);
    for (auto _ : state) {
        state.PauseTiming();
        // Walks the same names makeNote gives its plots (plot499, plot999, ...) and replaces each
        // with a deep copy, a new image object with the same pixels; this work is untimed.
        for (int i = 499; i < kLines; i += 500) {
            const QUrl name(QStringLiteral("plot%1").arg(i));
            const QImage old = doc->resource(QTextDocument::ImageResource, name).value<QImage>();
            doc->addResource(QTextDocument::ImageResource, name, old.copy());
        }
        state.ResumeTiming();
        const QByteArray out = zul::RtfWriter::write(*doc);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteRtf1MBNewPlots)->Unit(benchmark::kMillisecond);

void BM_ReadRtf1MB(benchmark::State& state) {
    ensureApp();
    // The input is written once, outside the loop; each iteration reads it into an empty document.
    const QByteArray data = zul::RtfWriter::write(*makeNote(kLines));
    for (auto _ : state) {
        QTextDocument doc;
        zul::RtfReader::read(data, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.counters["rtf_bytes"] = double(data.size());
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_ReadRtf1MB)->Unit(benchmark::kMillisecond);

} // namespace
