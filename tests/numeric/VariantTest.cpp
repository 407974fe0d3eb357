/*
 * Tests how the Variant value type handles complex numbers next to reals, 64-bit integers, strings
 * and empty values. Two parameterised tables drive BinaryOp: one checks a success by result kind
 * plus real and imaginary parts, the other checks a failure by NumericError kind and, optionally,
 * its exact message. The single tests cover string concatenation, keeping the left operand when an
 * operation fails, negation, casts, comparison, IsClear, properties by name, and the free complex
 * functions. The last test covers the 22-byte stream form and reading it back.
 */
#include "numeric/Variant.h"

#include "numeric/ComplexVariant.h"
#include "numeric/Extended80.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace zul {
namespace {

using K = NumericError::Kind;

// ASSERT_TRUE returns only from this helper, so on a kind mismatch the calling test goes on, but
// the complex payload of a non-complex value is never read.
void ExpectComplex(const Variant& v, double re, double im) {
    ASSERT_TRUE(v.IsComplex()) << "kind " << static_cast<int>(v.Kind());
    EXPECT_DOUBLE_EQ(v.ComplexData().Real(), re);
    EXPECT_DOUBLE_EQ(v.ComplexData().Imaginary(), im);
}

TEST(Variant, ComplexPayloadIsInline) {
    // The size check fixes the payload inside the 24-byte Variant; b then changes its copy with
    // DoSin while a still reads 1 + 2i, so the two copies hold separate payloads.
    static_assert(sizeof(Variant) == 24);
    Variant a = ComplexValue(1, 2);
    Variant b = a;
    b.ComplexData().DoSin(); // a copy changes alone
    ExpectComplex(a, 1, 2);
    EXPECT_FALSE(b.ComplexData().Equals(1, 2));
}

// Value arithmetic: left, right, operator, expected kind and value.
struct ArithCase {
    const char* name;
    Variant left, right;
    TVarOp op;
    VarKind kind;
    // Expected values as read back through ToReal and ToImaginary; the imaginary part is 0 for
    // every non-complex result kind.
    double re, im;
};

// Without this, googletest would dump the raw bytes of the Variant members when it names a failing
// case.
void PrintTo(const ArithCase& c, std::ostream* os) {
    *os << c.name;
}

class VariantArithmetic : public ::testing::TestWithParam<ArithCase> {};

TEST_P(VariantArithmetic, Result) {
    const ArithCase& c = GetParam();
    // BinaryOp works in place, and GetParam gives a const reference, so the left operand is copied
    // first.
    Variant v = c.left;
    v.BinaryOp(c.right, c.op);
    ASSERT_EQ(v.Kind(), c.kind);
    EXPECT_DOUBLE_EQ(v.ToReal(), c.re);
    EXPECT_DOUBLE_EQ(v.ToImaginary(), c.im);
}

// A complex with any other kind gives a complex, even when the other side is empty (read as 0) or
// the string "2". Two integers divided give a real, so 7 / 2 is 3.5. Tiny results differ by kind:
// the reals 1e-13 + 1e-13 stay 2e-13, while the complex 1 - (1 + 5e-13) is snapped to 0.
const ArithCase kArithCases[] = {
    {"complex_plus_real", ComplexValue(1, 2), Variant(3.0), opAdd, VarKind::vkComplex, 4, 2},
    {"real_plus_complex", Variant(3.0), ComplexValue(1, 2), opAdd, VarKind::vkComplex, 4, 2},
    {"int_times_complex", Variant(2), ComplexValue(1, 2), opMultiply, VarKind::vkComplex, 2, 4},
    {"complex_minus_int", ComplexValue(1, 2), Variant(1), opSubtract, VarKind::vkComplex, 0, 2},
    {"one_over_complex", Variant(1), ComplexValue(0, 2), opDivide, VarKind::vkComplex, 0, -0.5},
    {"complex_over_string", ComplexValue(4, 2), Variant("2"), opDivide, VarKind::vkComplex, 2, 1},
    {"empty_plus_complex", Variant(), ComplexValue(1, 1), opAdd, VarKind::vkComplex, 1, 1},
    {"real_plus_real", Variant(0.5), Variant(0.25), opAdd, VarKind::vkReal, 0.75, 0},
    {"real_keeps_tiny", Variant(1e-13), Variant(1e-13), opAdd, VarKind::vkReal, 2e-13, 0},
    {"complex_snaps_tiny", ComplexValue(1, 0), ComplexValue(1 + 5e-13, 0), opSubtract,
     VarKind::vkComplex, 0, 0},
    {"int_plus_int", Variant(2), Variant(3), opAdd, VarKind::vkInt64, 5, 0},
    {"int_div_int_is_real", Variant(7), Variant(2), opDivide, VarKind::vkReal, 3.5, 0},
    {"int_times_real", Variant(2), Variant(0.5), opMultiply, VarKind::vkReal, 1, 0},
    {"string_times_int", Variant("1.5"), Variant(2), opMultiply, VarKind::vkReal, 3, 0},
};

// Each instance is named after its case, e.g. Table/VariantArithmetic.Result/complex_plus_real;
// the names use only letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Table, VariantArithmetic, ::testing::ValuesIn(kArithCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ArithFailCase {
    const char* name;
    Variant left, right;
    TVarOp op;
    K kind;
    const char* message; // nullptr: not checked
};

void PrintTo(const ArithFailCase& c, std::ostream* os) {
    *os << c.name;
}

class VariantArithmeticFailures : public ::testing::TestWithParam<ArithFailCase> {};

// Any NumericError subclass is caught here and judged by its kind; any other exception escapes,
// and googletest reports it as a failure of this case.
TEST_P(VariantArithmeticFailures, Raise) {
    const ArithFailCase& c = GetParam();
    Variant v = c.left;
    try {
        v.BinaryOp(c.right, c.op);
        FAIL() << "no failure";
    } catch (const NumericError& e) {
        EXPECT_EQ(e.GetKind(), c.kind) << e.what();
        if (c.message) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The message puts the <?> mark where parsing stopped. A divisor of 1e-11 already counts as zero,
// and 0.0 / 0.0 is InvalidOp rather than ZeroDivide. opNegate is a unary code, so passing it to
// BinaryOp is an invalid operation.
const ArithFailCase kArithFailCases[] = {
    {"string_minus_complex", Variant("x = "), ComplexValue(1, 2), opSubtract, K::Convert,
     "Could not parse real portion [<?>x = ]"},
    {"complex_plus_bad_string", ComplexValue(1, 2), Variant("x"), opAdd, K::Convert, nullptr},
    {"complex_div_zero", ComplexValue(1, 2), ComplexValue(0, 0), opDivide, K::ZeroDivide,
     "Floating point division by zero"},
    {"complex_div_tiny", ComplexValue(1, 2), ComplexValue(1e-11, 0), opDivide, K::ZeroDivide,
     nullptr},
    {"real_div_zero", Variant(2.0), Variant(0.0), opDivide, K::ZeroDivide, nullptr},
    {"real_zero_div_zero", Variant(0.0), Variant(0.0), opDivide, K::InvalidOp, nullptr},
    {"int_div_zero", Variant(2), Variant(0), opDivide, K::ZeroDivide, nullptr},
    {"real_overflow", Variant(1e300), Variant(1e300), opMultiply, K::Overflow,
     "Floating point overflow"},
    {"int_overflow", Variant(std::numeric_limits<std::int64_t>::max()), Variant(1), opAdd,
     K::Overflow, nullptr},
    {"complex_negate_code_as_binary", ComplexValue(1), ComplexValue(1), opNegate,
     K::InvalidVariantOp, "Invalid variant operation"},
    {"string_minus_string", Variant("a"), Variant("b"), opSubtract, K::Convert, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Table, VariantArithmeticFailures, ::testing::ValuesIn(kArithFailCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike subtraction, adding a complex to a string keeps the string and appends the complex's text
// form, "1 + 2i".
TEST(Variant, StringPlusComplexAppendsText) {
    Variant v("x = ");
    v += ComplexValue(1, 2);
    ASSERT_TRUE(v.IsString());
    EXPECT_EQ(v.StringValue(), "x = 1 + 2i");
    Variant s("ab");
    s += Variant("cd");
    EXPECT_EQ(s.StringValue(), "abcd");
}

TEST(Variant, FailedArithmeticKeepsLeftOperand) {
    Variant v = ComplexValue(1, 2);
    // The test requires v to still hold 1 + 2i after the division throws, so no part of a result
    // may be stored before the failure.
    EXPECT_THROW(v /= ComplexValue(0), ZeroDivideError);
    ExpectComplex(v, 1, 2);
}

TEST(Variant, Negate) {
    Variant c = -ComplexValue(1, -2);
    ExpectComplex(c, -1, 2);
    EXPECT_EQ((-Variant(2.5)).RealValue(), -2.5);
    EXPECT_EQ((-Variant(3)).Int64Value(), -3);
    Variant v = ComplexValue(1);
    // opAdd is a binary code, so passing it to UnaryOp is rejected.
    EXPECT_THROW(v.UnaryOp(opAdd), InvalidVariantOpError);
}

TEST(Variant, Conversions) {
    const Variant z = ComplexValue(1, 2);
    // Casting to a real keeps the real part and drops the imaginary part.
    EXPECT_EQ(z.CastTo(VarKind::vkReal).RealValue(), 1);
    EXPECT_EQ(z.CastTo(VarKind::vkString).StringValue(), "1 + 2i");
    EXPECT_EQ(ComplexValue(2.5, 9).CastTo(VarKind::vkInt64).Int64Value(), 2); // ties to even
    EXPECT_EQ(ComplexValue(3.5, 9).CastTo(VarKind::vkInt64).Int64Value(), 4);
    // Cast turns a value into a complex: the string "2 - 3i" is parsed, the integer 4 becomes 4 +
    // 0i, and an empty value becomes 0 + 0i.
    ExpectComplex(Variant::Cast(Variant("2 - 3i")), 2, -3);
    ExpectComplex(Variant::Cast(Variant(4)), 4, 0);
    ExpectComplex(Variant::Cast(Variant()), 0, 0);
    try {
        (void)Variant::Cast(Variant("2 + 3"));
        FAIL();
    } catch (const ConvertError& e) {
        // The <?> at the end marks the place where the parser expected the i.
        EXPECT_STREQ(e.what(), "Could not parse required 'i' symbol [2 + 3<?>]");
    }
    // 1e300 lies far outside the 64-bit integer range.
    EXPECT_THROW((void)Variant(1e300).CastTo(VarKind::vkInt64), OverflowError);
    EXPECT_THROW((void)Variant("abc").ToReal(), ConvertError);
}

TEST(Variant, CompareOp) {
    // The two values differ by 5e-13 and still compare equal, so complex equality uses a
    // tolerance; ordering a complex with opCmpLT is refused.
    const Variant a = ComplexValue(1.0000000000005, 0), b = ComplexValue(1, 0);
    EXPECT_TRUE(a.CompareOp(b, opCmpEQ));
    EXPECT_FALSE(a.CompareOp(b, opCmpNE));
    EXPECT_THROW((void)a.CompareOp(b, opCmpLT), InvalidVariantOpError);
    EXPECT_TRUE(b.CompareOp(Variant(1.0), opCmpEQ)); // the real is cast first
    EXPECT_TRUE(Variant(2.0).CompareOp(Variant(3), opCmpLT));
    EXPECT_TRUE(Variant("a").CompareOp(Variant("b"), opCmpLT));
    // NaN keeps its IEEE rule here: it is not equal to itself, and opCmpNE holds.
    const Variant nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan.CompareOp(nan, opCmpEQ));
    EXPECT_TRUE(nan.CompareOp(nan, opCmpNE));
}

// A complex zero counts as clear, like an empty value, but a real 0.0 does not.
TEST(Variant, IsClear) {
    EXPECT_TRUE(ComplexValue(0, 0).IsClear());
    EXPECT_TRUE(Variant().IsClear());
    EXPECT_FALSE(ComplexValue(1, 0).IsClear());
    EXPECT_FALSE(Variant(0.0).IsClear());
}

TEST(Variant, PropertiesByName) {
    // Property names are matched without regard to case. Radius is sqrt(3*3 + 4*4) = 5, and both
    // theta forms give atan2(-4, 3) for this point.
    Variant z = ComplexValue(3, -4);
    EXPECT_EQ(z.GetProperty("real"), 3);
    EXPECT_EQ(z.GetProperty("IMAGINARY"), -4);
    EXPECT_EQ(z.GetProperty("Radius"), 5);
    EXPECT_DOUBLE_EQ(z.GetProperty("theta"), std::atan2(-4.0, 3.0));
    EXPECT_DOUBLE_EQ(z.GetProperty("FixedTheta"), std::atan2(-4.0, 3.0));
    z.SetProperty("Imaginary", 1e-13); // through the snapping setter
    EXPECT_EQ(z.GetProperty("Imaginary"), 0);
    EXPECT_THROW((void)z.GetProperty("Magnitude"), InvalidVariantOpError);
    // A plain real answers Real and Imaginary (as 0) but not Radius; an integer answers none of
    // them, and SetProperty on a real is refused.
    const Variant r(2.5);
    EXPECT_EQ(r.GetProperty("Real"), 2.5);
    EXPECT_EQ(r.GetProperty("Imaginary"), 0);
    EXPECT_THROW((void)r.GetProperty("Radius"), InvalidVariantOpError);
    EXPECT_THROW((void)Variant(2).GetProperty("Real"), InvalidVariantOpError);
    Variant r2(2.5);
    EXPECT_THROW(r2.SetProperty("Real", 1), InvalidVariantOpError);
}

TEST(Variant, ModuleFunctionsLeaveTheirArgument) {
    // Each function returns a new value and leaves its argument alone: sqrt(-4 + 0i) is 0 + 2i,
    // and z still holds -4 + 0i.
    const Variant z = ComplexValue(-4, 0);
    ExpectComplex(ComplexSqrt(z), 0, 2);
    ExpectComplex(z, -4, 0);
    ExpectComplex(ComplexSqrt(Variant(-4.0)), 0, 2); // a plain real is converted
    ExpectComplex(ComplexExp(Variant(0)), 1, 0);
    ExpectComplex(ComplexSqr(ComplexValue(1, 1)), 0, 2);
    // The tangent at this argument is expected to give a NaN real part, not a large finite value.
    const Variant t = ComplexTan(ComplexValue(1.5707963267948966));
    EXPECT_TRUE(std::isnan(t.ComplexData().Real()));
    // arctan(i) is expected to give an infinite imaginary part.
    EXPECT_TRUE(std::isinf(ComplexArcTan(ComplexValue(0, 1)).ComplexData().Imaginary()));
    Variant target("old");
    // ComplexValueOf overwrites the string value with a complex in place.
    ComplexValueOf(target, TComplexData(5, 6));
    ExpectComplex(target, 5, 6);
}

// Each part takes 11 bytes, real part first; StreamIn starts at pos and moves it past both parts,
// so it ends at 22.
TEST(Variant, StreamFormIsTwentyTwoBytes) {
    std::vector<std::uint8_t> bytes;
    ComplexValue(1.5, -2).StreamOut(bytes);
    const std::vector<std::uint8_t> expected = {
        0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F, // 1.5
        0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0, // -2
    };
    EXPECT_EQ(bytes, expected);
    std::size_t pos = 0;
    const Variant back = Variant::StreamIn(bytes, pos);
    EXPECT_EQ(pos, 22u);
    ExpectComplex(back, 1.5, -2);
}

} // namespace
} // namespace zul
