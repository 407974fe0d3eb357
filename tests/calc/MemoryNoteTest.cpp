/*
 * Checks TMemoryNote, the note the calculation tests run on. Every kind of paragraph end becomes
 * one position, which Text() spells as CR LF and PlainText() as LF. Each inserted run keeps its
 * own format, pictures take one position, the selection is clamped to the text, and begin and end
 * update calls nest. Positions count UTF-16 units, so a character outside the BMP takes two.
 */
#include "calc/MemoryNote.h"

#include "util/Utf8.h"

#include <gtest/gtest.h>

namespace zul {
namespace {

TCharFormat Blue() {
    TCharFormat f;
    f.Color = 0xFF0000;
    return f;
}

TEST(MemoryNote, ParagraphEndsAreOnePositionAndCrLfInText) {
    TMemoryNote n(u"ab\ncd\r\nef\rg");
    // The input is 11 UTF-16 units, but its \r\n pair counts as one position, giving 10.
    EXPECT_EQ(n.Length(), 11 - 1);
    EXPECT_EQ(n.Text(), u"ab\r\ncd\r\nef\r\ng");
    EXPECT_EQ(n.PlainText(), u"ab\ncd\nef\ng");
}

TEST(MemoryNote, InsertKeepsFormatsApart) {
    TMemoryNote n(u"1+2=\nx");
    // InsertText returns the number of positions it added.
    EXPECT_EQ(n.InsertText(4, u" 3", Blue()), 2);
    EXPECT_EQ(n.Text(), u"1+2= 3\r\nx");
    EXPECT_EQ(n.CharFormatAt(3), TMemoryNote::DefaultFormat());
    EXPECT_EQ(n.CharFormatAt(4).Color, 0xFF0000u);
    EXPECT_EQ(n.CharFormatAt(5).Color, 0xFF0000u);
    EXPECT_EQ(n.CharFormatAt(6), TMemoryNote::DefaultFormat());
    // Three runs: the default "1+2=", the blue " 3" at 4..5, and the default text from position 6
    // on.
    const auto runs = n.FormatRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].Start, 4);
    EXPECT_EQ(runs[1].Length, 2);
}

TEST(MemoryNote, InsertedCrLfIsOneParagraphEnd) {
    TMemoryNote n(u"v =\n");
    // The inserted text is 21 units, but its \r\n is one position, so 20 comes back.
    EXPECT_EQ(n.InsertText(4, u" (1, 2, 3, 4, 5, \r\n6)", Blue()), 20);
    EXPECT_EQ(n.Text(), u"v =\r\n (1, 2, 3, 4, 5, \r\n6)");
}

TEST(MemoryNote, DeleteAndInsertAnywhere) {
    TMemoryNote n(u"abcdef");
    n.DeleteRange(1, 2);
    EXPECT_EQ(n.Text(), u"adef");
    n.InsertText(0, u"X", Blue());
    n.InsertText(5, u"Y", Blue());
    n.DeleteRange(2, 1);
    EXPECT_EQ(n.Text(), u"XaefY");
    // The text "XaefY" has 5 positions, so deleting 2 from position 4 would run past its end.
    EXPECT_THROW(n.DeleteRange(4, 2), std::out_of_range);
}

TEST(MemoryNote, UnderlineAndPictures) {
    TMemoryNote n(u"ab\ncd");
    n.SetUnderline(0, 2, TUnderlineKind::Wave);
    EXPECT_EQ(n.CharFormatAt(1).Underline, TUnderlineKind::Wave);
    EXPECT_EQ(n.CharFormatAt(2).Underline, TUnderlineKind::None);
    n.InsertPicture(3, TNotePicture{10, 20, "png", nullptr});
    EXPECT_TRUE(n.IsObjectAt(3));
    EXPECT_FALSE(n.IsObjectAt(4));
    EXPECT_EQ(n.PictureAt(3)->Height, 20);
    // A picture takes one position and shows in Text() as U+FFFC.
    EXPECT_EQ(n.Text(), u"ab\r\n\uFFFCcd");
}

TEST(MemoryNote, SelectionIsClampedAndUpdatesNest) {
    TMemoryNote n(u"abc");
    // Only one character is left after start 2, so the length of 10 is cut to 1.
    n.SetSelection(2, 10);
    EXPECT_EQ(n.SelStart(), 2);
    EXPECT_EQ(n.SelLength(), 1);
    n.BeginUpdate();
    n.BeginUpdate();
    n.EndUpdate();
    // Only the outermost EndUpdate repaints; an inner one only lowers the depth.
    EXPECT_EQ(n.RepaintCount(), 0);
    n.EndUpdate();
    EXPECT_EQ(n.RepaintCount(), 1);
    EXPECT_EQ(n.UpdateDepth(), 0);
}

} // namespace
} // namespace zul

namespace zul {
namespace {

TEST(MemoryNote, Utf8OutputKeepsEveryCharacter) {
    // ASCII, two-byte, three-byte and a surrogate pair (four bytes in UTF-8).
    const std::string text = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z\n";
    TMemoryNote n(Utf8ToUtf16(text));
    // 'a', the two- and three-byte characters, 'z' and the paragraph end take one unit each, and
    // the emoji takes two: 7 in all.
    EXPECT_EQ(n.Length(), 7); // positions count UTF-16 units: the emoji takes two
    std::string out;
    n.AppendPlainTextUtf8(out);
    EXPECT_EQ(out, text);
    n.InsertText(1, u"\u00DF", TMemoryNote::DefaultFormat()); // moves the gap into the text
    out.clear();
    n.AppendPlainTextUtf8(out);
    EXPECT_EQ(out, "a\xC3\x9F\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z\n");
}

} // namespace
} // namespace zul
