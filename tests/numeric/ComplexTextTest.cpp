/*
 * Checks the text form of TComplexData in both directions. ReadAsString writes the real part, a
 * sign and the imaginary magnitude with its "i", and WriteAsString and the string constructor read
 * that grammar back. TComplexFormat can move the "i" before the number and change the decimal
 * separator. A refused text must raise ConvertError, whose message marks the failing position with
 * "<?>", and must leave the earlier parts untouched. Fuzzed and very long texts must either parse
 * to finite parts or be refused, and a round trip reads the default output back.
 */
#include "numeric/ComplexData.h"
#include "numeric/FloatText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace zul {
namespace {

// The default output keeps at most 15 significant digits, so 1/3 prints as 0.333333333333333 and
// 2/3 rounds its last digit up to 7. Exponents carry a sign only when negative and are padded to
// three digits, as in 1E020 and 1E-010.
TEST(ComplexText, Output) {
    struct Case {
        double re, im;
        const char* text;
    };
    // The sign between the parts comes from the imaginary value, so an imaginary -2.5 prints as "
    // - 2.5i", while a negative real part keeps its own leading minus.
    const Case cases[] = {
        {1, 2, "1 + 2i"},
        {1, -2.5, "1 - 2.5i"},
        {3, 0, "3 + 0i"},
        {-0.5, 0.25, "-0.5 + 0.25i"},
        {1e20, 0, "1E020 + 0i"},
        {1.5e-5, 1, "1.5E-005 + 1i"},
        {0.0001, 1e15, "0.0001 + 1E015i"},
        {123456789012345, 0, "123456789012345 + 0i"},
        {1.0 / 3, 0, "0.333333333333333 + 0i"},
        {2.0 / 3, -1e-10, "0.666666666666667 - 1E-010i"},
        {1e300, 0, "1E300 + 0i"},
        {std::numeric_limits<double>::infinity(), 0, "INF + 0i"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TComplexData(c.re, c.im).ReadAsString(), c.text);
}

TEST(ComplexText, OutputWithSymbolBefore) {
    TComplexFormat format;
    format.SymbolBeforeImaginary = true;
    EXPECT_EQ(TComplexData(1, 2).ReadAsString(format), "1 + i2");
    // The separator applies to both parts, giving 1,5 and 2,25.
    format.DecimalSeparator = ',';
    EXPECT_EQ(TComplexData(1.5, -2.25).ReadAsString(format), "1,5 - i2,25");
}

TEST(ComplexText, GeneralFormWithoutExponentPadding) {
    // Called directly, FormatGeneral writes exponents without the three-digit padding that
    // ReadAsString shows.
    EXPECT_EQ(FormatGeneral(1e20, 1), "1E20");
    EXPECT_EQ(FormatGeneral(1.5e-5, 1), "1.5E-5");
    // Negative zero prints as plain "0", with no minus sign.
    EXPECT_EQ(FormatGeneral(-0.0, 1), "0");
    EXPECT_EQ(FormatGeneral(999999999999999.9, 3), "1E015"); // rounds up past the fixed range
}

TEST(ComplexText, InputAccepted) {
    struct Case {
        const char* text;
        double re, im;
    };
    // Spaces may surround either part and separate a number from its "i", and an upper-case "I" is
    // accepted. A missing imaginary part reads as 0, and a number may have a bare leading or
    // trailing point. An exponent that underflows, as in 1e-400, gives 0, whereas one that
    // overflows (1e400 below) is refused.
    const Case cases[] = {
        {"2", 2, 0},          {"2 + 3i", 2, 3},        {"2+3i", 2, 3},
        {" 2 - 3 i ", 2, -3}, {"1.5e3 + 2I", 1500, 2}, {"-1 - 0.5i", -1, -0.5},
        {"+4 + -2i", 4, -2}, // the imaginary number carries its own sign too
        {"5. + .5i", 5, 0.5}, {"1e-400 + 1i", 0, 1}, // too small for binary64: zero
        {"2  ", 2, 0},
    };
    for (const Case& c : cases) {
        TComplexData z;
        ASSERT_NO_THROW(z.WriteAsString(c.text)) << c.text;
        EXPECT_DOUBLE_EQ(z.Real(), c.re) << c.text;
        EXPECT_DOUBLE_EQ(z.Imaginary(), c.im) << c.text;
    }
}

TEST(ComplexText, InputRefusedWithPosition) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message names what the parser expected next, then repeats the whole input with "<?>"
    // where it stopped. For a malformed real number such as "1e+ 2i" the marker stays at the
    // start, so the number is reported as a whole. A tab is not taken as leading space, and a sign
    // parted from its digits ("- 2") is no number.
    const Case cases[] = {
        {"3i", "Could not parse required '+' (or '-') symbol [3<?>i]"},
        {"i", "Could not parse real portion [<?>i]"},
        {"", "Could not parse real portion [<?>]"},
        {"x = ", "Could not parse real portion [<?>x = ]"},
        {"2 + 3", "Could not parse required 'i' symbol [2 + 3<?>]"},
        {"2 + 3i x", "Unexpected characters [2 + 3i <?>x]"},
        {"1 x", "Could not parse required '+' (or '-') symbol [1 <?>x]"},
        {"2 + x", "Could not parse imaginary portion [2 + <?>x]"},
        {"2 +", "Could not parse imaginary portion [2 +<?>]"},
        {"1e+ 2i", "Could not parse real portion [<?>1e+ 2i]"},
        {"1e400", "Could not parse real portion [<?>1e400]"},
        {"2 + 3j", "Could not parse required 'i' symbol [2 + 3<?>j]"},
        {"- 2", "Could not parse real portion [<?>- 2]"},
        {"\t2", "Could not parse real portion [<?>\t2]"},
    };
    for (const Case& c : cases) {
        // Starting from 7 + 8i lets the checks after the catch show that a refused text leaves
        // both parts as they were.
        TComplexData z(7, 8);
        try {
            z.WriteAsString(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(z.Real(), 7); // the previous parts stay
        EXPECT_EQ(z.Imaginary(), 8);
    }
}

TEST(ComplexText, InputWithSymbolBefore) {
    TComplexFormat format;
    format.SymbolBeforeImaginary = true;
    // With SymbolBeforeImaginary, the "i" comes before the imaginary number, with optional space
    // after it, and the usual trailing "i" is refused.
    TComplexData z("1 - i 2", format);
    EXPECT_EQ(z.Real(), 1);
    EXPECT_EQ(z.Imaginary(), -2);
    EXPECT_THROW(TComplexData("1 - 2i", format), ConvertError);
    try {
        TComplexData("1 + 2", format);
    } catch (const ConvertError& e) {
        // The marker sits right after "+ ", where the leading "i" was expected.
        EXPECT_STREQ(e.what(), "Could not parse required 'i' symbol [1 + <?>2]");
    }
}

// 100000 nines overflow binary64 and are refused. A value far below the smallest subnormal reads
// as 0, and a 50000-digit fraction whose last digit lies beyond double precision reads as exactly
// 1.
TEST(ComplexText, LongInputParsesOrRefuses) {
    std::string digits(100000, '9');
    TComplexData z;
    EXPECT_THROW(z.WriteAsString(digits), ConvertError); // 1E100000 is beyond binary64
    std::string small = "0." + std::string(100000, '0') + "1 + 1i";
    z.WriteAsString(small);
    EXPECT_EQ(z.Real(), 0);
    std::string longFraction = "1." + std::string(50000, '0') + "1 + 2i";
    z.WriteAsString(longFraction);
    EXPECT_EQ(z.Real(), 1);
    EXPECT_EQ(z.Imaginary(), 2);
    std::string junk(100000, 'x');
    EXPECT_THROW(z.WriteAsString(junk), ConvertError);
}

TEST(ComplexText, RandomInputParsesOrRefusesNothingElse) {
    // Texts made of the characters the grammar cares about, in every arrangement chance
    // gives: each must either parse or raise the conversion error with its position marker.
    const std::string alphabet = "0123456789+-.eEiI x\t";
    // The fixed seed makes all 20000 texts the same on every run, so a failing text can be
    // reproduced.
    std::mt19937 random(7);
    int parsed = 0;
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 15, so the empty text is among the cases.
        std::string text(random() % 16, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        TComplexData z;
        try {
            z.WriteAsString(text);
            ++parsed;
            EXPECT_TRUE(std::isfinite(z.Real()) && std::isfinite(z.Imaginary())) << text;
        } catch (const ConvertError& e) {
            EXPECT_NE(std::string(e.what()).find("<?>"), std::string::npos) << text;
        }
    }
    EXPECT_GT(parsed, 0); // the alphabet does make numbers now and then
}

TEST(ComplexText, RoundTripOfFifteenDigits) {
    const double values[] = {1.0 / 7, -123.456, 6.02214076e23, 1.602176634e-19};
    for (double v : values) {
        // Each value and its negation form one number, whose default text is read back through the
        // string constructor and compared with Equals.
        TComplexData z(v, -v);
        TComplexData back(z.ReadAsString());
        EXPECT_TRUE(back.Equals(z)) << z.ReadAsString();
    }
}

} // namespace
} // namespace zul
