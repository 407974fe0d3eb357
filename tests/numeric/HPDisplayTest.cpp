// The texts of THPCalc::Display in each mode, with both decimal separators.

#include "EngineTestSupport.h"
#include "numeric/NumericErrors.h"

#include <gtest/gtest.h>
#include <limits>

namespace zul {
namespace {

using namespace zul::test;

// These are the non-finite inputs for the cases that expect the texts INF, -INF and NAN.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of a parameter table: the engine settings, the single value pushed, and the exact text
// that Display must return for them.
struct DisplayCase {
    const char* name;
    THPMode mode;
    int fixLen;
    bool killZeros;
    char separator;
    Variant value;
    const char* text;
};

// gtest uses this PrintTo to print a parameter, so failure output shows the row's name instead of
// the raw struct.
void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class HPDisplayScalar : public testing::TestWithParam<DisplayCase> {};

// Each row gets a fresh engine built with its separator, and mode, FixLen and KillZeros are set
// before the push. DisplayLines must stay 0 because a scalar takes one line; only vectors and
// matrices report a line count.
TEST_P(HPDisplayScalar, Text) {
    const DisplayCase& c = GetParam();
    THPCalc calc(c.separator);
    calc.Mode = c.mode;
    calc.FixLen = c.fixLen;
    calc.KillZeros = c.killZeros;
    calc.Push(c.value);
    EXPECT_EQ(calc.Display(), c.text);
    EXPECT_EQ(calc.DisplayLines, 0);
}

// Fix keeps plain fixed-point text for magnitudes from 1E-12 up to just under 1E12 and uses
// exponent form outside that band. Values under the zero test show as zero. FixLen is clamped: a
// negative value acts as 0, and above 18 it falls back to 2, so 3.14159 at 19 gives 3.14. In
// exponent form FixLen counts significant digits: 40 gives 15 and 0 gives 2. KillZeros trims only
// with a point separator and never trims exponent form.
const DisplayCase kFix[] = {
    {"fresh engine shows nine decimals", hpFix, 9, false, '.', C(6), "6.000000000"},
    {"2.5", hpFix, 9, false, '.', C(2.5), "2.500000000"},
    {"2.5 trimmed", hpFix, 9, true, '.', C(2.5), "2.5"},
    {"2 trimmed", hpFix, 9, true, '.', C(2), "2"},
    {"0", hpFix, 9, false, '.', C(0), "0.000000000"},
    {"0 trimmed", hpFix, 9, true, '.', C(0), "0"},
    {"1E12 in exponent form", hpFix, 9, false, '.', C(1e12), "1.00000000E+012"},
    {"exponent form is never trimmed", hpFix, 9, true, '.', C(1e12), "1.00000000E+012"},
    {"just below 1E12", hpFix, 9, false, '.', C(999999999999.0), "999999999999.000000000"},
    {"tiny plain real", hpFix, 9, false, '.', R(1e-13), "1.00000000E-013"},
    {"below 1E-12 in exponent form", hpFix, 3, false, '.', R(5e-13), "5.00E-013"},
    {"below the zero test", hpFix, 9, false, '.', R(1e-17), "0.000000000"},
    {"negative", hpFix, 2, false, '.', C(-1234.567), "-1234.57"},
    {"tie rounds away from zero", hpFix, 2, false, '.', C(0.125), "0.13"},
    {"no decimals", hpFix, 0, false, '.', C(2.5), "3"},
    {"negative FixLen counts as 0", hpFix, -5, false, '.', C(2.4), "2"},
    {"FixLen above 18 gives 2", hpFix, 19, false, '.', C(3.14159), "3.14"},
    {"exponent form with a huge FixLen gives 15 digits", hpFix, 40, false, '.', C(1e20),
     "1.00000000000000E+020"},
    {"exponent form with FixLen 0 gives 2 digits", hpFix, 0, false, '.', C(1e20), "1.0E+020"},
    {"18 decimals", hpFix, 18, false, '.', C(0.1), "0.100000000000000006"},
    {"complex", hpFix, 9, false, '.', C(1, 2), "1+2i"},
    {"complex with a huge real part", hpFix, 9, false, '.', C(1e20, 1), "1E20+1i"},
    {"infinite", hpFix, 9, false, '.', R(kInf), "INF"},
    {"minus infinite", hpFix, 9, true, '.', R(-kInf), "-INF"},
    {"not a number", hpFix, 9, false, '.', R(kNaN), "NAN"},
    {"comma", hpFix, 9, false, ',', C(2.5), "2,500000000"},
    {"comma is never trimmed", hpFix, 9, true, ',', C(2.5), "2,500000000"},
    {"comma in exponent form", hpFix, 9, false, ',', C(1234.5e10), "1,23450000E+013"},
    {"comma in complex text", hpFix, 9, false, ',', C(1.5, -0.25), "1,5-0,25i"},
};
// Every Fix row runs the single Text test above; the Sci and Eng tables reuse the same fixture.
INSTANTIATE_TEST_SUITE_P(Fix, HPDisplayScalar, testing::ValuesIn(kFix));

// In Sci, FixLen counts significant digits, with at least 2: 1234.5 at 4 is an exact tie and
// rounds away from zero to 1.235E+003, and FixLen 1 still shows 7.0. Trimming removes zeros up to
// the E and keeps the exponent. With a comma nothing is trimmed.
const DisplayCase kSci[] = {
    {"tie rounds away from zero", hpSci, 4, true, '.', C(1234.5), "1.235E+003"},
    {"trimming stops at the E", hpSci, 4, true, '.', C(1000), "1E+003"},
    {"untrimmed", hpSci, 4, false, '.', C(1000), "1.000E+003"},
    {"nine digits", hpSci, 9, false, '.', C(1234.5), "1.23450000E+003"},
    {"small", hpSci, 3, false, '.', C(-0.00012345), "-1.23E-004"},
    {"zero", hpSci, 3, false, '.', C(0), "0.00E+000"},
    {"FixLen 1 gives 2 digits", hpSci, 1, false, '.', C(7), "7.0E+000"},
    {"complex", hpSci, 4, false, '.', C(0, 0.5), "0+0.5i"},
    {"infinite", hpSci, 4, true, '.', R(kInf), "INF"},
    {"comma", hpSci, 4, false, ',', C(1234.5), "1,235E+003"},
    {"comma is never trimmed", hpSci, 4, true, ',', C(1000), "1,000E+003"},
};
INSTANTIATE_TEST_SUITE_P(Sci, HPDisplayScalar, testing::ValuesIn(kSci));

// In Eng the exponent is a multiple of 3 and FixLen counts mantissa decimals, so 12345.678 at 3
// gives 12.346E3 and 0.05 gives 50.000E-3. An exponent of 0 is left off, as in 7.000. The mantissa
// keeps a point even under a comma separator. Rounding can reach 1000.000E3 without moving to the
// next power, and 1E-13 falls under the zero test and shows 0.0.
const DisplayCase kEng[] = {
    {"kilo", hpEng, 3, false, '.', C(12345.678), "12.346E3"},
    {"milli", hpEng, 3, false, '.', C(0.05), "50.000E-3"},
    {"milli trimmed", hpEng, 3, true, '.', C(0.05), "50E-3"},
    {"no exponent", hpEng, 3, false, '.', C(7), "7.000"},
    {"zero", hpEng, 3, false, '.', C(0), "0.000"},
    {"no decimals", hpEng, 0, false, '.', C(12345), "12E3"},
    {"just below a power of 1000", hpEng, 9, false, '.', R(0.000999999999), "0.999999999E-3"},
    {"just below 1", hpEng, 3, false, '.', R(0.999999999999), "1.000"},
    {"negative mega", hpEng, 2, false, '.', C(-4.7e6), "-4.70E6"},
    {"rounding up to 1000", hpEng, 3, false, '.', C(999999.9996), "1000.000E3"},
    {"negative FixLen counts as 0", hpEng, -3, false, '.', C(12345), "12E3"},
    {"huge FixLen gives 2 decimals", hpEng, 2000000000, false, '.', C(12345), "12.35E3"},
    {"tiny", hpEng, 1, false, '.', R(1e-13), "0.0"},
    {"complex", hpEng, 3, false, '.', C(1, -2), "1-2i"},
    {"comma locale keeps the point", hpEng, 3, false, ',', C(0.05), "50.000E-3"},
    {"comma locale trims the point", hpEng, 3, true, ',', C(2.5), "2.5"},
};
INSTANTIATE_TEST_SUITE_P(Eng, HPDisplayScalar, testing::ValuesIn(kEng));

// In Eng an infinite or NaN plain real raises InvalidOpError instead of producing text. A complex
// value with an infinite part still goes through the complex text path and shows INF+1i.
TEST(HPDisplay, EngOfANonFiniteRealIsAnInvalidOperation) {
    for (const double v : {kInf, -kInf, kNaN}) {
        THPCalc calc('.');
        calc.Mode = hpEng;
        calc.Push(R(v));
        EXPECT_THROW(calc.Display(), InvalidOpError) << v;
    }
    THPCalc calc('.');
    calc.Mode = hpEng;
    calc.Push(C(kInf, 1));
    EXPECT_EQ(calc.Display(), "INF+1i");
}

// The exponent is the power of 1000 at or below |x|: 12345.678 gives 3 and 0.05 gives -3. Values
// up to 1E-12 count as zero and give 0, while 1.5E-12 already gives -12. The near-boundary inputs
// 0.000999999999 and 0.999999999999 get the exponent of the power just above them, -3 and 0.
TEST(HPDisplay, EngExponent) {
    const struct {
        double x;
        int e;
    } kCases[] = {
        {0, 0},
        {1e-12, 0},
        {1.5e-12, -12},
        {7, 0},
        {999, 0},
        {1000, 3},
        {-12345.678, 3},
        {0.05, -3},
        {0.001, -3},
        {0.000999999999, -3},
        {0.999999999999, 0},
        {1e300, 300},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(THPCalc::EngExponent(c.x), c.e) << c.x;
    }
}

TEST(HPDisplay, ComplexTextIgnoresModeAndDigits) {
    const struct {
        Variant value;
        const char* text;
    } kCases[] = {
        {C(1, 2), "1+2i"},         {C(1, -2), "1-2i"},
        {C(0, 0.5), "0+0.5i"},     {C(1e20, 1), "1E20+1i"},
        {C(-1e-5, 3), "-1E-5+3i"}, {C(0.1, 1.0 / 3), "0.1+0.333333333333333i"},
        {R(2.5), "2.5+0i"},
    };
    for (const THPMode mode : {hpFix, hpSci, hpEng}) {
        THPCalc calc('.');
        calc.Mode = mode;
        calc.FixLen = 2;
        calc.KillZeros = true;
        for (const auto& c : kCases) {
            EXPECT_EQ(calc.ComplexDisplayText(c.value), c.text) << mode;
        }
    }
}

// tan 90 in the default degree mode leaves NaN in both parts, and Display shows it through the
// complex text path.
TEST(HPDisplay, TanOfNinetyDegreesShowsNaNParts) {
    THPCalc calc('.');
    calc.Push(C(90));
    calc.ExecOp(hpTan);
    EXPECT_EQ(calc.Display(), "NAN+NANi");
}

// Without KillZeros every input comes back unchanged. With it, trailing fraction zeros go, and so
// does a bare point (0.000 becomes 0). Zeros before an exponent are cut while the exponent stays.
// An integer such as 100 keeps its zeros, and comma text is left alone.
TEST(HPDisplay, TrimDisplayZeros) {
    const struct {
        const char* in;
        const char* out;
    } kCases[] = {
        {"2.500000000", "2.5"}, {"1.000E+003", "1E+003"}, {"1.2500E-010", "1.25E-010"},
        {"100", "100"},         {"2,500", "2,500"},       {"0.000", "0"},
    };
    THPCalc calc('.');
    for (const auto& c : kCases) {
        EXPECT_EQ(calc.TrimDisplayZeros(c.in), c.in) << "without KillZeros";
    }
    calc.KillZeros = true;
    for (const auto& c : kCases) {
        EXPECT_EQ(calc.TrimDisplayZeros(c.in), c.out);
    }
}

// A vector shows as one parenthesised line and a matrix as one line per row, wrapped in CR LF
// pairs. DisplayLines is the row count plus one for matrices and 2 for vectors, so three rows
// report 4. The 42 pushed first proves Display pops the array and its tag, because the next call
// shows that scalar.
TEST(HPDisplay, VectorsAndMatrices) {
    const struct {
        const char* name;
        bool vector;
        TComplexArray v;
        TComplexMatrix m;
        const char* text;
        int lines;
    } kCases[] = {
        {"vector", true, Vec({1, 2, 3}), {}, "\r\n(1, 2, 3)\r\n", 2},
        {"empty vector", true, Vec({}), {}, "\r\n()\r\n", 2},
        {"complex element", true, TComplexArray{C(1), C(0, -1)}, {}, "\r\n(1, 0-1i)\r\n", 2},
        {"matrix", false, {}, Mat({{1, 2}, {3, 4}}), "\r\n((1, 2),\r\n(3, 4))\r\n", 3},
        {"one row", false, {}, Mat({{1.5, 2}}), "\r\n((1.5, 2))\r\n", 2},
        {"three rows", false, {}, Mat({{1}, {2}, {3}}), "\r\n((1),\r\n(2),\r\n(3))\r\n", 4},
        {"no rows", false, {}, Mat({}), "\r\n())\r\n", 2},
    };
    for (const auto& c : kCases) {
        THPCalc calc('.');
        calc.KillZeros = true;
        calc.Push(C(42));
        if (c.vector) {
            calc.PushVector(c.v);
        } else {
            calc.PushMatrix(c.m);
        }
        EXPECT_EQ(calc.Display(), c.text) << c.name;
        EXPECT_EQ(calc.DisplayLines, c.lines) << c.name;
        // The array and its tag are consumed; the scalar below is shown next.
        EXPECT_EQ(calc.Display(), "42") << c.name;
        // Both array stores must be empty afterwards, so the displayed array was removed from
        // storage and not only untagged.
        EXPECT_TRUE(calc.VectorEntry(0).empty() && calc.MatrixEntry(0).empty()) << c.name;
    }
}

TEST(HPDisplay, MatrixElementsFollowTheModeAndSeparator) {
    THPCalc calc(',');
    calc.Mode = hpSci;
    calc.FixLen = 3;
    calc.PushMatrix(Mat({{1234.5, -0.5}}));
    EXPECT_EQ(calc.Display(), "\r\n((1,23E+003, -5,00E-001))\r\n");
    calc.Mode = hpEng;
    calc.PushVector(Vec({0.05, 12345}));
    EXPECT_EQ(calc.Display(), "\r\n(50.000E-3, 12.345E3)\r\n");
}

// After a division by zero, Display returns the error text and clears FError. It pops neither the
// tag nor the vector underneath, so the call after it shows X again in Fix mode.
TEST(HPDisplay, PendingErrorIsShownOnceAndLeavesTheStacksAlone) {
    THPCalc calc('.');
    calc.PushVector(Vec({1}));
    calc.Push(C(5));
    calc.Push(C(0));
    calc.ExecOp(hpDiv);
    const THPTypeInfo topTag = calc.TypeInfoEntry(0);
    EXPECT_EQ(calc.Display(), "Divide by 0");
    EXPECT_EQ(calc.FError, "");
    EXPECT_EQ(calc.TypeInfoEntry(0), topTag);
    EXPECT_EQ(calc.VectorEntry(0).size(), 1u);
    // The second Display shows the value instead.
    EXPECT_EQ(calc.Display(), "0.000000000");
}

// Display leaves a scalar in place even with a tiRange tag on top. X stays complex 3, and a second
// call returns the same text.
TEST(HPDisplay, ScalarStaysOnTheStack) {
    THPCalc calc('.');
    calc.Push(C(3));
    calc.PushTypeInfo(tiRange);
    EXPECT_EQ(calc.Display(), "3.000000000");
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 3, 0));
    EXPECT_EQ(calc.Display(), "3.000000000");
}

// ln of e yields a plain real, which Fix mode formats just as it formats a complex value with a
// zero imaginary part.
TEST(HPDisplay, PlainRealLooksLikeAComplexWithZeroImaginaryPart) {
    THPCalc calc('.');
    calc.Push(C(std::exp(1.0)));
    calc.ExecOp(hpLn);
    EXPECT_EQ(calc.Display(), "1.000000000");
}

// A string value on the stack comes back verbatim, with no number formatting.
TEST(HPDisplay, TextOnTheStackIsShownAsItIs) {
    THPCalc calc('.');
    calc.Push(Variant("not a number"));
    EXPECT_EQ(calc.Display(), "not a number");
}

} // namespace
} // namespace zul
