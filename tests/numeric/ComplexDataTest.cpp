/*
 * Checks the complex value type one operation at a time: snapping of tiny parts when stored,
 * relative equality, polar forms, elementary functions and the inputs that must raise a numeric
 * error. Table rows carry a name, a starting value, a lambda that applies one operation in place,
 * and the expected parts or error kind. gtest instantiates one test per row and uses the name both
 * as the test name and, through PrintTo, in failure output. Failure rows also require the value to
 * be bit-for-bit unchanged after the throw, and the fused multiply-add steps must match the
 * separate steps exactly, errors included.
 */
#include "numeric/ComplexData.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>

namespace zul {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// Compares each part by the kind of value expected. NaN is checked only with isnan, since NaN
// never equals itself. Infinities and a tol of 0 use exact equality, since EXPECT_NEAR on infinity
// would subtract infinity from infinity. Everything else is compared within tol.
void ExpectParts(const TComplexData& z, double re, double im, double tol = 1e-12) {
    if (std::isnan(re))
        EXPECT_TRUE(std::isnan(z.Real())) << z.Real();
    else if (std::isinf(re) || tol == 0)
        EXPECT_EQ(z.Real(), re);
    else
        EXPECT_NEAR(z.Real(), re, tol);
    if (std::isnan(im))
        EXPECT_TRUE(std::isnan(z.Imaginary())) << z.Imaginary();
    else if (std::isinf(im) || tol == 0)
        EXPECT_EQ(z.Imaginary(), im);
    else
        EXPECT_NEAR(z.Imaginary(), im, tol);
}

TEST(ComplexData, SettersSnapTinyPartsToZero) {
    struct Case {
        double re, im, wantRe, wantIm;
    };
    // The threshold is 1e-12 by magnitude: 1e-13 and exactly 1e-12 become 0 while 2e-12 survives.
    // The sign does not matter, as -1e-12 snaps too.
    const Case cases[] = {
        {1e-13, 5, 0, 5},      // below the threshold
        {2e-12, 0, 2e-12, 0},  // just above it: kept
        {1e-12, -1e-12, 0, 0}, // exactly at it: snapped
        {-0.0, -0.0, 0, 0},    // negative zero becomes +0
        {-3, 1e-300, -3, 0},   // denormal-range
    };
    for (const Case& c : cases) {
        TComplexData z(c.re, c.im);
        EXPECT_EQ(z.Real(), c.wantRe);
        EXPECT_EQ(z.Imaginary(), c.wantIm);
        // A snapped or negative-zero part must come out as +0, never -0.
        EXPECT_FALSE(std::signbit(z.Real()) && z.Real() == 0);
        EXPECT_FALSE(std::signbit(z.Imaginary()) && z.Imaginary() == 0);
    }
}

TEST(ComplexData, EqualsUsesRelativeTolerance) {
    // 1 plus 5e-13 counts as equal and 1 plus 2e-12 does not, so the tolerance lies between them.
    EXPECT_TRUE(TComplexData(1.0000000000005, 0).Equals(1, 0));
    EXPECT_FALSE(TComplexData(1.000000000002, 0).Equals(1, 0));
    // Scaled by 1e20 the same ratios decide, so the tolerance grows with magnitude instead of
    // being a fixed absolute gap.
    EXPECT_TRUE(TComplexData(1e20, 0).Equals(1e20 * (1 + 5e-13), 0)); // relative
    EXPECT_FALSE(TComplexData(1e20, 0).Equals(1e20 * (1 + 5e-12), 0));
    EXPECT_FALSE(TComplexData(kInf, 0).Equals(kInf, 0)); // inf - inf is no number
    EXPECT_TRUE(TComplexData(1, 2).Equals(TComplexData(1, 2)));
    // Comparison against text depends on its exact form: "1 + 2I" matches, "1+2i" does not.
    EXPECT_TRUE(TComplexData(1, 2).Equals("1 + 2I"));
    EXPECT_FALSE(TComplexData(1, 2).Equals("1+2i"));
}

TEST(ComplexData, PolarForms) {
    double r = 0, t = 0;
    TComplexData(-1, 0).GetAsPolar(r, t, true);
    EXPECT_DOUBLE_EQ(r, 1);
    EXPECT_DOUBLE_EQ(t, kPi); // (-pi, pi]: the negative real axis has angle +pi
    TComplexData z(3, -4);
    // 3-4i has radius 5; for this point in the lower half plane both theta readers give the
    // negative angle atan2(-4, 3).
    EXPECT_DOUBLE_EQ(z.ReadRadius(), 5);
    EXPECT_DOUBLE_EQ(z.ReadTheta(), std::atan2(-4.0, 3.0));
    EXPECT_DOUBLE_EQ(z.ReadFixedTheta(), std::atan2(-4.0, 3.0));
    // GetAbs must agree with hypot where squaring the parts, 1e400 each, would overflow.
    EXPECT_DOUBLE_EQ(TComplexData(1e200, 1e200).GetAbs(), std::hypot(1e200, 1e200));
    TComplexData p;
    p.SetAsPolar(2, kPi / 2);
    ExpectParts(p, 0, 2, 0); // cos(pi/2) * 2 is 1.2E-16: snapped
}

// One row per operation of the value type: name, operand, operation, expected result.
struct OpCase {
    const char* name;
    // Starting value, copied before the operation runs so the table itself never changes.
    TComplexData z;
    // Applies exactly one operation to the value in place.
    std::function<void(TComplexData&)> op;
    // Expected parts, checked within 1e-12 by ExpectParts.
    double re, im;
};

// gtest calls this to print a parameter, so a failing row shows its name instead of a byte dump.
void PrintTo(const OpCase& c, std::ostream* os) {
    *os << c.name;
}

class ComplexOps : public ::testing::TestWithParam<OpCase> {};

TEST_P(ComplexOps, Result) {
    const OpCase& c = GetParam();
    // GetParam returns a const row, so the operation runs on a copy.
    TComplexData z = c.z;
    c.op(z);
    ExpectParts(z, c.re, c.im, 1e-12);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Hand-checkable rows: (1+2i)(3+4i)=3+4i+6i-8=-5+10i. The inv_ forms put the operand first, so
// inv_subtract gives (3+4i)-(1+2i)=2+2i and inv_divide gives (-5+10i)/(3+4i)=1+2i. The inverse of
// 3+4i is (3-4i)/25=0.12-0.16i, and sqrt(-3-4i)=1-2i since (1-2i)^2=-3-4i.
const OpCase kOpCases[] = {
    {"add", {1, 2}, [](TComplexData& z) { z.DoAdd(TComplexData(3, -4)); }, 4, -2},
    {"subtract", {1, 2}, [](TComplexData& z) { z.DoSubtract(3, -4); }, -2, 6},
    {"multiply", {1, 2}, [](TComplexData& z) { z.DoMultiply(3, 4); }, -5, 10},
    {"divide", {-5, 10}, [](TComplexData& z) { z.DoDivide(3, 4); }, 1, 2},
    {"inv_add", {1, 2}, [](TComplexData& z) { z.DoInvAdd(3, 4); }, 4, 6},
    {"inv_subtract", {1, 2}, [](TComplexData& z) { z.DoInvSubtract(3, 4); }, 2, 2},
    {"inv_multiply", {1, 2}, [](TComplexData& z) { z.DoInvMultiply(3, 4); }, -5, 10},
    {"inv_divide", {3, 4}, [](TComplexData& z) { z.DoInvDivide(-5, 10); }, 1, 2},
    {"negate", {1, -2}, [](TComplexData& z) { z.DoNegate(); }, -1, 2},
    {"sign", {3, 4}, [](TComplexData& z) { z.DoSign(); }, 0.6, 0.8},
    {"sign_of_zero", {0, 0}, [](TComplexData& z) { z.DoSign(); }, 0, 0},
    {"conjugate", {1, 2}, [](TComplexData& z) { z.DoConjugate(); }, 1, -2},
    {"inverse", {3, 4}, [](TComplexData& z) { z.DoInverse(); }, 0.12, -0.16},
    {"times_imaginary", {1, 2}, [](TComplexData& z) { z.DoTimesImaginary(3); }, -6, 3},
    {"times_real", {1, 2}, [](TComplexData& z) { z.DoTimesReal(3); }, 3, 6},
    {"sqr", {1, 2}, [](TComplexData& z) { z.DoSqr(); }, -3, 4},
    {"sqrt_negative_real", {-4, 0}, [](TComplexData& z) { z.DoSqrt(); }, 0, 2},
    {"sqrt_negative_zero_imag", {-4, -0.0}, [](TComplexData& z) { z.DoSqrt(); }, 0, 2},
    {"sqrt_3_4i", {3, 4}, [](TComplexData& z) { z.DoSqrt(); }, 2, 1},
    {"sqrt_lower_half", {-3, -4}, [](TComplexData& z) { z.DoSqrt(); }, 1, -2},
    {"sqrt_zero", {0, 0}, [](TComplexData& z) { z.DoSqrt(); }, 0, 0},
    {"exp_i_pi", {0, kPi}, [](TComplexData& z) { z.DoExp(); }, -1, 0},
    {"ln_minus_one", {-1, 0}, [](TComplexData& z) { z.DoLn(); }, 0, kPi},
    {"ln_zero", {0, 0}, [](TComplexData& z) { z.DoLn(); }, -kInf, 0},
    {"log10", {1000, 0}, [](TComplexData& z) { z.DoLog10(); }, 3, 0},
    {"log10_zero", {0, 0}, [](TComplexData& z) { z.DoLog10(); }, -kInf, 0},
    {"log2", {0, 8}, [](TComplexData& z) { z.DoLog2(); }, 3, kPi / 2 / std::numbers::ln2},
    {"log2_zero", {0, 0}, [](TComplexData& z) { z.DoLog2(); }, -kInf, 0},
    {"logN", {81, 0}, [](TComplexData& z) { z.DoLogN(3); }, 4, 0},
    {"logN_of_zero", {0, 0}, [](TComplexData& z) { z.DoLogN(3); }, -kInf, 0},
    {"logN_negative_base", {-1, 0}, [](TComplexData& z) { z.DoLogN(-1); }, 1, 0},
    {"power", {0, 1}, [](TComplexData& z) { z.DoPower(TComplexData(2, 0)); }, -1, 0},
    {"power_i_i",
     {0, 1},
     [](TComplexData& z) { z.DoPower(TComplexData(0, 1)); },
     std::exp(-kPi / 2),
     0},
    {"power_zero_zero", {0, 0}, [](TComplexData& z) { z.DoPower(TComplexData(0, 0)); }, 1, 0},
    {"power_zero_two", {0, 0}, [](TComplexData& z) { z.DoPower(TComplexData(2, 0)); }, 0, 0},
    {"power_tiny_base", {1e-7, 0}, [](TComplexData& z) { z.DoPower(TComplexData(0.5, 0)); }, 0, 0},
    {"cos", {0, 1}, [](TComplexData& z) { z.DoCos(); }, std::cosh(1.0), 0},
    {"sin", {kPi / 2, 0}, [](TComplexData& z) { z.DoSin(); }, 1, 0},
    {"tan", {kPi / 4, 0}, [](TComplexData& z) { z.DoTan(); }, 1, 0},
    {"tan_half_pi_is_nan", {1.5707963267948966, 0}, [](TComplexData& z) { z.DoTan(); }, kNaN, kNaN},
    {"cot", {kPi / 4, 0}, [](TComplexData& z) { z.DoCot(); }, 1, 0},
    {"cot_zero_is_nan", {0, 0}, [](TComplexData& z) { z.DoCot(); }, kNaN, kNaN},
    {"csc", {kPi / 2, 0}, [](TComplexData& z) { z.DoCsc(); }, 1, 0},
    {"csc_zero_is_nan", {0, 0}, [](TComplexData& z) { z.DoCsc(); }, kNaN, kNaN},
    {"sec", {0, 0}, [](TComplexData& z) { z.DoSec(); }, 1, 0},
    {"sec_half_pi_is_nan", {kPi / 2, 0}, [](TComplexData& z) { z.DoSec(); }, kNaN, kNaN},
    {"arccos_one", {1, 0}, [](TComplexData& z) { z.DoArcCos(); }, 0, 0},
    {"arcsin_one", {1, 0}, [](TComplexData& z) { z.DoArcSin(); }, kPi / 2, 0},
    {"arctan_one", {1, 0}, [](TComplexData& z) { z.DoArcTan(); }, kPi / 4, 0},
    {"arctan_i", {0, 1}, [](TComplexData& z) { z.DoArcTan(); }, 0, kInf},
    {"arctan_minus_i", {0, -1}, [](TComplexData& z) { z.DoArcTan(); }, 0, -kInf},
    {"arccot_one", {1, 0}, [](TComplexData& z) { z.DoArcCot(); }, kPi / 4, 0},
    {"arccsc_two", {2, 0}, [](TComplexData& z) { z.DoArcCsc(); }, kPi / 6, 0},
    {"arccsc_zero_is_nan", {0, 0}, [](TComplexData& z) { z.DoArcCsc(); }, kNaN, kNaN},
    {"arcsec_two", {2, 0}, [](TComplexData& z) { z.DoArcSec(); }, kPi / 3, 0},
    {"arcsec_zero_is_nan", {0, 0}, [](TComplexData& z) { z.DoArcSec(); }, kNaN, kNaN},
    {"cosh", {0, kPi}, [](TComplexData& z) { z.DoCosH(); }, -1, 0},
    {"sinh", {1, 0}, [](TComplexData& z) { z.DoSinH(); }, std::sinh(1.0), 0},
    {"tanh", {1, 0}, [](TComplexData& z) { z.DoTanH(); }, std::tanh(1.0), 0},
    {"tanh_zero", {0, 0}, [](TComplexData& z) { z.DoTanH(); }, 0, 0},
    {"coth", {1, 0}, [](TComplexData& z) { z.DoCotH(); }, 1 / std::tanh(1.0), 0},
    {"coth_zero_is_nan", {0, 0}, [](TComplexData& z) { z.DoCotH(); }, kNaN, kNaN},
    {"csch", {1, 0}, [](TComplexData& z) { z.DoCscH(); }, 1 / std::sinh(1.0), 0},
    {"csch_zero_is_nan", {0, 0}, [](TComplexData& z) { z.DoCscH(); }, kNaN, kNaN},
    {"sech", {0, 0}, [](TComplexData& z) { z.DoSecH(); }, 1, 0},
    {"arccosh", {1, 0}, [](TComplexData& z) { z.DoArcCosH(); }, 0, 0},
    {"arcsinh", {1, 0}, [](TComplexData& z) { z.DoArcSinH(); }, std::asinh(1.0), 0},
    {"arctanh_half", {0.5, 0}, [](TComplexData& z) { z.DoArcTanH(); }, std::atanh(0.5), 0},
    {"arctanh_one", {1, 0}, [](TComplexData& z) { z.DoArcTanH(); }, kInf, 0},
    {"arctanh_minus_one", {-1, 0}, [](TComplexData& z) { z.DoArcTanH(); }, -kInf, 0},
    {"arccoth_two", {2, 0}, [](TComplexData& z) { z.DoArcCotH(); }, std::atanh(0.5), 0},
    {"arccoth_one", {1, 0}, [](TComplexData& z) { z.DoArcCotH(); }, kInf, 0},
    {"arccoth_minus_one", {-1, 0}, [](TComplexData& z) { z.DoArcCotH(); }, -kInf, 0},
    {"arccsch_one", {1, 0}, [](TComplexData& z) { z.DoArcCscH(); }, std::asinh(1.0), 0},
    {"arccsch_zero_is_nan", {0, 0}, [](TComplexData& z) { z.DoArcCscH(); }, kNaN, kNaN},
    {"arcsech_half", {0.5, 0}, [](TComplexData& z) { z.DoArcSecH(); }, std::acosh(2.0), 0},
    {"arcsech_zero", {0, 0}, [](TComplexData& z) { z.DoArcSecH(); }, kInf, 0},
};

// Each row's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ComplexOps, ::testing::ValuesIn(kOpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComplexData, SetNaNWritesTheNegativeQuietNaN) {
    TComplexData z(1, 2);
    z.SetNaN();
    // bit_cast compares the exact pattern, since NaN values never compare equal to anything.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(z.Real()), 0xFFF8000000000000u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(z.Imaginary()), 0xFFF8000000000000u);
}

// Failures: the kind raised, and z left as it was.
struct FailCase {
    const char* name;
    TComplexData z;
    std::function<void(TComplexData&)> op;
    // Kind the caught NumericError must report.
    NumericError::Kind kind;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.name;
}

class ComplexFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(ComplexFailures, RaiseAndKeepValue) {
    const FailCase& c = GetParam();
    // Works on a copy so c.z stays available as the reference for the unchanged-value check.
    TComplexData z = c.z;
    try {
        c.op(z);
        // Reaching here means the operation returned normally, which fails the row.
        FAIL() << "no failure raised";
    } catch (const NumericError& e) {
        EXPECT_EQ(e.GetKind(), c.kind) << e.what();
    }
    // Comparing bits rather than values also catches a zero whose sign flipped or a NaN written
    // into a part.
    EXPECT_TRUE(std::bit_cast<std::uint64_t>(z.Real()) ==
                    std::bit_cast<std::uint64_t>(c.z.Real()) &&
                std::bit_cast<std::uint64_t>(z.Imaginary()) ==
                    std::bit_cast<std::uint64_t>(c.z.Imaginary()));
}

using K = NumericError::Kind;
// 1e-11 as divisor fails like 0. exp(709.8) exceeds the largest double while 709.7, tested below,
// does not. cos(800i) equals cosh(800), which overflows. 1.7e308 doubled passes the double range,
// and GetAbsSqr of 1e200 needs 1e400.
const FailCase kFailCases[] = {
    {"divide_by_tiny", {1, 1}, [](TComplexData& z) { z.DoDivide(1e-11, 0); }, K::ZeroDivide},
    {"divide_by_zero", {1, 1}, [](TComplexData& z) { z.DoDivide(0, 0); }, K::ZeroDivide},
    {"inv_divide_by_zero", {0, 0}, [](TComplexData& z) { z.DoInvDivide(1, 0); }, K::ZeroDivide},
    {"inverse_of_small", {1e-7, 0}, [](TComplexData& z) { z.DoInverse(); }, K::ZeroDivide},
    {"tan_minus_half_pi", {-kPi / 2, 0}, [](TComplexData& z) { z.DoTan(); }, K::ZeroDivide},
    {"cot_of_pi", {kPi, 0}, [](TComplexData& z) { z.DoCot(); }, K::ZeroDivide},
    {"arccot_of_zero", {0, 0}, [](TComplexData& z) { z.DoArcCot(); }, K::ZeroDivide},
    {"logN_zero_base_one", {0, 0}, [](TComplexData& z) { z.DoLogN(1); }, K::ZeroDivide},
    {"logN_zero_base_negative", {0, 0}, [](TComplexData& z) { z.DoLogN(-2); }, K::ZeroDivide},
    {"logN_base_one", {5, 0}, [](TComplexData& z) { z.DoLogN(1); }, K::ZeroDivide},
    {"exp_overflow", {709.8, 0}, [](TComplexData& z) { z.DoExp(); }, K::Overflow},
    {"multiply_overflow", {1e200, 0}, [](TComplexData& z) { z.DoMultiply(1e200, 0); }, K::Overflow},
    {"add_overflow", {1.7e308, 0}, [](TComplexData& z) { z.DoAdd(1.7e308, 0); }, K::Overflow},
    {"cosh_overflow", {0, 800}, [](TComplexData& z) { z.DoCos(); }, K::Overflow},
    {"abs_sqr_overflow", {1e200, 0}, [](TComplexData& z) { (void)z.GetAbsSqr(); }, K::Overflow},
    {"infinity_times_zero",
     {0, kInf},
     [](TComplexData& z) { z.DoMultiply(57.29577951308232, 0); },
     K::InvalidOp},
    {"infinity_minus_infinity",
     {kInf, 0},
     [](TComplexData& z) { z.DoSubtract(kInf, 0); },
     K::InvalidOp},
};

INSTANTIATE_TEST_SUITE_P(Table, ComplexFailures, ::testing::ValuesIn(kFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComplexData, FusedProductStepsMatchTheSeparateSteps) {
    // z +- p * f in one pass must equal DoMultiply then DoAdd/DoSubtract, failures included.
    struct Case {
        const char* name;
        TComplexData z, p, f;
    };
    TComplexData nan;
    // SetNaN supplies the NaN operand for the propagation row.
    nan.SetNaN();
    const Case cases[] = {
        {"ordinary", {1.25, -3}, {0.3, 0.7}, {-2.5, 1.1}},
        {"product snapped", {1, 1}, {1e-7, 0}, {1e-6, 0}},
        {"result snapped", {0.5, 0.25}, {0.5, 0.25}, {1, 0}},
        {"overflow", {0, 0}, {1e200, 0}, {1e200, 0}},
        {"infinity times zero", {0, 0}, {kInf, 0}, {0, 1}},
        {"infinity kept", {kInf, 0}, {1, 0}, {1, 0}},
        {"NaN propagates", {1, 1}, nan, {1, 0}},
    };
    // Reduces one run to a single string: the error text if the step threw, else the raw bits of
    // both parts. Fused and separate runs must therefore agree exactly, not merely within a
    // tolerance.
    auto outcome = [](const std::function<void()>& step, const TComplexData& z) {
        try {
            step();
        } catch (const NumericError& e) {
            return std::string("error ") + e.what();
        }
        return std::to_string(std::bit_cast<std::uint64_t>(z.Real())) + " " +
               std::to_string(std::bit_cast<std::uint64_t>(z.Imaginary()));
    };
    for (const Case& c : cases)
        for (const bool add : {true, false}) {
            // Each run starts from its own copy of c.z, so one run's partial writes cannot leak
            // into the other.
            TComplexData fused = c.z, steps = c.z;
            const std::string a = outcome(
                [&] { add ? fused.DoAddProduct(c.p, c.f) : fused.DoSubtractProduct(c.p, c.f); },
                fused);
            const std::string b = outcome(
                [&] {
                    // t is a copy of p, so the separate path multiplies a temporary and leaves c.p
                    // untouched.
                    TComplexData t = c.p;
                    t.DoMultiply(c.f);
                    add ? steps.DoAdd(t) : steps.DoSubtract(t);
                },
                steps);
            EXPECT_EQ(a, b) << c.name << (add ? " add" : " subtract");
        }
}

TEST(ComplexData, ExpJustBelowTheLimitIsFine) {
    // 709.7 lies just under the natural log of the largest double, so the result stays finite.
    TComplexData z(709.7, 0);
    z.DoExp();
    EXPECT_TRUE(std::isfinite(z.Real()));
}

TEST(ComplexData, NaNAndInfinityPropagateQuietly) {
    TComplexData z;
    z.SetNaN();
    // A NaN absorbs the addition without raising.
    z.DoAdd(1, 1);
    EXPECT_TRUE(std::isnan(z.Real()));
    TComplexData inf(kInf, 0);
    // Adding a finite number to infinity keeps infinity without raising.
    inf.DoAdd(1, 0);
    EXPECT_EQ(inf.Real(), kInf);
    // An infinity met by a zero is the invalid operation, as the floating-point unit traps it.
    EXPECT_THROW(inf.DoMultiply(2, 0), InvalidOpError);
}

} // namespace
} // namespace zul
