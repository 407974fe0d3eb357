/*
 * Tests TSeqScanner, the tokenizer. SetSource hands it the text, and each GetSym reads one symbol
 * into sym and fills the matching value field: intVal, reVal, cNum, sVal, or idPos for a name in
 * its name buffer. ErrorCode, Line and NrOfChar report problems and position. Save and Restore
 * return the scanner to an earlier symbol, symbol count included, and KeepId keeps the current
 * name in the buffer for later Diff comparisons.
 */
#include "calc/SeqScanner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zul {
namespace {

// Collects every symbol up to and including eof. The limit means a scanner that never reaches eof
// produces a 64-symbol list for the failing case instead of hanging.
std::vector<SymbolType> Scan(std::u16string_view text, std::size_t limit = 64) {
    TSeqScanner s;
    s.SetSource(std::u16string(text));
    std::vector<SymbolType> out;
    do {
        s.GetSym();
        out.push_back(s.sym);
    } while (s.sym != eof && out.size() < limit);
    return out;
}

struct SymbolCase {
    const char* name;
    std::u16string_view text;
    std::vector<SymbolType> symbols;
};

void PrintTo(const SymbolCase& c, std::ostream* os) {
    *os << c.name;
}

class ScannerSymbols : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(ScannerSymbols, Yields) {
    EXPECT_EQ(Scan(GetParam().text), GetParam().symbols);
}

const SymbolCase kSymbolCases[] = {
    {"empty", u"", {eof}},
    {"blanks only", u"  \r\n\t ", {eof}},
    {"equals at end", u"x=", {Ident, Eql, eof}},
    {"assignment at end", u"a:=5", {Ident, Becomes, IntNum, eof}},
    {"minus", u"5-3", {IntNum, Minus, IntNum, eof}},
    {"exponent with minus", u"1E-3", {ReNum, eof}},
    {"lower-case exponent", u"1e5", {ReNum, eof}},
    {"too big for 32 bits", u"12345678901", {ReNum, eof}},
    {"largest integer", u"2147483647", {IntNum, eof}},
    {"imaginary", u"3i", {ComplexNum, eof}},
    {"imaginary upper", u"3I", {ComplexNum, eof}},
    {"imaginary real", u"2.5i", {ComplexNum, eof}},
    {"range of integers", u"1..5", {IntNum, TwoPoint, IntNum, eof}},
    {"range with blanks", u"0 .. 4", {IntNum, TwoPoint, IntNum, eof}},
    {"point then paren", u"(3.)", {LParen, IntNum, RParen, eof}},
    {"point then blank", u"3. x", {IntNum, Ident, eof}},
    {"keywords any case",
     u"begin Begin BEGIN end END",
     {BeginSym, BeginSym, BeginSym, EndSym, EndSym, eof}},
    {"keywords entered first", u"const VAR endsequence", {ConstDecl, VarDecl, EndSeq, eof}},
    {"keyword last in table", u"PROCEDURE PARAMETER Of", {ProcSym, ParDecl, OfSym, eof}},
    {"relations", u"<> <= >= < > =", {NEq, LEq, GEq, Lss, Gtr, Eql, eof}},
    {"becomes and colon", u":= :", {Becomes, DoublePoint, eof}},
    {"brackets and separators",
     u"[ ] ; , . * / +",
     {LBrackets, RBrackets, Semicolon, Comma, PointType, MulSym, DivSym, Plus, eof}},
    {"name with digits dollar underscore", u"a1_$b", {Ident, eof}},
    {"odd characters are names", u"ä # ?", {Ident, Ident, Ident, eof}},
    {"dollar starts a name", u"$ $x 5", {Ident, Ident, IntNum, eof}},
    {"brace comment", u"{ comment\r\n }x", {Ident, eof}},
    {"paren comment", u"(* a **) b *) x", {Ident, eof}},
    {"unterminated brace comment", u"1 { never closed", {IntNum, eof}},
    {"unterminated paren comment", u"1 (* never *", {IntNum, eof}},
    {"string", u"'abc' x", {StrConst, Ident, eof}},
    {"open string", u"'abc\r\nx", {StrConst, Ident, eof}},
    {"picture character is layout", u"\uFFFC 2", {IntNum, eof}},
};
INSTANTIATE_TEST_SUITE_P(Table, ScannerSymbols, ::testing::ValuesIn(kSymbolCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// Each literal kind fills its own field. "2E" has no exponent digits, so it yields ReNum with the
// partial value 2.0 and sets kErrNumberText; the literals before it leave ErrorCode at 0.
TEST(SeqScanner, LiteralValues) {
    TSeqScanner s;
    s.SetSource(u"42 2.5 1E-3 2.5i 3I 2E");
    s.GetSym();
    EXPECT_EQ(s.intVal, 42);
    s.GetSym();
    EXPECT_DOUBLE_EQ(s.reVal, 2.5);
    s.GetSym();
    EXPECT_DOUBLE_EQ(s.reVal, 1e-3);
    s.GetSym();
    EXPECT_EQ(s.sym, ComplexNum);
    EXPECT_EQ(s.cNum, std::complex<double>(0, 2.5));
    s.GetSym();
    EXPECT_EQ(s.cNum, std::complex<double>(0, 3));
    EXPECT_EQ(s.ErrorCode, 0);
    s.GetSym();
    EXPECT_EQ(s.sym, ReNum);
    EXPECT_DOUBLE_EQ(s.reVal, 2.0); // the partial value stands
    EXPECT_EQ(s.ErrorCode, TSeqScanner::kErrNumberText);
}

// GetIdent returns names folded to upper case. Diff compares two names in the buffer and gives 0
// when they are equal after folding.
TEST(SeqScanner, NamesAreFoldedAndCompared) {
    TSeqScanner s;
    s.SetSource(u"a1_$b Pi");
    s.GetSym();
    EXPECT_EQ(s.GetIdent(s.idPos), u"A1_$B");
    s.GetSym();
    EXPECT_EQ(s.GetIdent(s.idPos), u"PI");
    s.KeepId();
    // KeepId moves idPos past the kept name, and the test finds the two-letter PI three positions
    // back.
    const int pi = s.idPos - 3;
    s.AddToBuffer(u"pi");
    EXPECT_EQ(s.Diff(s.idPos, pi), 0);
    s.AddToBuffer(u"PIE");
    EXPECT_GT(s.Diff(s.idPos, pi), 0); // longer names sort after shorter ones
}

// Exactly 33 keywords are expected, sorted by length first and then by character code, so "END"
// comes before "BEGIN".
TEST(SeqScanner, KeywordTableIsSorted) {
    TSeqScanner s;
    ASSERT_EQ(s.KeywordCount(), 33);
    for (int k = 1; k < s.KeywordCount(); ++k) {
        const std::u16string a = s.KeywordText(k - 1);
        const std::u16string b = s.KeywordText(k);
        EXPECT_TRUE(a.size() < b.size() || (a.size() == b.size() && a < b)) << k;
    }
}

// An unterminated string ends at the line end, with sVal holding "open" and ErrorCode set to
// kErrOpenString. Scanning goes on with the next line, which Line reports as 1, so lines are
// counted from 0.
TEST(SeqScanner, StringConstants) {
    TSeqScanner s;
    s.SetSource(u"'abc' 'open\r\nx");
    s.GetSym();
    EXPECT_EQ(s.sVal, u"abc");
    EXPECT_EQ(s.ErrorCode, 0);
    s.GetSym();
    EXPECT_EQ(s.sym, StrConst);
    EXPECT_EQ(s.sVal, u"open");
    EXPECT_EQ(s.ErrorCode, TSeqScanner::kErrOpenString);
    s.GetSym();
    EXPECT_EQ(s.sym, Ident);
    EXPECT_EQ(s.Line, 1);
}

// Of the 100 characters only the first 79 are kept. The other 21, together with the closing quote,
// are still consumed, so the next symbol is the 7.
TEST(SeqScanner, LongStringKeeps79Characters) {
    const std::u16string body(100, u'a');
    TSeqScanner s;
    s.SetSource(u"'" + body + u"' 7");
    s.GetSym();
    EXPECT_EQ(s.sVal, body.substr(0, 79));
    s.GetSym();
    EXPECT_EQ(s.sym, IntNum); // the rest of the constant does not turn into symbols
}

TEST(SeqScanner, PositionsAndLines) {
    TSeqScanner s;
    s.SetSource(u"ab\r\n{x\r\n}cd =");
    s.GetSym();
    EXPECT_EQ(s.NrOfChar, 3); // ch is the CR, the third character
    s.GetSym();
    EXPECT_EQ(s.GetIdent(s.idPos), u"CD");
    EXPECT_EQ(s.Line, 2);
    s.GetSym();
    EXPECT_EQ(s.sym, Eql);
    EXPECT_EQ(s.NrOfChar, 14); // one past the last character
    s.GetSym();
    EXPECT_EQ(s.sym, eof);
    s.GetSym();
    EXPECT_EQ(s.sym, eof);
}

// The state is saved after the first name. Restore brings back that symbol and its idPos, and the
// next GetSym continues with the "+".
TEST(SeqScanner, SaveAndRestoreScanAgain) {
    TSeqScanner s;
    s.SetSource(u"abc + def");
    s.GetSym();
    const auto state = s.Save();
    s.GetSym();
    s.GetSym();
    EXPECT_EQ(s.GetIdent(s.idPos), u"DEF");
    s.Restore(state);
    EXPECT_EQ(s.sym, Ident);
    EXPECT_EQ(s.GetIdent(s.idPos), u"ABC");
    s.GetSym();
    EXPECT_EQ(s.sym, Plus);
}

// The statement loop takes a rise of SymbolCount as progress: a look-ahead that is taken
// back must take back its symbols too, or "FALSE[" is met again and again.
TEST(SeqScanner, RestoreTakesBackTheSymbolsRead) {
    TSeqScanner s;
    s.SetSource(u"FALSE[");
    s.GetSym();
    const std::uint64_t before = s.SymbolCount();
    const auto state = s.Save();
    // These two reads are the "[" and then eof, and Restore takes both back out of SymbolCount.
    s.GetSym();
    s.GetSym();
    s.Restore(state);
    EXPECT_EQ(s.SymbolCount(), before);
    s.GetSym();
    EXPECT_EQ(s.SymbolCount(), before + 1);
}

// The name is 70000 characters long. The scanner sets kErrNameTooLong but still consumes the whole
// name, so the next symbol is the 5.
TEST(SeqScanner, VeryLongNameIsReadWhole) {
    TSeqScanner s;
    s.SetSource(std::u16string(70000, u'A') + u" 5");
    s.GetSym();
    EXPECT_EQ(s.sym, Ident);
    EXPECT_EQ(s.ErrorCode, TSeqScanner::kErrNameTooLong);
    s.GetSym();
    EXPECT_EQ(s.sym, IntNum);
}

// Keeps 5000 five-character names, 25000 characters in all. Scanning must still reach eof with
// ErrorCode 0.
TEST(SeqScanner, ManyNamesGrowTheBuffer) {
    TSeqScanner s;
    std::u16string text;
    for (int k = 0; k < 5000; ++k)
        text += u"name" + std::u16string(1, char16_t(u'A' + k % 26)) + u" ";
    s.SetSource(text);
    int names = 0;
    for (s.GetSym(); s.sym == Ident; s.GetSym()) {
        s.KeepId();
        ++names;
    }
    EXPECT_EQ(names, 5000);
    EXPECT_EQ(s.sym, eof);
    EXPECT_EQ(s.ErrorCode, 0);
}

} // namespace
} // namespace zul
