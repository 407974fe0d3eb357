// The calculation driver: formats of results and errors, Clear Results, the editor's state,
// the symbol table, and notes that once made the calculation hang or crash.
#include "NoteCases.h"
#include "calc/ParseError.h"

#include <random>

namespace zul::test {
namespace {

// Starts from a default-constructed TCharFormat and sets only its colour. The tests call 0xFF0000
// blue (result text) and 0x0000FF red (error text).
TCharFormat Font(std::uint32_t color) {
    TCharFormat f;
    f.Color = color;
    return f;
}

// Each paragraph end is one position. "1+2=" fills 0..3, the result " 3.000000000" fills 4..15 and
// the paragraph end is 16. Then "1/0=" fills 17..20, the error "Divide by 0" (with no leading
// space) fills 21..31, and 32 is the paragraph end after it.
TEST(Driver, ResultsAreBlueAndErrorsRedWithAWavyUnderline) {
    TMemoryNote n(u"1+2=\n1/0=\n");
    TStrParser p(&n);
    p.Parse();
    ASSERT_EQ(n.PlainText(), u"1+2= 3.000000000\n1/0=Divide by 0\n");
    const TCharFormat result = n.CharFormatAt(4);
    EXPECT_EQ(result.Color, 0xFF0000u);
    EXPECT_EQ(result.Name, "Tahoma");
    EXPECT_EQ(result.Size, 8);
    EXPECT_EQ(result.Underline, TUnderlineKind::None);
    EXPECT_EQ(n.CharFormatAt(3), TMemoryNote::DefaultFormat()); // the "=" itself
    const TCharFormat error = n.CharFormatAt(21);
    EXPECT_EQ(error.Color, 0x0000FFu);
    EXPECT_EQ(error.Underline, TUnderlineKind::Wave);
    EXPECT_EQ(n.CharFormatAt(32), TMemoryNote::DefaultFormat()); // the paragraph end after it
}

// Each note is calculated twice. The second Parse must take away the first results before writing
// new ones, so the text stays the same. ClearResults must then give back exactly the note as
// written.
TEST(Driver, SecondCalculationReplacesTheResults) {
    for (const char16_t* text :
         {u"1+2=\nx := 3\nx =\n", u"2*3 = 6\n", u"v := (1, 2)\nv =\nz\n", u"1/0=\n", u"-1"}) {
        TMemoryNote n(text);
        TStrParser p(&n);
        p.Parse();
        const std::u16string once = n.PlainText();
        p.Parse();
        // Names the failing note in the message.
        EXPECT_EQ(n.PlainText(), once) << Utf16ToUtf8(text);
        p.ClearResults();
        EXPECT_EQ(n.PlainText(), text);
    }
}

// ClearResults goes by format, not position. It takes away text that is blue or red in the default
// font and size, comparing the font name without regard to case. A single underline (a link) or
// another size keeps the text. The blue \r\n is one position, so "z" goes in at 6.
TEST(Driver, ClearResultsRemovesOnlyResultAndErrorText) {
    TMemoryNote n(u"a");
    n.InsertText(1, u"B", Font(0xFF0000)); // blue, default font: a result
    TCharFormat link = Font(0xFF0000);     // blue and underlined: a link stays
    link.Underline = TUnderlineKind::Single;
    n.InsertText(2, u"L", link);
    TCharFormat bigBlue = Font(0xFF0000); // blue in another size stays
    bigBlue.Size = 12;
    n.InsertText(3, u"S", bigBlue);
    TCharFormat otherCase = Font(0x0000FF); // red, name in another case: an error
    otherCase.Name = "TAHOMA";
    n.InsertText(4, u"E", otherCase);
    n.InsertText(5, u"\r\n", Font(0xFF0000)); // a paragraph end of a matrix result
    n.InsertText(6, u"z", TMemoryNote::DefaultFormat());
    TStrParser p(&n);
    p.ClearResults();
    EXPECT_EQ(n.PlainText(), u"aLSz");
}

// The calculation stops on the third line, and the selection, the scroll position and a balanced
// update depth must still be restored on that path.
TEST(Driver, EditorStateIsRestored) {
    TMemoryNote n(u"x := 1\nx + 1 =\ny := q\n");
    n.SetSelection(9, 2);
    n.SetScrollPos(40);
    TStrParser p(&n);
    p.Parse();
    EXPECT_EQ(n.SelStart(), 9);
    EXPECT_EQ(n.ScrollPos(), 40);
    EXPECT_EQ(n.UpdateDepth(), 0);
    EXPECT_TRUE(p.Stopped());
}

TEST(Driver, StopIsReportedWithLineAndColumn) {
    TMemoryNote n(u"1+1=\ny := z + 1\n");
    TStrParser p(&n);
    p.Parse();
    ASSERT_TRUE(p.Stopped());
    EXPECT_EQ(p.StopMessage(), "Wrong Identifier");
    EXPECT_EQ(p.StopLine(), 2);
    EXPECT_EQ(p.StopColumn(), 9);

    // A statement that begins with a minus sign cancels the calculation.
    TMemoryNote c(u"1+1=\n-3\n");
    TStrParser q(&c);
    q.Parse();
    ASSERT_TRUE(q.Stopped());
    EXPECT_EQ(q.StopMessage(), "Calculation Canceled!");
    EXPECT_EQ(q.StopLine(), 2);

    // A note that runs to its end reports no stop.
    TMemoryNote ok(u"1+1=\n");
    TStrParser r(&ok);
    r.Parse();
    EXPECT_FALSE(r.Stopped());
}

// The setting made by FIX in one Parse still applies in the next one, after the note text is
// replaced. So 2.5 is shown as "2.5" rather than in the default nine-decimal form.
TEST(Driver, DisplaySettingsOutliveACalculation) {
    TMemoryNote n(u"FIX(4, TRUE)\n");
    TStrParser p(&n);
    p.Parse();
    n.SetPlainText(u"2.5 =");
    p.Parse();
    EXPECT_EQ(n.PlainText(), u"2.5 = 2.5");
}

// An empty note leaves only the built-in names in the table: 22 of them, in a fixed order.
TEST(Driver, BuiltInNamesComeFirstAndFalseLast) {
    TMemoryNote n(u"");
    TStrParser p(&n);
    p.Parse();
    const TObjectList& list = p.Objects();
    ASSERT_EQ(list.Count(), 22);
    EXPECT_EQ(list.Items(0)->NameStr, u"PI");
    EXPECT_EQ(list.Items(15)->obClass, ocPlot);
    EXPECT_EQ(list.Last()->NameStr, u"FALSE");
    EXPECT_EQ(list.Last()->obClass, BConst);
}

// Names fold case, so assigning to "pi" changes what "PI" reads.
TEST(Driver, NamesAreFoldedSoPiIsOneName) {
    EXPECT_EQ(Calculated("pi ="), "pi = 3.141592654");
    EXPECT_EQ(Calculated("pi := 3\nPI ="), "pi := 3\nPI = 3.000000000");
}

// The names a note assigns are dropped at the start of each Parse. Without x, "x =" is not a
// calculation and gets neither a result nor an error.
TEST(Driver, NamesOfTheNoteAreForgottenBetweenCalculations) {
    TMemoryNote n(u"x := 5\n");
    TStrParser p(&n);
    p.Parse();
    ASSERT_NE(p.FindName(u"x"), nullptr);
    n.SetPlainText(u"x =");
    p.Parse();
    EXPECT_EQ(p.FindName(u"x"), nullptr); // "x =" alone is prose now
    EXPECT_EQ(n.PlainText(), u"x =");
}

TEST(Driver, ManyNamesAreFoundByIndex) {
    std::string note;
    for (int k = 0; k < 3000; ++k)
        note.append("v")
            .append(std::to_string(k))
            .append(" := ")
            .append(std::to_string(k))
            .append("\n");
    note += "v0 + v2999 =";
    const std::string out = Calculated(note);
    // The last 22 characters are "v2999" (5), " = " (3) and "2999.000000000" (14). v0 is 0, so the
    // sum is 2999.
    EXPECT_EQ(out.substr(out.size() - 22), "v2999 = 2999.000000000");
}

TEST(Driver, HexLeavesNothingOnTheArgumentStack) {
    std::string note;
    for (int k = 0; k < 300; ++k)
        note += "HEX(" + std::to_string(k) + ")\n";
    note += "FIX(4, TRUE)\n2.5 =";
    TMemoryNote n(Utf8ToUtf16(note));
    TStrParser p(&n);
    p.Parse();
    // The last 5 characters of the note are "2.5 =". Reading the output from that offset matches
    // only if no earlier line gained any text.
    EXPECT_EQ(Utf16ToUtf8(n.PlainText()).substr(note.size() - 5), "2.5 = 2.5");
    EXPECT_EQ(p.DataStack().eos(), 0);
}

// Deep parentheses and a long chain of NOT prefixes must both end with the nesting message, while
// 200 levels still calculate.
TEST(Driver, NestingIsBounded) {
    const std::string deep = "x := " + std::string(5000, '(') + "1" + std::string(5000, ')');
    const std::string out = Calculated(deep);
    EXPECT_NE(out.find("Expression nested too deeply"), std::string::npos);
    const std::string nots = "x := " + [] {
        std::string s;
        for (int k = 0; k < 5000; ++k)
            s += "NOT ";
        return s;
    }() + "1";
    EXPECT_NE(Calculated(nots).find("Expression nested too deeply"), std::string::npos);
    const std::string fine = std::string(200, '(') + "1" + std::string(200, ')') + " =";
    EXPECT_EQ(Calculated(fine), fine + " 1.000000000");
}

TEST(Driver, LongListsGrow) {
    std::string note = "v := (";
    for (int k = 0; k < 2500; ++k)
        note += std::to_string(k) + ", ";
    note += "2500)\nlen(v) =\nv[2500] =";
    const std::string out = Calculated(note);
    // "len(v) =\nv[2500] =" is the last 18 characters of the note. Reading from there matches only
    // if nothing was inserted before it. The list holds 2501 elements, 0..2500.
    EXPECT_EQ(out.substr(note.size() - 18), "len(v) = 2501.000000000\nv[2500] = 2500.000000000");
}

// Notes that made the statement loop spin, or read outside its arrays: each must finish,
// and what follows on its own line after a harmless one is still calculated.
const NoteCase kNoHangCases[] = {
    {"dollar outside a string", "a $ b\n1+2=", "a $ b\n1+2= 3.000000000"},
    {"lone dollar", "$\n1+2=", "$\n1+2= 3.000000000"},
    {"TRUE before equals", "TRUE =\n1+2=", "TRUE =\n1+2= 3.000000000"},
    {"FALSE with a number", "FALSE = 1\n1+2=", "FALSE = 1\n1+2= 3.000000000"},
    {"unterminated brace comment", "1+1= { never closed", "1+1= 2.000000000 { never closed"},
    {"unterminated paren comment", "1+1= (* never", "1+1= 2.000000000 (* never"},
    {"equals only", "= = =\n1+2=", "= = =\n1+2= 3.000000000"},
    {"plot without parenthesis", "plot\n1+2=", "plot\n1+2= 3.000000000"},
    {"plot without closing parenthesis",
     "x := 1\nplot(x\n1+2=", "x := 1\nplot(x\n1+2= 3.000000000"},
    {"vector name then equals",
     "v := (1, 2)\nv[0] =\nv =", "v := (1, 2)\nv[0] = 1.000000000\nv = (1.000000000, 2.000000000)"},
    {"picture character", "\xEF\xBF\xBC 1+1=", "\xEF\xBF\xBC 1+1= 2.000000000"},
};

class NoHang : public ::testing::TestWithParam<NoteCase> {};
// Each case is calculated once and compared in full with its expected text.
TEST_P(NoHang, Finishes) {
    EXPECT_EQ(Calculated(GetParam().note), GetParam().calculated);
}
INSTANTIATE_TEST_SUITE_P(Table, NoHang, ::testing::ValuesIn(kNoHangCases), CaseName);

// Random notes from the language's own characters: every one must end (no hang, no crash,
// nothing read outside an array under the sanitizers) with the editor left as it was.
TEST(Driver, RandomNotesFinish) {
    // Besides the operators, the alphabet holds a lone \r, \n and letters that spell parts of
    // names and keywords, so fragments of real statements turn up.
    const std::string alphabet = "0123456789.,:=+-*/()[]{}<>';$# \n\r\ti xyvtmsumplotFIXTRUE";
    const char* words[] = {"x := ",
                           "v := (1, 2, 3)\n",
                           "m := ((1, 2), (3, 4))\n",
                           "i := 0 .. 3\n",
                           "v[i] := i*i\n",
                           "sum(",
                           "inv(",
                           "FIX(2, TRUE)",
                           " =\n",
                           "..",
                           "1E400",
                           "3i",
                           "plot([i, v])",
                           "len(v)"};
    // A fixed seed makes every round produce the same note on every run, so a failure can be
    // repeated.
    std::mt19937 rng(20261212);
    for (int round = 0; round < 2000; ++round) {
        std::string note;
        const int length = int(rng() % 60);
        for (int k = 0; k < length; ++k) {
            // About one pick in four is a whole word, so the notes still reach assignments,
            // ranges, vectors and function calls.
            if (rng() % 4 == 0)
                note += words[rng() % std::size(words)];
            else
                note += alphabet[rng() % alphabet.size()];
        }
        TMemoryNote n(Utf8ToUtf16(note));
        TStrParser p(&n);
        p.Parse();
        // The second Parse must first take away the results of the first one.
        p.Parse();
        EXPECT_EQ(n.UpdateDepth(), 0);
        p.ClearResults();
        // Clear Results gives back the note as written (a \r alone became a paragraph end).
        std::string plain = note;
        // Each \r\n loses its \r, and any lone \r that remains becomes \n. This matches the
        // paragraph ends as PlainText reports them.
        for (std::size_t at = plain.find("\r\n"); at != std::string::npos; at = plain.find("\r\n"))
            plain.erase(at, 1);
        for (char& c : plain)
            if (c == '\r')
                c = '\n';
        ASSERT_EQ(Utf16ToUtf8(n.PlainText()), plain) << "note: " << note;
    }
}

// A grid formula over a small table of cells.
class TTable final : public TCellSource {
public:
    int ColCount() const override { return 2; }
    int RowCount() const override { return 2; }
    std::string CellText(int col, int row) const override {
        static const char* cells[2][2] = {{"1.5", "2"}, {"x", "4"}};
        // Cells are indexed [row][col], so column 0 of row 1 is "x", which is not a number.
        return cells[row][col];
    }
};

// In the second formula, evaluated at column 0, row 1: C$[0,0] is cell (0,0), 1.5, times 2 gives
// 3. C[1,-1] is taken from the current cell, giving column 1, row 0, which holds "2". The sum is
// 5.
TEST(GridParser, FormulasOverCells) {
    TTable table;
    TGridParser g;
    g.Parse(u"=C[0,0]*2", 0, 0);
    // The formula fails because no cell source has been set yet.
    EXPECT_EQ(g.ErrorCode(), errNoDataSource);
    g.SetDataSource(&table);
    g.Parse(u"=C$[0,0]*2 + C[1,-1]", 0, 1);
    EXPECT_EQ(g.ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(g.Result(), 5.0);
    g.Parse(u"=C$[0,1]", 0, 0);
    EXPECT_EQ(g.ErrorCode(), errDoubleExpected);
    g.Parse(u"=C[2,0]", 0, 0);
    // The table has 2 columns and 2 rows, so column 2 and row 5 are out of range.
    EXPECT_EQ(g.ErrorCode(), errColumnRange);
    g.Parse(u"=C[0,5]", 0, 0);
    EXPECT_EQ(g.ErrorCode(), errRowRange);
    g.Parse(u"C[0,0]", 0, 0);
    EXPECT_EQ(g.ErrorCode(), errEqualMissing);
    g.Parse(u"=C[0,0", 0, 0);
    EXPECT_EQ(g.ErrorCode(), errRightBracket);
    g.Parse(u"=1/0", 0, 0);
    EXPECT_EQ(g.ErrorCode(), errEngine);
    EXPECT_EQ(g.ErrorText(errEngine), "Divide by 0");
}

} // namespace
} // namespace zul::test
