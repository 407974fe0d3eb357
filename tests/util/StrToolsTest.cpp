/*
 * Checks the string tools: reading numbers with SI prefixes, with StrToFloatUnit stripping a unit
 * first. It also covers the searches LastPos and PosOfAny, the fixed case folding of UpCaseDos and
 * UpperCaseDos over UTF-8, and the small helpers for zeros, blanks and delimited integers.
 * StrToFloatSI runs as a value-parameterized suite over kSICases, one named test per case.
 */
#include "util/StrTools.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace zul {
namespace {

// When ok is false, value is 0 although the test starts from -1, so a failed read of non-blank
// text writes 0.
struct SICase {
    const char* name;
    const char* text;
    char separator;
    bool ok;
    double value;
};

// The accepted prefixes here are f, p, n, u, m, k, M and G; "3T" reads 3 because T is ignored.
// Label text before the number is skipped up to a control character. Exponent and prefix multiply:
// "1e3k" is 1e3 × 1e3 = 1e6. "1,25" with a '.' separator stops at the comma and reads 1.
const SICase kSICases[] = {
    {"label and kilo", "x = 4.7k", '.', true, 4700},
    {"blanks removed before prefix", "10 u", '.', true, 1e-5},
    {"no tera prefix", "3T", '.', true, 3},
    {"negative milli", "-2.5m", '.', true, -0.0025},
    {"plain number", "42", '.', true, 42},
    {"exponent", "1.5e3", '.', true, 1500},
    {"exponent then prefix", "1e3k", '.', true, 1e6},
    {"incomplete exponent is a suffix", "5e", '.', true, 5},
    {"femto", "3f", '.', true, 3e-15},
    {"pico", "3p", '.', true, 3e-12},
    {"nano", "3n", '.', true, 3e-9},
    {"mega", "2M", '.', true, 2e6},
    {"giga", "2G", '.', true, 2e9},
    {"currency label", "$12.5", '.', true, 12.5},
    {"comma locale", "1,25k", ',', true, 1250},
    {"comma ends the number in a dot locale", "1,25", '.', true, 1},
    {"sign without digits", "-m", '.', false, 0},
    {"only a label", "abc", '.', false, 0},
    {"control character stops the label", "\t5", '.', false, 0},
    {"overflow is not a number", "1e999", '.', false, 0},
    {"underflow reads as zero", "1e-999", '.', true, 0},
    {"leading point", ".5", '.', true, 0.5},
};

// Failure messages show a parameter by its text alone.
void PrintTo(const SICase& c, std::ostream* os) {
    *os << c.text;
}

class StrToFloatSITest : public testing::TestWithParam<SICase> {};

TEST_P(StrToFloatSITest, ReadsValueAndPrefix) {
    const SICase& c = GetParam();
    double value = -1;
    EXPECT_EQ(StrToFloatSI(c.text, value, c.separator), c.ok);
    EXPECT_DOUBLE_EQ(value, c.value);
}

// gtest test names allow only letters, digits and '_', so "label and kilo" becomes
// "label_and_kilo"; the cast avoids passing a negative char to std::isalnum.
INSTANTIATE_TEST_SUITE_P(Cases, StrToFloatSITest, testing::ValuesIn(kSICases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(StrToFloatSI, EmptyAndBlankTextsLeaveTheValueAlone) {
    double value = 7;
    EXPECT_FALSE(StrToFloatSI("", value));
    EXPECT_FALSE(StrToFloatSI("   ", value));
    EXPECT_EQ(value, 7);
}

// Compared with == rather than EXPECT_DOUBLE_EQ's four-ulp tolerance, so 10 with the micro prefix
// must give exactly the double of 1e-5.
TEST(StrToFloatSI, SmallPrefixesGiveTheNearestDouble) {
    double value = 0;
    ASSERT_TRUE(StrToFloatSI("10u", value));
    EXPECT_EQ(value, 1e-5);
}

// The unit is removed and the rest is read with prefixes: "2.2kOhm" leaves "2.2k", which is 2200,
// and "3 mV" leaves "3 m", which is 0.003 once the blank goes; an empty unit leaves the text as it
// is.
TEST(StrToFloatUnit, RemovesTheLastOccurrenceOfTheUnit) {
    double value = 0;
    EXPECT_TRUE(StrToFloatUnit("2.2kOhm", value, "Ohm"));
    EXPECT_DOUBLE_EQ(value, 2200);
    EXPECT_TRUE(StrToFloatUnit("5", value, ""));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(StrToFloatUnit("3 mV", value, "V"));
    EXPECT_DOUBLE_EQ(value, 0.003);
}

// Positions are 1-based with 0 for no match or an empty needle, matches may overlap ("aa" in "aaa"
// gives 2), and letter case must agree.
TEST(LastPos, FindsTheLastOccurrence) {
    EXPECT_EQ(LastPos("ab", "abcab"), 4);
    EXPECT_EQ(LastPos("ab", "ab"), 1);
    EXPECT_EQ(LastPos("x", "abc"), 0);
    EXPECT_EQ(LastPos("", "abc"), 0);
    EXPECT_EQ(LastPos("aa", "aaa"), 2);
    EXPECT_EQ(LastPos("AB", "abcab"), 0);
}

// ASCII letters go to upper case and the non-ASCII pairs are table entries; code points outside
// the table, such as the umlauts and the euro sign, pass unchanged.
TEST(UpCaseDos, FoldsItsTable) {
    const struct {
        char32_t in;
        char32_t out;
    } kCases[] = {
        {U'a', U'A'},     {U'z', U'Z'},     {U'A', U'A'},     {U'1', U'1'},     {0x0081, 0x0161},
        {0x201A, U'E'},   {0x02C6, U'E'},   {0x0160, U'E'},   {0x201E, 0x017D}, {0x2026, U'A'},
        {0x201D, 0x2122}, {0x00FC, 0x00FC}, {0x00E4, 0x00E4}, {0x20AC, 0x20AC},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(UpCaseDos(c.in), c.out) << std::hex << static_cast<unsigned>(c.in);
    }
}

// Folding is per decoded character, and the output is re-encoded as UTF-8; a byte that starts no
// sequence, 0xFF here, is copied as it is.
TEST(UpperCaseDos, FoldsEveryCharacterOfUtf8Text) {
    EXPECT_EQ(UpperCaseDos("1.5e-3"), "1.5E-3");
    EXPECT_EQ(UpperCaseDos("a\u201Eb\u2026"), "A\u017DBA");
    EXPECT_EQ(UpperCaseDos("\u00fc"), "\u00fc");
    // The explicit length 3 keeps the string exactly three bytes.
    EXPECT_EQ(UpperCaseDos(std::string("a\xff"
                                       "b",
                                       3)),
              std::string("A\xff"
                          "B",
                          3));
}

// Truncated and surrogate sequences are copied byte for byte, while the letters around them still
// fold.
TEST(UpperCaseDos, KeepsEveryByteOfABrokenSequence) {
    EXPECT_EQ(UpperCaseDos("a\xE2\x82z\xED\xA0\x80"), "A\xE2\x82Z\xED\xA0\x80");
}

// Only '.' counts as a point, so "2,500" is kept; a point left without digits is dropped as well,
// which turns "." into "".
TEST(StripTrailingZeros, TrimsOnlyAfterAPoint) {
    const struct {
        const char* in;
        const char* out;
    } kCases[] = {
        {"1.2300", "1.23"}, {"5.000", "5"}, {"100", "100"}, {"0.000", "0"},
        {"2,500", "2,500"}, {"", ""},       {".", ""},      {"-0.50", "-0.5"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(StripTrailingZeros(c.in), c.out) << c.in;
    }
}

// Only spaces go: the tab stops the trimming and the trailing blank stays.
TEST(TrimLeadingBlanks, RemovesBlanksOnly) {
    std::string text = "  \tx ";
    TrimLeadingBlanks(text);
    EXPECT_EQ(text, "\tx ");
    text = "   ";
    TrimLeadingBlanks(text);
    EXPECT_EQ(text, "");
}

// Each call reads the item before the separator and removes both from the text; leading blanks are
// allowed, and empty text gives false.
TEST(NextInt, ReadsDelimitedItems) {
    std::string text = " 12#34";
    int value = 0;
    EXPECT_TRUE(NextInt(text, '#', value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(text, "34");
    EXPECT_TRUE(NextInt(text, '#', value));
    EXPECT_EQ(value, 34);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(NextInt(text, '#', value));
}

// A failed item is still consumed and value keeps its old number, so the next call moves on; an
// item beyond the range of int fails.
TEST(NextInt, ConsumesABadItem) {
    std::string text = "x1,-7, 99999999999,+5";
    int value = 3;
    EXPECT_FALSE(NextInt(text, ',', value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(text, "-7, 99999999999,+5");
    EXPECT_TRUE(NextInt(text, ',', value));
    EXPECT_EQ(value, -7);
    EXPECT_FALSE(NextInt(text, ',', value));
    EXPECT_EQ(text, "+5");
    EXPECT_TRUE(NextInt(text, ',', value));
    EXPECT_EQ(value, 5);
}

// Empty text counts as blank, and so do control characters.
TEST(IsBlank, BlanksAndControlCharactersOnly) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \r\n\t "));
    EXPECT_FALSE(IsBlank(" x "));
}

TEST(PosOfAny, FirstSubstringOfTheListWins) {
    EXPECT_EQ(PosOfAny("see www.x.org or HTTP://y", {"http:/", "https:/", "www."}), 18);
    EXPECT_EQ(PosOfAny("see WWW.x.org", {"http:/", "https:/", "www."}), 5);
    EXPECT_EQ(PosOfAny("nothing here", {"http:/", "www."}), 0);
    EXPECT_EQ(PosOfAny("abc", {"", "c"}), 3);
}

} // namespace
} // namespace zul
