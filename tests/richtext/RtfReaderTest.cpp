// What the reader makes of RTF as other programs write it: fixtures written by LibreOffice
// and in the manner of WordPad and Word, and small snippets per feature.

#include "richtext/RtfReader.h"

#include "richtext/RtfFormat.h"
#include "tests/richtext/RtfTestSupport.h"

#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

namespace zul::test {
namespace {

// Checks how readRtf maps RTF as other programs write it onto a QTextDocument: text and code
// pages, character and paragraph formats, lists, tables, pictures, and three whole fixture files.
// Most sections pair a table of cases with a parameterised test. Each test wraps a snippet in
// rtf() from the test support and inspects the result through plainText, formatOf, blockFormatOf
// or pictures. The fixture tests then check many properties of one document at once, relying on
// its block order. firstTable and cellText let the table and fixture tests reach a QTextTable and
// read one cell as text. No state is shared between tests.
QTextTable* firstTable(const QTextDocument& doc) {
    // Only direct children of the root frame are searched, so a table nested inside another frame
    // is not found. If there is no table, the result is null.
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

// The selection runs from the cell's first to its last cursor position. selectedText marks
// paragraph breaks with QChar::ParagraphSeparator, so they are mapped to '\n'; a two-paragraph
// cell then reads as "r1c2\nsecond para".
QString cellText(QTextTable* t, int row, int col) {
    const QTextTableCell cell = t->cellAt(row, col);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// --- Text: code pages, Unicode, special characters ------------------------------------

struct TextCase {
    const char* name;
    QByteArray rtf; // the whole file
    QString text;   // the document's text, "\n" between paragraphs
};

const TextCase kTextCases[] = {
    {"windows_1252_bytes", rtf("\\'e4\\'f6\\'fc\\'df \\'80\\'85"), u"äöüß €…"_qs},
    {"undefined_1252_byte_is_replacement", rtf("a\\'81b"), u"a\uFFFDb"_qs},
    {"ansicpg_1251_for_default_font", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", u"При"_qs},
    {"font_charset_204_decodes_cyrillic", rtf("\\f2 \\'cf\\'f0\\'e8 \\f0 \\'e4"), u"При ä"_qs},
    {"shift_jis_font_pairs_of_bytes",
     "{\\rtf1{\\fonttbl{\\f0 X;}{\\f1\\fcharset128 MS Mincho;}}\\f1 \\'82\\'a0\\'82\\'a2\\f0 !}",
     u"あい!"_qs},
    {"shift_jis_trail_byte_written_as_ascii",
     "{\\rtf1{\\fonttbl{\\f1\\fcharset128 MS Mincho;}}\\f1 \\'83e}", u"テ"_qs},
    {"unknown_code_page_gives_replacement", "{\\rtf1{\\fonttbl{\\f0\\cpg4242 Odd;}}\\f0 a\\'e4b}",
     u"a\uFFFDb"_qs},
    {"raw_high_bytes_are_code_page_text", rtf("caf\xe9"), u"café"_qs},
    {"unicode_with_fallback_skipped", rtf("\\u8364\\'80 x"), u"€ x"_qs},
    {"unicode_negative_value", rtf("\\u-3913?"), QString(QChar(0xF0B7))},
    {"surrogate_pair_from_negative_values", rtf("\\u-10179?\\u-8694?"), u"😊"_qs},
    {"lone_high_surrogate_is_replacement", rtf("\\u-10179?x"), u"\uFFFDx"_qs},
    {"lone_low_surrogate_is_replacement", rtf("\\u-8694?x"), u"\uFFFDx"_qs},
    {"uc2_skips_two_fallback_bytes", rtf("\\uc2\\u8364\\'80\\'80x"), u"€x"_qs},
    {"uc0_skips_nothing", rtf("\\uc0\\u8364 x"), u"€x"_qs},
    {"uc_is_scoped_to_its_group", rtf("{\\uc2\\u8364 ab}\\u8364 cd"), u"€€d"_qs},
    {"group_end_stops_skipping", rtf("{\\uc3\\u8364 a}bc"), u"€bc"_qs},
    {"escaped_braces_and_backslash", rtf("\\\\\\{\\}"), u"\\{}"_qs},
    {"special_characters",
     rtf("a\\tab b\\line c\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote"),
     u"a\tb\u2028c—–•‘’“”"_qs},
    {"control_symbols", rtf("a\\~b\\-c\\_d"), u"a\u00A0b\u00ADc\u2011d"_qs},
    {"line_ends_in_the_source_are_not_text", rtf("ab\r\ncd\ne"), u"abcde"_qs},
    {"backslash_line_end_is_a_paragraph", rtf("ab\\\r\ncd"), u"ab\ncd"_qs},
    {"paragraphs", rtf("one\\par two\\par three"), u"one\ntwo\nthree"_qs},
    {"final_par_adds_no_empty_paragraph", rtf("one\\par two\\par"), u"one\ntwo"_qs},
    {"empty_paragraphs_are_kept", rtf("one\\par\\par\\par two\\par"), u"one\n\n\ntwo"_qs},
    {"unknown_star_destination_skipped", rtf("a{\\*\\unheardof b{c}\\par d}e"), u"ae"_qs},
    {"info_and_stylesheet_skipped",
     rtf("{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}text"), u"text"_qs},
    {"list_text_and_pn_text_skipped", rtf("{\\listtext 1.\\tab}a\\par{\\pntext\\f1\\'B7\\tab}b"),
     u"a\nb"_qs},
    {"upr_uses_its_unicode_half", rtf("{\\upr{ansi}{\\*\\ud{\\u8364\\'80uni}}}"), u"€uni"_qs},
    {"field_result_is_kept",
     rtf("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} and {\\field{\\*\\fldinst HYPERLINK "
         "\"http://x.org\"}{\\fldrslt link}}"),
     u"7 and link"_qs},
    {"object_shows_its_result", rtf("{\\object\\objemb{\\*\\objdata 0102}{\\result shown}}"),
     u"shown"_qs},
    {"nonshppict_alternative_skipped", rtf("a{\\nonshppict b}c"), u"ac"_qs},
    {"header_and_footer_skipped", rtf("{\\header h}{\\footer f}{\\footnote n}body"), u"body"_qs},
    {"text_after_document_end_ignored", "{\\rtf1 in}out", u"in"_qs},
    {"plain_text_without_header", "line 1\r\nline 2\rline 3\nline 4",
     u"line 1\nline 2\nline "
     "3\nline 4"_qs},
    {"plain_text_utf8", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac", u"grüß €"_qs},
    {"plain_text_not_utf8_is_1252", "gr\xfc\xdf \x80", u"grüß €"_qs},
    {"header_after_bom_and_blanks", "\xef\xbb\xbf \r\n{\\rtf1 x}", u"x"_qs},
};

class RtfText : public testing::TestWithParam<TextCase> {};

// Only the text is compared here; formats are covered in the sections below.
TEST_P(RtfText, ReadsTheText) {
    const auto doc = readRtf(GetParam().rtf);
    EXPECT_EQ(plainText(*doc), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Reader, RtfText, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Character formats --------------------------------------------------------------------

struct CharCase {
    const char* name;
    QByteArray body; // the run "X" carries the format under test
    int property;
    QVariant expected; // invalid: the property must be absent
};

// Colour indices follow the colour table that rtf() supplies, as these cases expect: 1 is blue, 2
// red, 4 green. \fs is in half points, so 17 gives 8.5. An index with no table entry, like \cf99,
// sets no brush at all. The font indices likewise give \f2 charset 204 and \f1 charset 2. Without
// \f or \fs, the run gets the 12 point default size and the default family.
const CharCase kCharCases[] = {
    {"bold", "\\b X", QTextFormat::FontWeight, int(QFont::Bold)},
    {"bold_off", "\\b\\b0 X", QTextFormat::FontWeight, {}},
    {"italic", "\\i X", QTextFormat::FontItalic, true},
    {"underline", "\\ul X", QTextFormat::TextUnderlineStyle, int(QTextCharFormat::SingleUnderline)},
    {"ulnone_ends_underline", "\\ul\\ulnone X", QTextFormat::TextUnderlineStyle, {}},
    {"ul0_ends_underline", "\\ulwave\\ul0 X", QTextFormat::TextUnderlineStyle, {}},
    {"wave_underline", "\\ulwave X", QTextFormat::TextUnderlineStyle,
     int(QTextCharFormat::WaveUnderline)},
    {"dotted_underline", "\\uld X", QTextFormat::TextUnderlineStyle, int(QTextCharFormat::DotLine)},
    {"dash_underline", "\\uldash X", QTextFormat::TextUnderlineStyle,
     int(QTextCharFormat::DashUnderline)},
    {"underline_colour", "\\ulwave\\ulc2 X", QTextFormat::TextUnderlineColor, QColor(255, 0, 0)},
    {"strike", "\\strike X", QTextFormat::FontStrikeOut, true},
    {"double_strike", "\\striked1 X", QTextFormat::FontStrikeOut, true},
    {"superscript", "\\super X", QTextFormat::TextVerticalAlignment,
     int(QTextCharFormat::AlignSuperScript)},
    {"subscript", "\\sub X", QTextFormat::TextVerticalAlignment,
     int(QTextCharFormat::AlignSubScript)},
    {"up_is_superscript", "\\up6 X", QTextFormat::TextVerticalAlignment,
     int(QTextCharFormat::AlignSuperScript)},
    {"nosupersub", "\\super\\nosupersub X", QTextFormat::TextVerticalAlignment, {}},
    {"foreground", "\\cf1 X", QTextFormat::ForegroundBrush, QBrush(QColor(0, 0, 255))},
    {"auto_foreground", "\\cf1\\cf0 X", QTextFormat::ForegroundBrush, {}},
    {"foreground_beyond_table", "\\cf99 X", QTextFormat::ForegroundBrush, {}},
    {"highlight", "\\highlight3 X", QTextFormat::BackgroundBrush, QBrush(QColor(255, 255, 106))},
    {"chcbpat", "\\chcbpat4 X", QTextFormat::BackgroundBrush, QBrush(QColor(0, 128, 0))},
    {"cb", "\\cb2 X", QTextFormat::BackgroundBrush, QBrush(QColor(255, 0, 0))},
    {"half_points", "\\fs17 X", QTextFormat::FontPointSize, 8.5},
    {"default_size_is_12", "X", QTextFormat::FontPointSize, 12.0},
    {"font_family", "\\f2 X", QTextFormat::FontFamilies, QStringList{"Arial"}},
    {"default_font_family", "X", QTextFormat::FontFamilies, QStringList{"Tahoma"}},
    {"font_charset", "\\f2 X", rpCharset, 204},
    {"symbol_charset", "\\f1 X", rpCharset, 2},
    {"plain_resets", "\\b\\i\\cf2\\f2\\fs40\\plain X", QTextFormat::FontPointSize, 12.0},
    {"group_scopes_format", "{\\b bold}X", QTextFormat::FontWeight, {}},
    {"hyperlink_anchor",
     "{\\field{\\*\\fldinst HYPERLINK \"https://ex.org/?a=1\" \\\\o \"tip\"}{\\fldrslt X}}",
     QTextFormat::AnchorHref, QStringLiteral("https://ex.org/?a=1")},
    {"hyperlink_local_anchor", "{\\field{\\*\\fldinst HYPERLINK \\\\l \"sec\"}{\\fldrslt X}}",
     QTextFormat::AnchorHref, QStringLiteral("#sec")},
    {"other_field_no_anchor",
     "{\\field{\\*\\fldinst PAGE}{\\fldrslt X}}",
     QTextFormat::IsAnchor,
     {}},
};

class RtfCharFormat : public testing::TestWithParam<CharCase> {};

// The body sits between 'a ' and '\plain  b'. The first space after \plain only ends the control
// word and the second is text, so a plain body reads as 'a X b'.
TEST_P(RtfCharFormat, ReadsTheFormat) {
    const CharCase& c = GetParam();
    const auto doc = readRtf(rtf("a " + c.body + "\\plain  b"));
    const QTextCharFormat f = formatOf(*doc, QStringLiteral("X"));
    ASSERT_TRUE(f.isValid()) << plainText(*doc).toStdString();
    // An invalid expected value means the reader must leave the property unset rather than set a
    // default. The streamed value shows what was set instead.
    if (!c.expected.isValid())
        EXPECT_FALSE(f.hasProperty(c.property)) << f.property(c.property).toString().toStdString();
    else
        EXPECT_EQ(f.property(c.property), c.expected)
            << f.property(c.property).toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reader, RtfCharFormat, testing::ValuesIn(kCharCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Paragraph formats ----------------------------------------------------------------

struct ParaCase {
    const char* name;
    QByteArray body; // the paragraph "X"
    int property;
    QVariant expected;
};

// Twips become pixels at 15 per pixel: \li1440 gives 96 and \fi-300 gives -20. With \slmult1, line
// spacing is a percentage of 240 twips, so \sl276 gives 115 and \sl240 gives 100. With \slmult0,
// \sl300 gives a height of 20, and the negative \sl-300 must give a fixed height.
// format_at_par_applies shows that a property set after the text but before \par still applies to
// that paragraph.
const ParaCase kParaCases[] = {
    {"centre", "\\qc X\\par", QTextFormat::BlockAlignment, int(Qt::AlignHCenter)},
    {"right", "\\qr X\\par", QTextFormat::BlockAlignment, int(Qt::AlignRight)},
    {"justify", "\\qj X\\par", QTextFormat::BlockAlignment, int(Qt::AlignJustify)},
    {"pard_resets_alignment", "\\qc\\pard X\\par", QTextFormat::BlockAlignment, {}},
    {"left_indent_twips_to_pixels", "\\li1440 X\\par", QTextFormat::BlockLeftMargin, 96.0},
    {"right_indent", "\\ri720 X\\par", QTextFormat::BlockRightMargin, 48.0},
    {"first_line_indent", "\\fi-300 X\\par", QTextFormat::TextIndent, -20.0},
    {"space_before", "\\sb240 X\\par", QTextFormat::BlockTopMargin, 16.0},
    {"space_after", "\\sa120 X\\par", QTextFormat::BlockBottomMargin, 8.0},
    {"line_spacing_multiple", "\\sl276\\slmult1 X\\par", QTextFormat::LineHeight, 115.0},
    {"line_spacing_at_least", "\\sl300\\slmult0 X\\par", QTextFormat::LineHeight, 20.0},
    {"line_spacing_exactly", "\\sl-300\\slmult0 X\\par", QTextFormat::LineHeightType,
     int(QTextBlockFormat::FixedHeight)},
    {"line_spacing_single", "\\sl240\\slmult1 X\\par", QTextFormat::LineHeight, 100.0},
    {"format_at_par_applies", "X\\qc\\par", QTextFormat::BlockAlignment, int(Qt::AlignHCenter)},
};

class RtfParaFormat : public testing::TestWithParam<ParaCase> {};

TEST_P(RtfParaFormat, ReadsTheFormat) {
    const ParaCase& c = GetParam();
    // X has its own \pard on each side. The final check proves the trailing \pard clears the
    // property, so nothing leaks into 'after'.
    const auto doc = readRtf(rtf("before\\par\\pard " + c.body + "\\pard after"));
    const QTextBlockFormat f = blockFormatOf(*doc, QStringLiteral("X"));
    if (!c.expected.isValid())
        EXPECT_FALSE(f.hasProperty(c.property));
    else
        EXPECT_EQ(f.property(c.property), c.expected)
            << f.property(c.property).toString().toStdString();
    EXPECT_FALSE(blockFormatOf(*doc, QStringLiteral("after")).hasProperty(c.property));
}

INSTANTIATE_TEST_SUITE_P(Reader, RtfParaFormat, testing::ValuesIn(kParaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The last paragraph has no closing \par, yet its \qr must still be applied when the document
// ends.
TEST(RtfParaFormat, LastParagraphWithoutParKeepsItsFormat) {
    const auto doc = readRtf(rtf("a\\par\\pard\\qr X"));
    EXPECT_EQ(doc->lastBlock().text(), u"X"_qs);
    // Only the horizontal bits are compared, since the alignment may also carry vertical flags.
    EXPECT_EQ(doc->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

// --- Lists ------------------------------------------------------------------------------

TEST(RtfLists, OldStyleBulletsJoinOneList) {
    // The \pntext group is a visible bullet for readers that ignore \pn, so it is skipped, and
    // \pnlvlblt gives a disc list. The second paragraph carries only \pntext but joins the same
    // list, because the paragraph properties hold until the \pard that precedes 'three'.
    const auto doc = readRtf(rtf("\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
                                 "{\\pntxtb\\'B7}}\\fi-360\\li720 one\\par"
                                 "{\\pntext\\f1\\'B7\\tab}two\\par\\pard three\\par"));
    const QTextBlock one = doc->findBlockByNumber(0);
    const QTextBlock two = doc->findBlockByNumber(1);
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList(), two.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(doc->findBlockByNumber(2).textList(), nullptr);
    EXPECT_EQ(plainText(*doc), u"one\ntwo\nthree"_qs);
}

TEST(RtfLists, OldStyleNumbering) {
    // \pnlcrm gives lower roman. No \pard comes between 'i' and 'ii', so both paragraphs share the
    // list and it counts two items.
    const auto doc = readRtf(rtf("\\pard{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart1{\\pntxta .}}"
                                 "\\fi-360\\li720 i\\par ii\\par"));
    const QTextList* list = doc->begin().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListLowerRoman);
    EXPECT_EQ(list->count(), 2);
}

TEST(RtfLists, ListTableLevelsAndOverrides) {
    // Blocks 1 to 4 of the fixture must be a decimal item at indent 1, a nested lower-alpha item
    // at indent 2, a bullet, and a paragraph outside any list. The text assert on block 1 catches
    // a fixture whose block order has moved.
    const auto doc = readRtf(fixture("word_features.rtf"));
    const QTextBlock number = doc->findBlockByNumber(1);
    const QTextBlock nested = doc->findBlockByNumber(2);
    const QTextBlock bullet = doc->findBlockByNumber(3);
    ASSERT_EQ(number.text(), u"first number"_qs);
    ASSERT_NE(number.textList(), nullptr);
    ASSERT_NE(nested.textList(), nullptr);
    ASSERT_NE(bullet.textList(), nullptr);
    EXPECT_EQ(number.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(number.textList()->format().indent(), 1);
    EXPECT_EQ(nested.textList()->format().style(), QTextListFormat::ListLowerAlpha);
    EXPECT_EQ(nested.textList()->format().indent(), 2);
    EXPECT_EQ(bullet.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(doc->findBlockByNumber(4).textList(), nullptr);
}

// --- Tables -----------------------------------------------------------------------------

TEST(RtfTables, RowsCellsAndParagraphsInCells) {
    // Column widths come from the \cellx right edges in twips. The first edge, 1440, gives 96
    // pixels; the second column spans 4320 - 1440 = 2880 twips, or 192 pixels.
    const auto doc = readRtf(fixture("word_features.rtf"));
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(cellText(t, 0, 0), u"r1c1"_qs);
    EXPECT_EQ(cellText(t, 0, 1), u"r1c2\nsecond para"_qs);
    EXPECT_EQ(cellText(t, 1, 0), u"r2c1"_qs);
    EXPECT_EQ(cellText(t, 1, 1), u"r2c2"_qs);
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 1440 / 15.0);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), (4320 - 1440) / 15.0);
    // The paragraph before the table is followed by the table directly.
    const QTextBlock before = t->cellAt(0, 0).firstCursorPosition().block().previous();
    EXPECT_TRUE(before.text().endsWith(u"end"_qs)) << before.text().toStdString();
}

TEST(RtfTables, TextAfterTheTableLeavesIt) {
    // The \pard before 'after' has no \intbl, so 'after' goes below the one-row table. Block 3
    // ('after') must have no current table.
    const auto doc = readRtf(rtf("before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b"
                                 "\\cell\\row\\pard after\\par"));
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 1);
    EXPECT_EQ(plainText(*doc), u"before\na\nb\nafter"_qs);
    EXPECT_EQ(QTextCursor(doc->findBlockByNumber(3)).currentTable(), nullptr);
}

TEST(RtfTables, LongTableKeepsEveryRowAndNoSpareOne) {
    // Every row repeats \trowd, so the 3000 rows must merge into one table with exactly 3000 rows,
    // and 'end' must be the last block, outside the table, with no empty spare row.
    QByteArray body = "start\\par ";
    for (int r = 0; r < 3000; ++r)
        body += "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl " + QByteArray::number(r) +
                "\\cell b\\cell c\\cell\\row\r\n";
    const auto doc = readRtf(rtf(body + "\\pard end"));
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 3000);
    EXPECT_EQ(cellText(t, 2999, 0), u"2999"_qs);
    EXPECT_EQ(cellText(t, 2999, 2), u"c"_qs);
    EXPECT_EQ(doc->lastBlock().text(), u"end"_qs);
}

TEST(RtfTables, TruncatedInsideARowKeepsNoSpareRows) {
    // After five complete rows, a sixth row is cut off before its \cell and \row. Its text is kept
    // as row six, and no further empty row is added.
    QByteArray body;
    for (int r = 0; r < 5; ++r)
        body += "\\trowd\\cellx1000\\pard\\intbl r" + QByteArray::number(r) + "\\cell\\row ";
    const auto doc = readRtf("{\\rtf1 " + body + "\\trowd\\cellx1000\\pard\\intbl last");
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 6);
    EXPECT_EQ(cellText(t, 5, 0), u"last"_qs);
}

TEST(RtfTables, CellsBeyondTheDefinitionAddColumnsUpToTheBound) {
    // There is one \cellx but 100 \cell marks. Columns are added for the extra cells only up to
    // 63, yet the text of later cells, up to c99, must still appear in the document.
    QByteArray body = "\\trowd\\cellx1000\\pard\\intbl ";
    for (int i = 0; i < 100; ++i)
        body += "c" + QByteArray::number(i) + "\\cell ";
    body += "\\row";
    const auto doc = readRtf(rtf(body));
    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns(), 63);
    EXPECT_TRUE(plainText(*doc).contains(u"c99"_qs));
}

// --- Pictures ---------------------------------------------------------------------------

QImage testImage() {
    // The image is 6 by 4 pixels, green with one red corner pixel, so a decode that flips or
    // mirrors rows fails the pixel comparison.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    return image;
}

struct PictureCase {
    const char* name;
    QByteArray pict; // the \pict group
    QSizeF size;     // display size in pixels
    bool decoded;    // the test image, or else a placeholder
};

// The 14-byte BMP file header is stripped to give the bare DIB that \dibitmap carries. Goals
// divide by 15 (\picwgoal180 gives 12). Scale percentages apply to the natural size: 6 at 200 %
// gives 12 and 4 at 50 % gives 2. For EMF, \picw is in hundredths of a millimetre: 2540 is one
// inch, which gives 96 pixels, and 1270 gives 48. Placeholders take the goal size, for example
// 1200 / 15 = 80.
std::vector<PictureCase> pictureCases() {
    const QImage image = testImage();
    const QByteArray png = encode(image, "PNG");
    const QByteArray bmp = encode(image, "BMP");
    const QByteArray dib = bmp.mid(14);
    return {
        {"png_hex",
         "{\\pict\\pngblip\\picw6\\pich4\\picwgoal90\\pichgoal60 " + toHex(png) + "}",
         {6, 4},
         true},
        {"png_hex_split_over_lines_with_blanks",
         "{\\pict\\pngblip " + toHex(png).insert(10, "\r\n  ").insert(40, " \n") + "}",
         {6, 4},
         true},
        {"png_binary",
         "{\\pict\\pngblip\\picwgoal180\\pichgoal120\\bin" + QByteArray::number(png.size()) + " " +
             png + "}",
         {12, 8},
         true},
        {"scaled",
         "{\\pict\\pngblip\\picscalex200\\picscaley50 " + toHex(png) + "}",
         {12, 2},
         true},
        {"jpeg", "{\\pict\\jpegblip " + toHex(encode(image, "JPG")) + "}", {6, 4}, true},
        {"dib", "{\\pict\\dibitmap0\\picw6\\pich4 " + toHex(dib) + "}", {6, 4}, true},
        {"shppict_preferred_over_nonshppict",
         "{\\*\\shppict{\\pict\\pngblip " + toHex(png) +
             "}}{\\nonshppict{\\pict\\wmetafile8 0100}}",
         {6, 4},
         true},
        {"metafile_placeholder_of_goal_size",
         "{\\pict\\wmetafile8\\picw2117\\pich1323\\picwgoal1200\\pichgoal750 010009000003}",
         {80, 50},
         false},
        {"emf_placeholder_from_picw_in_hundredths_of_mm",
         "{\\pict\\emfblip\\picw2540\\pich1270 00}",
         {96, 48},
         false},
        {"damaged_png_placeholder",
         "{\\pict\\pngblip\\picwgoal300\\pichgoal150 89504e47zz00}",
         {20, 10},
         false},
    };
}

class RtfPictures : public testing::TestWithParam<PictureCase> {};

// Each picture must become exactly one object replacement character between 'a' and 'b'. A decoded
// picture must match the test image after conversion to RGB32; a placeholder must carry a
// non-empty tool tip.
TEST_P(RtfPictures, EmbedsOnePicture) {
    const PictureCase& c = GetParam();
    const auto doc = readRtf(rtf("a" + c.pict + "b"));
    const auto pics = pictures(*doc);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(plainText(*doc), u"a\uFFFCb"_qs);
    EXPECT_NEAR(pics[0].format.width(), c.size.width(), 0.01);
    EXPECT_NEAR(pics[0].format.height(), c.size.height(), 0.01);
    ASSERT_FALSE(pics[0].image.isNull());
    if (c.decoded) {
        EXPECT_EQ(pics[0].image.size(), QSize(6, 4));
        // JPEG is lossy; the other formats give the pixels back.
        if (std::string(c.name) != "jpeg") {
            EXPECT_EQ(pics[0].image.convertToFormat(QImage::Format_RGB32), testImage());
        }
    } else {
        EXPECT_FALSE(pics[0].format.toolTip().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, RtfPictures, testing::ValuesIn(pictureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfPictures, PicturePropertyDescriptionBecomesTheTag) {
    // The fixture's picture description must be stored under rpPictureTag, next to its decoded 8
    // by 6 image.
    const auto doc = readRtf(fixture("word_features.rtf"));
    const auto pics = pictures(*doc);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].format.stringProperty(rpPictureTag), u"A tiny chart"_qs);
    EXPECT_EQ(pics[0].image.size(), QSize(8, 6));
}

// --- Fixtures from other programs -----------------------------------------------------------

TEST(RtfFixtures, LibreOfficeDocument) {
    // The text check fixes the paragraph order, which gives the block numbers used below their
    // meaning. Block 1 is the line with x2 and H2O, block 2 the first bullet, and block 4 the
    // first numbered item.
    const auto doc = readRtf(fixture("libreoffice_features.rtf"));
    const QString text = plainText(*doc);
    EXPECT_TRUE(text.startsWith(u"Centred bold title\nPlain italic underlined struck x2 H2O red "
                                "yellow back Grüße € Привет\nfirst bullet\nsecond bullet\none\n"
                                "two\na1\nb1\na2\nb2\nPicture: \uFFFC\nA link text here.\n"
                                "Indented paragraph."_qs))
        << text.toStdString();

    const QTextBlock title = doc->begin();
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat bold = formatOf(*doc, u"Centred"_qs);
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    EXPECT_EQ(bold.fontPointSize(), 14.0);
    EXPECT_EQ(bold.fontFamilies().toStringList(), QStringList{"DejaVu Sans"});

    EXPECT_TRUE(formatOf(*doc, u"italic"_qs).fontItalic());
    EXPECT_EQ(formatOf(*doc, u"underlined"_qs).underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(formatOf(*doc, u"struck"_qs).fontStrikeOut());
    EXPECT_EQ(formatOf(*doc, u"red"_qs).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(*doc, u"yellow back"_qs).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(formatOf(*doc, u"Plain"_qs).fontFamilies().toStringList(),
              QStringList{"Liberation Serif"});

    // x² and H₂O: LibreOffice writes \up and \dn.
    int supers = 0, subs = 0;
    for (auto it = doc->findBlockByNumber(1).begin(); !it.atEnd(); ++it) {
        const auto v = it.fragment().charFormat().verticalAlignment();
        supers += v == QTextCharFormat::AlignSuperScript && it.fragment().text() == u"2"_qs;
        subs += v == QTextCharFormat::AlignSubScript && it.fragment().text() == u"2"_qs;
    }
    EXPECT_EQ(supers, 1);
    EXPECT_EQ(subs, 1);

    const QTextList* bullets = doc->findBlockByNumber(2).textList();
    ASSERT_NE(bullets, nullptr);
    EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(bullets->count(), 2);
    const QTextList* numbers = doc->findBlockByNumber(4).textList();
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(numbers->count(), 2);

    QTextTable* t = firstTable(*doc);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(cellText(t, 1, 1), u"b2"_qs);

    const auto pics = pictures(*doc);
    ASSERT_EQ(pics.size(), 1u); // the \nonshppict metafile copy is not shown
    EXPECT_EQ(pics[0].image.size(), QSize(8, 6));
    EXPECT_EQ(pics[0].image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(pics[0].image.pixelColor(7, 5), QColor(0, 128, 255));
    EXPECT_NEAR(pics[0].format.width(), 32, 0.01); // 120 twips at 400 %
    EXPECT_NEAR(pics[0].format.height(), 24, 0.01);
    EXPECT_EQ(blockFormatOf(*doc, u"Picture"_qs).alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    const QTextCharFormat link = formatOf(*doc, u"link text"_qs);
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), u"https://example.org/page"_qs);
    EXPECT_EQ(blockFormatOf(*doc, u"Indented"_qs).leftMargin(), 1440 / 15.0);
}

TEST(RtfFixtures, WordPadNoteWithResultsAndErrors) {
    // The expected text fixes the block numbers, so blocks 4 and 5 are the two points that must
    // share one list.
    const auto doc = readRtf(fixture("wordpad_note.rtf"));
    EXPECT_EQ(plainText(*doc),
              u"Kosten für Äpfel: 3€\nx := 2*3\nx + 1 = 7\n1/0 = Divide by 0\nerster Punkt\n"
              "zweiter Punkt\nzentriert fett\nmarkiert kursiv durch H2O x2\nПривет\n"
              "eingerückt\nBild: \uFFFC\nEnde"_qs);
    // The result and error runs keep what Clear Results recognises them by.
    const QTextCharFormat result = formatOf(*doc, u" 7"_qs);
    EXPECT_EQ(result.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(result.fontFamilies().toStringList(), QStringList{"Tahoma"});
    EXPECT_EQ(result.fontPointSize(), 8.0);
    EXPECT_EQ(result.intProperty(rpCharset), 0);
    const QTextCharFormat error = formatOf(*doc, u"Divide by 0"_qs);
    EXPECT_EQ(error.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(error.underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(error.fontPointSize(), 8.0);
    // The input run must carry no foreground brush at all, unlike the blue result run.
    EXPECT_EQ(formatOf(*doc, u"x := "_qs).foreground().style(), Qt::NoBrush);

    const QTextList* list = doc->findBlockByNumber(4).textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, doc->findBlockByNumber(5).textList());
    EXPECT_EQ(formatOf(*doc, u"Привет"_qs).intProperty(rpCharset), 204);
    EXPECT_EQ(formatOf(*doc, u"markiert"_qs).background().color(), QColor(255, 255, 106));
    // 200 twips of space after a paragraph divided by 15 gives 13.33 pixels. The 96-pixel indent
    // corresponds to 1440 twips.
    EXPECT_EQ(blockFormatOf(*doc, u"Kosten"_qs).bottomMargin(), 200 / 15.0);
    EXPECT_EQ(blockFormatOf(*doc, u"eingerückt"_qs).leftMargin(), 96.0);
    const auto pics = pictures(*doc);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_NEAR(pics[0].format.width(), 80, 0.01);
}

TEST(RtfFixtures, WordDocumentBackgroundLinksAndUnicode) {
    // The document background must land on the root frame's format. The link href keeps its space
    // and fragment as written. The '7.' run must not become an anchor.
    const auto doc = readRtf(fixture("word_features.rtf"));
    EXPECT_EQ(doc->rootFrame()->frameFormat().background().color(), QColor(0xcc, 0xe8, 0xcf));
    EXPECT_EQ(formatOf(*doc, u"the link"_qs).anchorHref(), u"http://example.com/a b#part2"_qs);
    EXPECT_FALSE(formatOf(*doc, u"7."_qs).isAnchor());
    EXPECT_TRUE(plainText(*doc).contains(u"あい €uni😊 end"_qs)) << plainText(*doc).toStdString();
    EXPECT_EQ(formatOf(*doc, u"あい"_qs).fontFamilies().toStringList(), QStringList{"MS Mincho"});
    EXPECT_EQ(formatOf(*doc, u"あい"_qs).intProperty(rpCharset), 128);
    EXPECT_TRUE(plainText(*doc).endsWith(u"Picture \uFFFC after"_qs));
    EXPECT_FALSE(plainText(*doc).contains(u"504b03"_qs)); // theme data is not text
}

// Reading replaces the old text, including the typed insertion. It also clears the undo stack and
// the modified flag, so the load itself cannot be undone and the document starts unmodified.
TEST(RtfReader, ReplacesTheDocumentAndItsUndoHistory) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    QTextCursor(&doc).insertText(QStringLiteral("typed "));
    RtfReader::read(rtf("new"), doc);
    EXPECT_EQ(plainText(doc), u"new"_qs);
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_FALSE(doc.isModified());
}

} // namespace
} // namespace zul::test
