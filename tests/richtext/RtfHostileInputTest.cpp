// Input no program would write: the reader must neither crash nor hang nor allocate without
// bound, and keeps what it can understand.

#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfPicture.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "tests/richtext/RtfTestSupport.h"

#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>
#include <random>

namespace zul::test {
namespace {

// Feeds the reader input no writer would produce and checks that it returns, that the plain text
// holds what can still be recovered, and that the document never has more characters than the
// input had bytes, plus two. A table of named cases drives one parameterised test through readRtf
// and plainText. The single tests that follow each check one bound: picture goal size, table
// columns and cells, one shared placeholder for empty pictures, and images over kMaxSide. The last
// tests sweep prefixes, random edits and random bytes of the fixture files with fixed seeds, so
// every run sees the same inputs.
struct HostileCase {
    const char* name;
    QByteArray rtf;
    QString text; // what must be read
};

// Appends piece count times, reserving the whole size first so the 100000-brace inputs are built
// without regrowth; a count of zero gives an empty array.
QByteArray repeated(const QByteArray& piece, int count) {
    QByteArray out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// Each expected text shows what must survive. In unbalanced_closing_braces the first brace after
// 'a' ends the document, so ' b' is dropped. In unclosed_groups the space after \rtf1 only ends
// the control word, while the space before 'a' is text. In uc_huge_skips_a_bounded_count the
// fallback skip stops after the 16 letters a to p, so the text resumes at 'q'. In bad_hex_in_text
// the invalid hex digits are kept as letters.
std::vector<HostileCase> hostileCases() {
    return {
        {"truncated_in_control_word", "{\\rtf1 abc\\pa", u"abc"_qs},
        {"truncated_after_backslash", "{\\rtf1 abc\\", u"abc"_qs},
        {"truncated_in_hex", "{\\rtf1 abc\\'e", u"abc"_qs},
        {"truncated_in_picture", "{\\rtf1 a{\\pict\\pngblip 89504e", u"a"_qs},
        {"truncated_in_font_table", "{\\rtf1{\\fonttbl{\\f0 Ari", u""_qs},
        {"unbalanced_closing_braces_end_the_document", "{\\rtf1 a}}}}} b", u"a"_qs},
        {"unclosed_groups", "{\\rtf1 {{{{ a", u" a"_qs},
        {"nested_100000_groups",
         "{\\rtf1 " + repeated("{", 100000) + "x" + repeated("}", 100000) + "y}", u"xy"_qs},
        {"opened_100000_groups_never_closed", "{\\rtf1 " + repeated("{\\b ", 100000) + "x",
         u"x"_qs},
        {"nested_destinations_beyond_the_bound",
         "{\\rtf1 a" + repeated("{\\*\\x ", 5000) + "hidden" + repeated("}", 5000) + "b}",
         u"ab"_qs},
        {"huge_bin_count", "{\\rtf1 a{\\pict\\pngblip\\bin2147483647 xyz}}", u"a"_qs},
        {"bin_count_of_2_to_the_31", "{\\rtf1 a{\\pict\\pngblip\\bin2147483648 xyz}}", u"a"_qs},
        {"bin_count_of_2_to_the_31_in_text", "{\\rtf1 a\\bin2147483648 xyz}b", u"a"_qs},
        {"huge_bin_count_outside_picture", "{\\rtf1 a\\bin2147483647 xyz}", u"a"_qs},
        {"negative_bin_count", "{\\rtf1 a\\bin-5 b}", u"ab"_qs},
        {"bin_count_beyond_32_bits", "{\\rtf1 a\\bin99999999999999999999 xyz}", u"a"_qs},
        {"bad_hex_in_text", "{\\rtf1 a\\'zzb\\'g1c}", u"azzbg1c"_qs},
        {"absurd_parameters",
         "{\\rtf1{\\fonttbl{\\f2147483647\\fcharset-9 X;}}{\\colortbl;\\red99999\\green-1;}"
         "\\fs99999999999999 \\li-99999999999\\fi2147483647\\sb-5\\sa2147483647"
         "\\cf2147483647\\highlight-2147483648\\f2147483647\\ls2147483647\\ilvl-5"
         " a\\u99999999?b\\u-99999999?c\\picwgoal2147483647 d}",
         u"a\uFFFDb\uFFFDcd"_qs},
        // Found by fuzzing: the list level was computed as the parameter minus one.
        {"list_level_of_minus_2_to_the_31",
         "{\\rtf1\\pard{\\*\\pn\\pnlvl-2147483648\\pndec}a\\par\\pard{\\*\\pn\\pnlvl2147483647}b}",
         u"a\nb"_qs},
        {"uc_huge_skips_a_bounded_count", "{\\rtf1\\uc2147483647\\u8364 abcdefghijklmnopqrstu}",
         u"€qrstu"_qs},
        {"uc_negative", "{\\rtf1\\uc-5\\u8364 x}", u"€x"_qs},
        {"very_long_control_word", "{\\rtf1 a" + repeated("\\" + repeated("q", 1000), 3) + " b}",
         u"ab"_qs},
        {"digits_without_end", "{\\rtf1 a\\fs" + repeated("9", 100000) + " b}", u"ab"_qs},
        {"huge_picture_goal",
         "{\\rtf1{\\pict\\wmetafile8\\picwgoal2147483647\\pichgoal"
         "2147483647 00}}",
         u"\uFFFC"_qs},
        {"png_header_claiming_a_giant_image",
         "{\\rtf1{\\pict\\pngblip 89504e470d0a1a0a0000000d494844527fffffff7fffffff0802000000}}",
         u"\uFFFC"_qs},
        {"cell_and_row_outside_tables", "{\\rtf1 a\\cell b\\row c\\nestrow d}", u"a\nbc\nd"_qs},
        {"row_without_cells", "{\\rtf1 \\trowd\\row\\row x}", u"x"_qs},
        {"list_override_loops",
         "{\\rtf1{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride"
         "\\listid1\\ls1}}\\ls1\\ilvl8 x\\par}",
         u"x"_qs},
        // Control characters are no text (the writer could not give them back); a tab is.
        {"nul_bytes", QByteArray("{\\rtf1 a\0b}", 10), u"ab"_qs},
        {"object_replacement_character_as_text", "{\\rtf1 a\\u-4?b\\u65532?c}", u"abc"_qs},
        {"nul_bytes_in_plain_text",
         QByteArray("a\0b\x01"
                    "c\td\x1f",
                    8),
         u"abc\td"_qs},
        {"control_characters_as_hex", "{\\rtf1 a\\'00b\\'01\\'1fc\\'09d\\u0?e\\u27?f}",
         u"abc\tdef"_qs},
        {"star_without_word", "{\\rtf1 a{\\* b}c}", u"a bc"_qs},
        {"field_instruction_huge",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"" + repeated("u", 200000) + "\"}{\\fldrslt x}}}",
         u"x"_qs},
    };
}

class RtfHostile : public testing::TestWithParam<HostileCase> {};

// The slack of two lets an empty or one-byte input pass, since even an empty QTextDocument counts
// one character.
TEST_P(RtfHostile, LoadsWhatItCan) {
    const HostileCase& c = GetParam();
    const auto doc = readRtf(c.rtf);
    EXPECT_EQ(plainText(*doc), c.text);
    // Bounded output: never more characters than the input had bytes.
    EXPECT_LE(doc->characterCount(), c.rtf.size() + 2);
}

// Each case's name becomes the test name, so a failure reads like
// Reader/RtfHostile.LoadsWhatItCan/huge_bin_count. The names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reader, RtfHostile, testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// NUL bytes in a note's text: once read they would be text the writer cannot write, so the
// note would change at its next save.
TEST(RtfHostile, NulBytesAreNoTextAndTheNoteSurvivesASave) {
    const auto doc = readRtf(fixture(QStringLiteral("nul_bytes.rtf")));
    const QString text = plainText(*doc);
    // Without this check a reader that dropped everything would pass the control-character loop
    // trivially.
    ASSERT_TRUE(text.contains(u"zweiter Punkt"_qs));
    // Any code point below 0x20 other than tab or newline fails, and the failing code point is
    // printed.
    for (const QChar c : text)
        EXPECT_FALSE(c.unicode() < 0x20 && c != u'\t' && c != u'\n') << int(c.unicode());
    // Writing and reading back must give the same text, which holds only if nothing unwritable was
    // read.
    const auto back = readRtf(RtfWriter::write(*doc));
    EXPECT_EQ(plainText(*back), text);
}

// A goal of 2147483647 twips would be about 143 million pixels at 15 twips per pixel. The
// placeholder image must stay within 512 pixels wide and the display width within 8000.
TEST(RtfHostile, HugePictureGoalIsBounded) {
    const auto doc = readRtf("{\\rtf1{\\pict\\wmetafile8\\picwgoal2147483647\\pichgoal"
                             "2147483647 00}}");
    const auto pics = pictures(*doc);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_LE(pics[0].image.width(), 512);
    EXPECT_LE(pics[0].format.width(), 8000);
}

// There are 100000 \cellx definitions and 10000 cells in one row. The result must still be a
// single row, with columns capped at 63, the same cap the reader tests expect for extra cells.
TEST(RtfHostile, ManyCellsKeepTheTableBounded) {
    const auto doc = readRtf("{\\rtf1 \\trowd" + repeated("\\cellx100", 100000) + "\\intbl " +
                             repeated("c\\cell ", 10000) + "\\row}");
    QTextTable* t = nullptr;
    // After the loop, t is the cast of the last child frame of the root.
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        t = qobject_cast<QTextTable*>(f);
    ASSERT_NE(t, nullptr);
    EXPECT_LE(t->columns(), 63);
    EXPECT_EQ(t->rows(), 1);
}

TEST(RtfHostile, RowsPaddedToTheTableWidthAreBounded) {
    // 63 columns, then short rows: each costs a few bytes but would make 63 cells.
    const QByteArray data = "{\\rtf1 \\trowd" + repeated("\\cellx100", 63) + "\\intbl " +
                            repeated("\\cell\\row", 100000) + "}";
    const auto doc = readRtf(data);
    // Cells are summed over all tables, since the rows may be split across several. The total must
    // be positive and no more than kMaxCells.
    qint64 cells = 0;
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            cells += qint64(t->rows()) * t->columns();
    EXPECT_GT(cells, 0);
    EXPECT_LE(cells, RtfDocumentBuilder::kMaxCells);
}

TEST(RtfHostile, EmptyPicturesShareOnePlaceholder) {
    const auto doc =
        readRtf("{\\rtf1 " + repeated("{\\pict\\picwgoal999\\pichgoal777}", 20000) + "}");
    const auto pics = pictures(*doc);
    ASSERT_EQ(pics.size(), 20000u);
    for (const auto& p : pics)
        ASSERT_EQ(p.image.cacheKey(), pics[0].image.cacheKey());
    EXPECT_NEAR(pics[0].format.width(), 999 / 15.0, 0.01);
}

// An image one pixel wider than kMaxSide is not decoded and shows the placeholder, but its source
// kind is still recorded.
TEST(RtfHostile, PictureWiderThanTheBoundIsAPlaceholder) {
    QImage wide(RtfPicture::kMaxSide + 1, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    const auto doc = readRtf("{\\rtf1{\\pict\\pngblip " + toHex(encode(wide, "PNG")) + "}}");
    const auto pics = pictures(*doc);
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].image.cacheKey(), RtfPicture::placeholder().cacheKey());
    // Kept as it came, so saving does not lose it.
    EXPECT_EQ(pics[0].format.property(rpPictureSourceKind).toByteArray(), QByteArray("pngblip"));
}

// Every prefix of real files: truncation at any byte.
TEST(RtfHostile, EveryPrefixOfTheFixtures) {
    // Prefix lengths step by 37 from zero, so the empty input is included. This keeps the run
    // short while still cutting inside control words, hex data and groups.
    for (const char* name : {"libreoffice_features.rtf", "word_features.rtf", "wordpad_note.rtf"}) {
        const QByteArray data = fixture(QString::fromLatin1(name));
        ASSERT_FALSE(data.isEmpty()) << name;
        for (qsizetype n = 0; n < data.size(); n += 37) {
            const auto doc = readRtf(data.left(n));
            ASSERT_LE(doc->characterCount(), n + 2) << name << " prefix " << n;
        }
    }
}

// Random changes to real files: flipped bytes, dropped and doubled braces.
TEST(RtfHostile, MutatedFixtures) {
    // A fixed seed makes all 300 rounds the same on every run, so a failing round number
    // reproduces the input.
    std::mt19937 random(20240611);
    const QByteArray data = fixture(QStringLiteral("word_features.rtf")) +
                            fixture(QStringLiteral("libreoffice_features.rtf"));
    // These bytes change RTF structure: braces, backslash, hex quote, star, digits, minus,
    // semicolon, quote, space and line ends. Subtracting one from the sizeof drops the terminating
    // NUL from the choice.
    const char specials[] = "{}\\'*0123456789-;\"x \r\n";
    for (int round = 0; round < 300; ++round) {
        QByteArray mutated = data;
        const int edits = 1 + int(random() % 20);
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = qsizetype(random() % quint32(mutated.size()));
            // Four edits are equally likely: any byte, a structural byte, removing 1 to 50 bytes
            // (which truncates at 'at' near the end), or inserting a copy of up to 199 bytes that
            // follow 'at'.
            switch (random() % 4) {
            case 0:
                mutated[at] = char(random());
                break;
            case 1:
                mutated[at] = specials[random() % (sizeof(specials) - 1)];
                break;
            case 2:
                mutated.remove(at, 1 + qsizetype(random() % 50));
                break;
            default:
                mutated.insert(at, mutated.mid(at, qsizetype(random() % 200)));
                break;
            }
        }
        const auto doc = readRtf(mutated);
        ASSERT_LE(doc->characterCount(), mutated.size() + 2) << "round " << round;
    }
}

TEST(RtfHostile, RandomBytesAfterTheHeader) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        QByteArray data = "{\\rtf1 ";
        const int length = int(random() % 3000);
        for (int i = 0; i < length; ++i)
            data += char(random() % 4 ? "{}\\'abcuf0123456789 -*"[random() % 22] : random());
        const auto doc = readRtf(data);
        ASSERT_LE(doc->characterCount(), data.size() + 2) << "round " << round;
    }
}

} // namespace
} // namespace zul::test
