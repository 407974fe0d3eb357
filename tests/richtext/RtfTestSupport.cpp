/*
 * Provides the helpers that the RTF tests share. A global GoogleTest environment creates one
 * QGuiApplication for the whole run. Input comes from `rtf`, which wraps a snippet in a fixed
 * header, or from `fixture`, which loads a data file; `readRtf` then parses it through RtfReader
 * into a fresh document. The remaining helpers only read a document: they walk it block by block
 * and fragment by fragment to pull out plain text, formats, pictures and a line-per-run
 * description. Tests compare those results between an original document and one read back from
 * written RTF.
 */
#include "tests/richtext/RtfTestSupport.h"

#include "richtext/RtfFormat.h"
#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace zul::test {

namespace {

// Fonts, pixmaps and image resources need a QGuiApplication; the GoogleTest main makes
// none. It is made when the tests run (not when CTest only lists them), on the offscreen
// platform unless the caller chose another.
class GuiEnvironment : public testing::Environment {
public:
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable must be
    // set first. It is only set when empty, so a platform the caller exported is kept.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QGuiApplication keeps references to argc and argv for its whole
        // lifetime, and locals would dangle once SetUp returns.
        static int argc = 1;
        static char arg0[] = "test_richtext_rtf";
        static char* argv[] = {arg0, nullptr};
        FApp = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Destroys the application after the last test, while GoogleTest still owns this environment.
    void TearDown() override { FApp.reset(); }

private:
    // Empty until SetUp runs, so listing tests without running them creates no application.
    std::unique_ptr<QGuiApplication> FApp;
};

// Registering at static initialisation hands ownership of the environment to GoogleTest. The
// pointer itself is never read.
[[maybe_unused]] testing::Environment* const gGui =
    testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Returns "-" for a brush with no style, so an unset colour is not mistaken for the default black.
QString colorName(const QBrush& brush) {
    return brush.style() == Qt::NoBrush ? QStringLiteral("-") : brush.color().name();
}

} // namespace

// Whatever RtfReader::read leaves in the document is returned; its result is not checked here.
std::unique_ptr<QTextDocument> readRtf(const QByteArray& data) {
    auto doc = std::make_unique<QTextDocument>();
    RtfReader::read(data, *doc);
    return doc;
}

// The body follows the header's CRLF, and the final "}" closes the outer group opened by "{\rtf1".
QByteArray rtf(const QByteArray& body) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
           "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fswiss\\fcharset204 Arial;}}"
           "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;"
           "\\red255\\green255\\blue106;\\red0\\green128\\blue0;}\r\n" +
           body + "}";
}

// Returns an empty array when the file cannot be opened, so a caller reading it gets an empty
// document.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(ZUL_TEST_DATA_DIR "/richtext/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Table cells are separate blocks, so each cell lands on its own line, and an empty block yields
// an empty line.
QString plainText(const QTextDocument& doc) {
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines.join(u'\n');
}

// Two passes make an exact match win even when an earlier fragment only contains the needle. For
// needle "a", a fragment "ba" before a fragment "a" still yields the latter's format. If nothing
// matches, a default-constructed format is returned.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& needle) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == needle)
                return it.fragment().charFormat();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(needle))
                return it.fragment().charFormat();
    return {};
}

// Unlike formatOf, this does only a containment search and returns the first block that matches.
QTextBlockFormat blockFormatOf(const QTextDocument& doc, const QString& needle) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(needle))
            return b.blockFormat();
    return {};
}

// A fragment holds consecutive characters with identical formats, so two adjacent identical images
// share one fragment. Pushing one entry per character counts them separately. If the resource is
// missing, the QImage is null.
std::vector<Picture> pictures(const QTextDocument& doc) {
    std::vector<Picture> result;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat image = f.toImageFormat();
            const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
            for (int i = 0; i < it.fragment().length(); ++i)
                result.push_back({v.value<QImage>(), image});
        }
    return result;
}

QStringList describe(const QTextDocument& doc) {
    QStringList lines;
    const QFont base = doc.defaultFont();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // The cast yields null unless the block's innermost frame is a table, so only cell blocks
        // get a cell position.
        const QTextTable* table = qobject_cast<QTextTable*>(QTextCursor(b).currentFrame());
        // Masking drops vertical alignment flags so only horizontal alignment is compared.
        QString line = QStringLiteral("P align=%1 left=%2 right=%3 indent=%4 top=%5 bottom=%6")
                           .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(bf.leftMargin())
                           .arg(bf.rightMargin())
                           .arg(bf.textIndent())
                           .arg(bf.topMargin())
                           .arg(bf.bottomMargin());
        // Single-height blocks add nothing, so ordinary paragraphs keep a short line.
        if (bf.lineHeightType() != QTextBlockFormat::SingleHeight)
            line += QStringLiteral(" line=%1/%2").arg(bf.lineHeightType()).arg(bf.lineHeight());
        if (const QTextList* list = b.textList())
            line += QStringLiteral(" list=%1/%2")
                        .arg(int(list->format().style()))
                        .arg(list->format().indent());
        if (table) {
            const QTextTableCell cell = table->cellAt(b.position());
            line += QStringLiteral(" cell=%1,%2").arg(cell.row()).arg(cell.column());
        }
        lines << line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            // Family, size and weight fall back to the default font when unset. For example, a run
            // with no size in a document whose default is 8pt prints "8pt", the same as a run with
            // an explicit 8.
            QString run =
                QStringLiteral("  [%1 %2pt w%3 i%4 u%5 ulc=%6 s%7 v%8 fg=%9 bg=%10 cs=%11")
                    .arg(families.isEmpty() ? base.family() : families.first())
                    .arg(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                   : base.pointSizeF())
                    .arg(f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : base.weight())
                    .arg(f.fontItalic())
                    .arg(int(f.underlineStyle()))
                    .arg(f.hasProperty(QTextFormat::TextUnderlineColor) ? f.underlineColor().name()
                                                                        : QStringLiteral("-"))
                    .arg(f.fontStrikeOut())
                    .arg(int(f.verticalAlignment()))
                    .arg(colorName(f.foreground()))
                    .arg(colorName(f.background()))
                    .arg(f.hasProperty(rpCharset) ? f.intProperty(rpCharset) : -1);
            if (f.isAnchor())
                run += QStringLiteral(" href=") + f.anchorHref();
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                run += QStringLiteral(" image %1x%2 tag=%3")
                           .arg(image.width())
                           .arg(image.height())
                           .arg(image.stringProperty(rpPictureTag));
            }
            // The fragment text goes after "] ", so formats and text stay separable.
            run += QStringLiteral("] ") + it.fragment().text();
            lines << run;
        }
    }
    // The root frame's background is appended as the last line, after every block.
    const QBrush background = doc.rootFrame()->frameFormat().background();
    lines << QStringLiteral("background=") + colorName(background);
    return lines;
}

// QByteArray::toHex produces lowercase digits with no separators.
QByteArray toHex(const QByteArray& data) {
    return data.toHex();
}

// Returns an empty array if the image cannot be saved in the requested format.
QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace zul::test
