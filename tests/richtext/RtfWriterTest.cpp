// The writer: what it puts into the file, and round trips through the reader.

#include "richtext/RtfWriter.h"

#include "richtext/RtfFormat.h"
#include "richtext/RtfReader.h"
#include "tests/richtext/RtfTestSupport.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace zul::test {
namespace {

// Every channel stays within 0..255: x*8 reaches 232, y*12 reaches 228, and (x+y)*5 reaches 240.
// Alpha is fully opaque, so pixel comparisons after a round trip are exact.
QImage plotImage() {
    QImage image(30, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            image.setPixelColor(x, y, QColor(x * 8, y * 12, (x + y) * 5, 255));
    return image;
}

QTextCharFormat font(const QString& family, double points) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

// A note as the program makes it: prose, results in the result font, an error in the error
// font, a plot picture, lists, a table, a link, highlights and the note background.
std::unique_ptr<QTextDocument> makeNote() {
    // Each insertText call with a different format starts a new fragment, which gives describe one
    // line per run.
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    const QTextCharFormat prose = font(QStringLiteral("Tahoma"), 8);
    QTextCharFormat result = prose;
    result.setForeground(QColor(0, 0, 255));
    // Only result and error runs carry rpCharset; ResultAndErrorFormatsStayRecognisable checks
    // that prose has none.
    result.setProperty(rpCharset, 0);
    QTextCharFormat error = prose;
    error.setForeground(QColor(255, 0, 0));
    error.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    error.setUnderlineColor(QColor(255, 0, 255));
    error.setProperty(rpCharset, 0);

    c.insertText(QStringLiteral("x := 2*3"), prose);
    c.insertBlock();
    c.insertText(QStringLiteral("x + 1 ="), prose);
    c.insertText(QStringLiteral(" 7"), result);
    c.insertBlock();
    c.insertText(QStringLiteral("m ="), prose);
    // U+2028 is a line separator inside the block, so the block stays one paragraph.
    c.insertText(QStringLiteral(" (1, 2, 3, 4, 5, \u20286, 7)"), result);
    c.insertBlock();
    c.insertText(QStringLiteral("1/0 ="), prose);
    c.insertText(QStringLiteral(" Divide by 0"), error);
    c.insertBlock();
    c.insertText(QStringLiteral("plot(t, y)"), prose);
    c.insertBlock();
    QImage image = plotImage();
    // The resource URL matches the format name set below, which is how pictures() and the writer
    // find the pixels.
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plot1")), image);
    QTextImageFormat picture;
    picture.merge(prose);
    picture.setName(QStringLiteral("plot1"));
    // The display size of 45×30 differs from the 30×20 pixels. At 15 twips per pixel this becomes
    // picwgoal675 and pichgoal450.
    picture.setWidth(45);
    picture.setHeight(30);
    picture.setProperty(rpPictureTag, QStringLiteral("zulplot"));
    c.insertImage(picture);
    c.insertBlock();

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(6);
    centred.setBottomMargin(4);
    // Setting the block format on the still-empty block applies it to the title paragraph.
    c.setBlockFormat(centred);
    QTextCharFormat title = font(QStringLiteral("Arial"), 14);
    title.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Title"), title);
    // Passing a default block format keeps the centring and margins from carrying into the next
    // paragraph.
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat italic = prose;
    italic.setFontItalic(true);
    QTextCharFormat under = prose;
    under.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QTextCharFormat strike = prose;
    strike.setFontStrikeOut(true);
    QTextCharFormat sub = prose;
    sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    QTextCharFormat super = prose;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    QTextCharFormat marked = prose;
    marked.setBackground(QColor(255, 255, 106));
    QTextCharFormat cyrillic = font(QStringLiteral("Arial"), 10.5);
    cyrillic.setProperty(rpCharset, 204);
    c.insertText(QStringLiteral("it "), italic);
    c.insertText(QStringLiteral("ul "), under);
    c.insertText(QStringLiteral("st "), strike);
    c.insertText(QStringLiteral("H"), prose);
    c.insertText(QStringLiteral("2"), sub);
    c.insertText(QStringLiteral("O x"), prose);
    c.insertText(QStringLiteral("2 "), super);
    c.insertText(QStringLiteral("marked "), marked);
    c.insertText(QStringLiteral("Привет "), cyrillic);
    // Covers € (in Windows-1252), an emoji outside the BMP, braces and a backslash that need
    // escaping, a tab and a no-break space.
    c.insertText(QStringLiteral("Grüße € 😊 {a\\b}\ttab \u00A0nb"), prose);
    c.insertBlock();

    QTextBlockFormat indented;
    indented.setLeftMargin(20);
    indented.setTextIndent(10);
    indented.setRightMargin(5);
    indented.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.setBlockFormat(indented);
    c.insertText(QStringLiteral("indented"), prose);
    c.insertBlock(QTextBlockFormat());
    // The block inserted just before is left empty, which gives the note a blank paragraph.
    c.insertBlock(); // an empty paragraph

    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("first"), prose);
    // createList turns the current block, "first", into an item; the next insertBlock inherits the
    // list.
    c.createList(bullets);
    c.insertBlock();
    c.insertText(QStringLiteral("second"), prose);
    QTextListFormat nested;
    nested.setStyle(QTextListFormat::ListDisc);
    // Indent 2 places this list one level deeper than the bullets, whose indent is left at the
    // default.
    nested.setIndent(2);
    c.insertBlock();
    c.insertText(QStringLiteral("nested"), prose);
    c.createList(nested);
    // A default block format has no list attached, so "between" sits outside both lists.
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("between"), prose);
    c.insertBlock();
    QTextListFormat letters;
    letters.setStyle(QTextListFormat::ListLowerAlpha);
    c.insertText(QStringLiteral("alpha"), prose);
    c.createList(letters);
    c.insertBlock();
    c.insertText(QStringLiteral("beta"), prose);
    c.insertBlock(QTextBlockFormat());

    QTextCharFormat link = prose;
    link.setAnchor(true);
    // Ampersand, query and percent escapes must reach the HYPERLINK field verbatim.
    link.setAnchorHref(QStringLiteral("https://example.org/a?b=1&c=%C3%BC"));
    link.setForeground(QColor(0, 0, 255));
    link.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    c.insertText(QStringLiteral("see "), prose);
    c.insertText(QStringLiteral("the site"), link);
    c.insertText(QStringLiteral(" now"), prose);
    c.insertBlock();

    c.insertText(QStringLiteral("before"), prose);
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 50)});
    // The table follows the "before" block; cell (1,1) stays empty.
    QTextTable* table = c.insertTable(2, 2, tf);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a1"), prose);
    QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
    cell.insertText(QStringLiteral("b1"), prose);
    cell.insertBlock();
    // Cell (0,1) holds two blocks, so describe reports the same cell twice.
    cell.insertText(QStringLiteral("b1 second"), result);
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("a2"), prose);
    // Moves past the table, so "after" lands in a paragraph following it.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("after"), prose);

    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // The background is set on the root frame, not a block; the writer emits it as fillColor.
    root.setBackground(QColor(255, 255, 225));
    doc->rootFrame()->setFrameFormat(root);
    return doc;
}

TEST(RtfWriter, WritesSevenBitAsciiOnly) {
    const QByteArray out = RtfWriter::write(*makeNote());
    for (const char ch : out)
        ASSERT_TRUE(static_cast<unsigned char>(ch) < 0x80);
    EXPECT_TRUE(out.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(out.contains("\\u1055?"));            // П has no Windows-1252 byte
    EXPECT_TRUE(out.contains("\\u252\\'fc"));         // ü with its fallback
    EXPECT_TRUE(out.contains("\\u-10179?\\u-8694?")); // 😊 as a pair
    // The text {a\b} must come out with each brace and the backslash escaped.
    EXPECT_TRUE(out.contains("\\{a\\\\b\\}"));
}

TEST(RtfWriter, WritesWhatOtherProgramsLookFor) {
    const QByteArray out = RtfWriter::write(*makeNote());
    EXPECT_TRUE(out.contains("\\ulwave"));
    EXPECT_TRUE(out.contains("\\pngblip"));
    // 45 × 15 = 675 and 30 × 15 = 450 twips.
    EXPECT_TRUE(out.contains("\\picwgoal675\\pichgoal450"));
    EXPECT_TRUE(out.contains("{\\colortbl ;"));
    EXPECT_TRUE(out.contains("\\red0\\green0\\blue255;"));
    EXPECT_TRUE(out.contains("Tahoma;}"));
    EXPECT_TRUE(out.contains("\\fcharset204 Arial;"));
    // (255,255,225) in BGR order is 0xE1FFFF, which is 225·65536 + 65535 = 14811135.
    EXPECT_TRUE(out.contains("{\\sn fillColor}{\\sv 14811135}")); // 0x00E1FFFF, BGR
    EXPECT_TRUE(out.contains("HYPERLINK \"https://example.org/a?b=1&c=%C3%BC\""));
    EXPECT_TRUE(out.contains("\\pnlvlblt"));
    EXPECT_TRUE(out.contains("\\trowd"));
    // The first column is 100 px × 15 = 1500 twips. The trailing backslash rejects a longer number
    // such as 15000.
    EXPECT_TRUE(out.contains("\\cellx1500\\"));
    EXPECT_TRUE(out.endsWith("}\r\n"));
}

TEST(RtfWriter, FacesAndSizesSetInEveryWayQtOffers) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat byFont;
    // Sets family and size through a QFont, while the next run uses the older FontFamily and
    // FontPixelSize properties.
    byFont.setFont(QFont(QStringLiteral("Tahoma"), 8));
    c.insertText(QStringLiteral("a"), byFont);
    QTextCharFormat byOldProperties;
    byOldProperties.setProperty(QTextFormat::FontFamily, QStringLiteral("Courier New"));
    byOldProperties.setProperty(QTextFormat::FontPixelSize, 20);
    c.insertText(QStringLiteral("b"), byOldProperties);
    const auto back = readRtf(RtfWriter::write(doc));
    EXPECT_EQ(formatOf(*back, u"a"_qs).fontFamilies().toStringList(), QStringList{"Tahoma"});
    EXPECT_EQ(formatOf(*back, u"a"_qs).fontPointSize(), 8.0);
    EXPECT_EQ(formatOf(*back, u"b"_qs).fontFamilies().toStringList(), QStringList{"Courier New"});
    // 20 pixels are expected back as 15 points, that is 0.75 points per pixel.
    EXPECT_EQ(formatOf(*back, u"b"_qs).fontPointSize(), 15.0);
}

TEST(RtfWriter, SuperscriptEndsBeforeTheParagraphMark) {
    // LibreOffice drops text and the paragraph mark after a \super still on at a \par.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat super;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("x"));
    c.insertText(QStringLiteral("2"), super);
    c.insertBlock();
    c.insertText(QStringLiteral("next"));
    const QString out = QString::fromLatin1(RtfWriter::write(doc));
    EXPECT_TRUE(out.contains(QStringLiteral("\\super 2}"))) << out.toStdString();
    // The pattern matches any \super followed by \par with no closing brace between them.
    EXPECT_FALSE(out.contains(QRegularExpression(QStringLiteral("\\\\super[^}]*\\\\par"))))
        << out.toStdString();
}

TEST(RtfRoundTrip, NoteKeepsTextFormatsAndPictures) {
    const auto note = makeNote();
    const auto back = readRtf(RtfWriter::write(*note));
    EXPECT_EQ(back->toPlainText(), note->toPlainText());
    const QStringList expected = describe(*note);
    const QStringList actual = describe(*back);
    // Sizes are checked separately; the loop stops at the shorter list so a size mismatch still
    // shows per-line differences.
    EXPECT_EQ(actual.size(), expected.size());
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "line " << i;

    const auto before = pictures(*note);
    const auto after = pictures(*back);
    // The note holds exactly one picture, so any extra or missing image fails here.
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(before.size(), 1u);
    // Both are converted because the read-back image may use another pixel format.
    EXPECT_EQ(after[0].image.convertToFormat(QImage::Format_ARGB32),
              before[0].image.convertToFormat(QImage::Format_ARGB32));

    QTextTable* table = nullptr;
    // Keeps the last child frame cast to a table; the note has only one table.
    for (QTextFrame* f : back->rootFrame()->childFrames())
        table = qobject_cast<QTextTable*>(f);
    ASSERT_NE(table, nullptr);
    const auto widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 100));
    EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 50));
}

TEST(RtfRoundTrip, ResultAndErrorFormatsStayRecognisable) {
    const auto back = readRtf(RtfWriter::write(*makeNote()));
    // Clear Results finds results by colour, face name and size; errors also by the wave.
    const QTextCharFormat result = formatOf(*back, u" 7"_qs);
    EXPECT_EQ(result.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(result.fontFamilies().toStringList(), QStringList{"Tahoma"});
    EXPECT_EQ(result.fontPointSize(), 8.0);
    EXPECT_EQ(result.intProperty(rpCharset), 0);
    const QTextCharFormat error = formatOf(*back, u"Divide"_qs);
    EXPECT_EQ(error.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(error.underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(error.fontPointSize(), 8.0);
    const QTextCharFormat prose = formatOf(*back, u"x := 2*3"_qs);
    EXPECT_EQ(prose.foreground().style(), Qt::NoBrush);
    EXPECT_FALSE(prose.hasProperty(rpCharset));
}

// Identical output means one read and write reaches a fixed point, so repeated saves do not drift.
TEST(RtfRoundTrip, SecondWriteIsIdentical) {
    const QByteArray first = RtfWriter::write(*makeNote());
    const QByteArray second = RtfWriter::write(*readRtf(first));
    EXPECT_EQ(second, first);
}

class RtfFixtureRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(RtfFixtureRoundTrip, ReadWriteReadKeepsTheDocument) {
    const auto doc = readRtf(fixture(QString::fromLatin1(GetParam())));
    // An unopenable fixture reads as empty, so this stops the comparison of two empty documents.
    ASSERT_FALSE(doc->isEmpty());
    const auto back = readRtf(RtfWriter::write(*doc));
    EXPECT_EQ(describe(*back), describe(*doc));
    EXPECT_EQ(pictures(*back).size(), pictures(*doc).size());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RtfFixtureRoundTrip,
                         testing::Values("libreoffice_features.rtf", "wordpad_note.rtf",
                                         "word_features.rtf"));

// name becomes the instantiated test's suffix, so it must be valid in a GoogleTest name.
struct EdgeCase {
    const char* name;
    QString text; // set with setPlainText
};

const EdgeCase kEdgeCases[] = {
    {"empty", u""_qs},
    {"only_empty_paragraphs", u"\n\n"_qs},
    {"trailing_empty_paragraph", u"a\n"_qs},
    {"leading_blank_and_tabs", u"  \tx  "_qs},
    {"rtf_syntax_as_text", u"{\\rtf1 \\par}"_qs},
    {"control_characters_dropped_but_text_kept", u"a\u0001b"_qs},
};

class RtfEdgeRoundTrip : public testing::TestWithParam<EdgeCase> {};

TEST_P(RtfEdgeRoundTrip, TextSurvives) {
    QTextDocument doc;
    doc.setPlainText(GetParam().text);
    const auto back = readRtf(RtfWriter::write(doc));
    QString expected = GetParam().text;
    // Per its case name, U+0001 is expected to be dropped, so it is removed from the expectation.
    expected.remove(QChar(1));
    EXPECT_EQ(back->toPlainText(), expected);
}

INSTANTIATE_TEST_SUITE_P(Writer, RtfEdgeRoundTrip, testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The WMF bytes are kept as source data rather than converted. The output reorders the size
// keywords before \wmetafile8 and emits no PNG.
TEST(RtfRoundTrip, PicturesShownAsPlaceholdersKeepTheirData) {
    const QByteArray wmf = "{\\pict\\wmetafile8\\picw2117\\pich1323\\picwgoal1200\\pichgoal750 "
                           "0100090000036e00000000000400}";
    const QByteArray out = RtfWriter::write(*readRtf(rtf("a" + wmf + "b")));
    EXPECT_TRUE(out.contains("\\picw2117\\pich1323\\picwgoal1200\\pichgoal750\\wmetafile8\r\n"
                             "0100090000036e00000000000400\r\n}"))
        << out.constData();
    EXPECT_FALSE(out.contains("\\pngblip"));
    const auto back = readRtf(out);
    const auto pics = pictures(*back);
    ASSERT_EQ(pics.size(), 1u);
    // The stored source data is the raw bytes decoded from the hex in the input.
    EXPECT_EQ(pics[0].format.property(rpPictureSourceData).toByteArray(),
              QByteArray::fromHex("0100090000036e00000000000400"));
    // A second write from the read-back document must reproduce the same bytes, placeholder
    // included.
    EXPECT_EQ(RtfWriter::write(*back), out);
}

TEST(RtfRoundTrip, TableAtTheStartAndAtTheEnd) {
    QTextDocument doc;
    QTextCursor c(&doc);
    // The table is the document's first content, with only the empty final block after it.
    QTextTable* t = c.insertTable(1, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("x"));
    t->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("y"));
    const QByteArray first = RtfWriter::write(doc);
    const auto back = readRtf(first);
    EXPECT_EQ(back->blockCount(), doc.blockCount());
    EXPECT_EQ(plainText(*back), plainText(doc));
    // Equal bytes and equal block counts show that no extra paragraph appears around the table on
    // each save.
    EXPECT_EQ(RtfWriter::write(*back), first); // no paragraph is added per save
}

} // namespace
} // namespace zul::test
