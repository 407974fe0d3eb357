/*
 * Checks the number-to-text helpers on their own, each table giving a value, a digit count, a
 * separator and the exact text expected. ExponentForm counts significant digits, while FixedForm
 * and AppendScaledFixedForm count decimals. GeneralForm keeps at most 15 significant digits and
 * ignores the digit column. Ties are judged on the stored binary value, so only exact ties round
 * away from zero. NaN and infinities give NAN, INF and -INF in the three form tables.
 */
#include "numeric/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zul {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FormCase {
    double x;
    int digits;
    char separator;
    const char* text;
};

// 1234.5 at 4 digits is an exact tie and rounds to 1.235, while 2.675 is stored just below its tie
// and stays 2.67. A carry can raise the exponent, so 9.9996 becomes 1.000E+001. Negative zero
// prints unsigned.
TEST(ExponentForm, Table) {
    const FormCase kCases[] = {
        {1234.5, 9, '.', "1.23450000E+003"},
        {1234.5, 4, '.', "1.235E+003"}, // exact tie: away from zero
        {-1234.5, 4, '.', "-1.235E+003"},
        {1000, 4, '.', "1.000E+003"},
        {1e12, 9, '.', "1.00000000E+012"},
        {1e-13, 9, '.', "1.00000000E-013"},
        {0, 9, '.', "0.00000000E+000"},
        {-0.0, 3, '.', "0.00E+000"},
        {9.9996, 4, '.', "1.000E+001"}, // rounding carries into the exponent
        {15000, 1, '.', "2E+004"},      // integer tie
        {25000, 1, '.', "3E+004"},
        {150, 1, '.', "2E+002"},
        {0.125, 2, '.', "1.3E-001"},
        {2.675, 3, '.', "2.67E+000"}, // 2.67499999... is no tie
        {1e300, 2, '.', "1.0E+300"},
        {5e-324, 3, '.', "4.94E-324"},
        {1.7976931348623157e308, 18, '.', "1.79769313486231571E+308"},
        {1234.5, 9, ',', "1,23450000E+003"},
        {kNaN, 9, '.', "NAN"},
        {kInf, 9, '.', "INF"},
        {-kInf, 9, ',', "-INF"},
    };
    for (const FormCase& c : kCases) {
        EXPECT_EQ(ExponentForm(c.x, c.digits, c.separator), c.text) << c.x << " " << c.digits;
    }
}

// A value that rounds to zero prints without a minus sign. Decimals beyond the double's precision
// show the stored binary value, as 123.456 at 18 decimals does.
TEST(FixedForm, Table) {
    const FormCase kCases[] = {
        {2.5, 9, '.', "2.500000000"},
        {6, 9, '.', "6.000000000"},
        {0, 9, '.', "0.000000000"},
        {999999999999.0, 9, '.', "999999999999.000000000"},
        {0.125, 2, '.', "0.13"},
        {-0.125, 2, '.', "-0.13"},
        {2.675, 2, '.', "2.67"},
        {0.5, 0, '.', "1"},
        {1.5, 0, '.', "2"},
        {2.5, 0, '.', "3"},
        {0.4999999999999999, 0, '.', "0"},
        {-0.0001, 2, '.', "0.00"}, // no "-0.00"
        {0.006, 2, '.', "0.01"},
        {0.004, 2, '.', "0.00"},
        {0.05, 1, '.', "0.1"},      // 0.05000000000000000277 is above the tie
        {0.35, 1, '.', "0.3"},      // 0.34999999999999997780 is below it
        {99.995, 2, '.', "100.00"}, // 99.99500000000000454747 is above the tie
        {9.995, 2, '.', "9.99"},
        {1e20, 2, '.', "100000000000000000000.00"},
        {123.456, 18, '.', "123.456000000000003070"},
        {2.5, 9, ',', "2,500000000"},
        {kNaN, 2, '.', "NAN"},
        {-kInf, 2, '.', "-INF"},
    };
    for (const FormCase& c : kCases) {
        EXPECT_EQ(FixedForm(c.x, c.digits, c.separator), c.text) << c.x << " " << c.digits;
    }
}

// FixedForm never switches to an exponent. The largest double prints 309 integer digits, the point
// and 18 decimals, and that length must still fit kMaxNumberText.
TEST(FixedForm, HugeValuesHaveAllTheirIntegerDigits) {
    const std::string text = FixedForm(1.7976931348623157e308, 18, '.');
    EXPECT_EQ(text.size(), 309u + 1 + 18);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
    EXPECT_LE(text.size(), kMaxNumberText);
}

// The text shows x divided by ten to the scale, rounded to the given decimals. 12345.678 with
// scale 3 gives 12.346, and -1.5E20 with scale 18 gives -150.00. The helper appends to out.
TEST(ScaledFixedForm, IsTheEngineeringMantissa) {
    const struct {
        double x;
        int scale;
        int decimals;
        const char* text;
    } kCases[] = {
        {12345.678, 3, 3, "12.346"},
        {0.05, -3, 3, "50.000"},
        {12345, 3, 0, "12"},
        {12345.5, 3, 3, "12.346"}, // exact tie at the last kept digit
        {0.000999999999, -3, 9, "0.999999999"},
        {7, 0, 3, "7.000"},
        {-1.5e20, 18, 2, "-150.00"},
    };
    for (const auto& c : kCases) {
        std::string out;
        AppendScaledFixedForm(out, c.x, c.scale, c.decimals, '.');
        EXPECT_EQ(out, c.text) << c.x;
    }
}

// 0.0001 still prints plainly, but 0.00001 and values from 1E15 up switch to exponent text without
// a plus sign or padding. Rounding to 15 digits happens first, so 999999999999999.9 becomes 1E15.
TEST(GeneralForm, Table) {
    const FormCase kCases[] = {
        {1, 0, '.', "1"},
        {0, 0, '.', "0"},
        {-0.0, 0, '.', "0"},
        {123.25, 0, '.', "123.25"},
        {0.0001, 0, '.', "0.0001"},
        {0.00001, 0, '.', "1E-5"},
        {1.5e20, 0, '.', "1.5E20"},
        {1e15, 0, '.', "1E15"},
        {999999999999999.0, 0, '.', "999999999999999"},
        {999999999999999.9, 0, '.', "1E15"}, // rounded to 15 digits first
        {0.1 + 0.2, 0, '.', "0.3"},
        {-2.5, 0, ',', "-2,5"},
        {1.0 / 3, 0, '.', "0.333333333333333"},
        {2.384185791015625e-7, 0, '.', "2.38418579101563E-7"}, // tie at the 15th digit
        {kNaN, 0, '.', "NAN"},
        {kInf, 0, '.', "INF"},
    };
    for (const FormCase& c : kCases) {
        EXPECT_EQ(GeneralForm(c.x, c.separator), c.text) << c.x;
    }
}

} // namespace
} // namespace zul
