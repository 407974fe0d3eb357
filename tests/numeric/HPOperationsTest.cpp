// The operations of THPCalc, family by family.

#include "EngineTestSupport.h"
#include "numeric/NumericErrors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zul {
namespace {

using namespace zul::test;

// kNaN is the expected pair of parts for tan 90 degrees; kPi drives the radian, grad and polar
// cases.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

// One operation on Y and X (X on top); the result is the new X.
struct BinaryCase {
    const char* name;
    Variant y;
    Variant x;
    THPOperation op;
    VarKind kind;
    // re and im are the expected parts of the new X. kind is the variant kind it must have,
    // because some operations return a plain real or an Int64 instead of a complex value.
    double re;
    double im;
};

// gtest calls this PrintTo when printing a parameter, so failures name the row.
void PrintTo(const BinaryCase& c, std::ostream* os) {
    *os << c.name;
}

class HPBinaryOps : public testing::TestWithParam<BinaryCase> {};

// -1 sits under Y so that an operation popping both operands still leaves a value beneath. The
// result must match within 1E-12 and no error text may be set.
TEST_P(HPBinaryOps, ResultInX) {
    const BinaryCase& c = GetParam();
    THPCalc calc = Engine();
    PushAll(calc, {C(-1), c.y, c.x});
    calc.ExecOp(c.op);
    EXPECT_EQ(calc.FError, "");
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), c.kind, c.re, c.im, 1e-12));
}

// Results stay complex unless both inputs are plain reals. hpPwr uses only the real parts and
// returns a plain real, so (2+5i)^(3+9i) gives 8. Integral exponents are exact: (-2)^-3 is -0.125,
// (-1)^2147483647 is -1 and 2^-1074 reaches the smallest double. 0^0 gives 1. hpPC gives X percent
// of Y (15% of 200 is 30). hpdPC gives the change from Y to X in percent: (100-80)/80 is 25.
const BinaryCase kArithmetic[] = {
    {"add", C(7), C(2), hpAdd, VarKind::vkComplex, 9, 0},
    {"add complex", C(1, 2), C(3, -5), hpAdd, VarKind::vkComplex, 4, -3},
    {"add plain reals", R(0.5), R(0.25), hpAdd, VarKind::vkReal, 0.75, 0},
    {"add real to complex", R(3), C(1, 2), hpAdd, VarKind::vkComplex, 4, 2},
    {"subtract", C(7), C(2), hpSub, VarKind::vkComplex, 5, 0},
    {"subtract plain reals", R(7), R(2), hpSub, VarKind::vkReal, 5, 0},
    {"multiply", C(7), C(2), hpMul, VarKind::vkComplex, 14, 0},
    {"multiply complex", C(1, 2), C(3, 4), hpMul, VarKind::vkComplex, -5, 10},
    {"divide", C(7), C(2), hpDiv, VarKind::vkComplex, 3.5, 0},
    {"divide by imaginary", C(1), C(0, 2), hpDiv, VarKind::vkComplex, 0, -0.5},
    {"power", C(7), C(2), hpPwr, VarKind::vkReal, 49, 0},
    {"power of the real parts", C(2, 5), C(3, 9), hpPwr, VarKind::vkReal, 8, 0},
    {"negative integral power", R(-2), R(-3), hpPwr, VarKind::vkReal, -0.125, 0},
    {"zero to the zero", R(0), R(0), hpPwr, VarKind::vkReal, 1, 0},
    {"zero to a fraction", R(0), R(0.5), hpPwr, VarKind::vkReal, 0, 0},
    {"fractional power", R(2), R(0.5), hpPwr, VarKind::vkReal, std::sqrt(2.0), 0},
    {"largest integral power", R(-1), R(2147483647), hpPwr, VarKind::vkReal, -1, 0},
    {"power down to the smallest double", R(2), R(-1074), hpPwr, VarKind::vkReal, 0x1p-1074, 0},
    {"percent of Y", C(200), C(15), hpPC, VarKind::vkComplex, 30, 0},
    {"percent of plain reals", R(200), R(15), hpPC, VarKind::vkReal, 30, 0},
    {"percent change", C(80), C(100), hpdPC, VarKind::vkComplex, 25, 0},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, HPBinaryOps, testing::ValuesIn(kArithmetic));

// Comparisons order the magnitudes of the real parts.
const BinaryCase kComparisons[] = {
    {"-3 < 2 is false", C(-3), C(2), hpLss, VarKind::vkComplex, 0, 0},
    {"2 < -3 is true", C(2), C(-3), hpLss, VarKind::vkComplex, 1, 0},
    {"-3 <> 3 is false", C(-3), C(3), hpNEq, VarKind::vkComplex, 0, 0},
    {"-3 = 3", C(-3), C(3), hpEql, VarKind::vkComplex, 1, 0},
    {"imaginary parts ignored", C(1, 5), C(1, -2), hpEql, VarKind::vkComplex, 1, 0},
    {"4 > 3", C(4), C(3), hpGtr, VarKind::vkComplex, 1, 0},
    {"3 > 3 is false", C(3), C(3), hpGtr, VarKind::vkComplex, 0, 0},
    {"3 >= 3", C(3), C(3), hpGEq, VarKind::vkComplex, 1, 0},
    {"2 >= 3 is false", C(2), C(3), hpGEq, VarKind::vkComplex, 0, 0},
    {"3 <= 3", R(3), R(-3), hpLEq, VarKind::vkComplex, 1, 0},
    {"4 <= 3 is false", C(4), C(3), hpLEq, VarKind::vkComplex, 0, 0},
};
// A true comparison leaves complex 1 and a false one complex 0, even for plain-real inputs. Y is
// the left operand, so 2 < -3 compares 2 with 3 and holds.
INSTANTIATE_TEST_SUITE_P(Comparisons, HPBinaryOps, testing::ValuesIn(kComparisons));

// One operation on X; the result is the new X, Y stays.
struct UnaryCase {
    const char* name;
    // trig sets the engine's TrigMode for the row, so angles are read and returned in degrees,
    // radians or grads.
    THPTrigMode trig;
    Variant x;
    THPOperation op;
    VarKind kind;
    double re;
    double im;
};

void PrintTo(const UnaryCase& c, std::ostream* os) {
    *os << c.name;
}

class HPUnaryOps : public testing::TestWithParam<UnaryCase> {};

// 17 must still be Y afterwards, which shows that a unary operation replaces only X.
TEST_P(HPUnaryOps, ResultInXWithYInPlace) {
    const UnaryCase& c = GetParam();
    THPCalc calc = Engine();
    calc.TrigMode = c.trig;
    PushAll(calc, {C(-1), C(17), c.x});
    calc.ExecOp(c.op);
    EXPECT_EQ(calc.FError, "");
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), c.kind, c.re, c.im, 1e-12));
    EXPECT_TRUE(ScalarIs(calc.StackEntry(1), VarKind::vkComplex, 17, 0));
}

// The angle unit follows TrigMode in both directions: sin 100 grad is 1 and acos -1 grad is 200. A
// plain-real input still yields a complex result. asin of 2 gives a complex result whose imaginary
// part is scaled into degrees like the real part. hpToRad and hpToDeg convert whatever the mode
// is, scale both parts, and keep a plain real's kind.
const UnaryCase kTrigonometry[] = {
    {"sin 90 deg", hpDeg, C(90), hpSin, VarKind::vkComplex, 1, 0},
    {"sin of a plain real", hpDeg, R(30), hpSin, VarKind::vkComplex, 0.5, 0},
    {"asin 1 deg", hpDeg, C(1), hpInvSin, VarKind::vkComplex, 90, 0},
    {"cos 60 deg", hpDeg, C(60), hpCos, VarKind::vkComplex, 0.5, 0},
    {"acos 0 deg", hpDeg, C(0), hpInvCos, VarKind::vkComplex, 90, 0},
    {"tan 45 deg", hpDeg, C(45), hpTan, VarKind::vkComplex, 1, 0},
    {"tan 90 deg is NaN", hpDeg, C(90), hpTan, VarKind::vkComplex, kNaN, kNaN},
    {"atan 1 deg", hpDeg, C(1), hpInvTan, VarKind::vkComplex, 45, 0},
    {"sin pi/2 rad", hpRad, C(kPi / 2), hpSin, VarKind::vkComplex, 1, 0},
    {"asin 1 rad", hpRad, C(1), hpInvSin, VarKind::vkComplex, kPi / 2, 0},
    {"sin 100 grad", hpGrad, C(100), hpSin, VarKind::vkComplex, 1, 0},
    {"acos -1 grad", hpGrad, C(-1), hpInvCos, VarKind::vkComplex, 200, 0},
    {"asin 2 deg leaves the real line", hpDeg, C(2), hpInvSin, VarKind::vkComplex, 90,
     -std::log(2 + std::sqrt(3.0)) * 57.29577951308232},
    {"to radians ignores the trig mode", hpGrad, C(180), hpToRad, VarKind::vkComplex, kPi, 0},
    {"to radians keeps a plain real", hpDeg, R(180), hpToRad, VarKind::vkReal, kPi, 0},
    {"to degrees", hpRad, C(kPi, kPi), hpToDeg, VarKind::vkComplex, 180, 180},
};
INSTANTIATE_TEST_SUITE_P(Trigonometry, HPUnaryOps, testing::ValuesIn(kTrigonometry));

// ln, log10, abs and 10^x read only the real part and return a plain real, so ln(1+5i) is 0 and
// abs(3+4i) is 3. exp, square and square root are fully complex: sqrt(3+4i) is 2+i. int truncates
// toward zero into an Int64, and frac keeps the imaginary part. 10^x narrows its exponent to float
// first. hpToHMS turns 1.2575 h, which is 1 h 15 min 27 s, into 1.1527, and hpToH reverses it.
const UnaryCase kFunctions[] = {
    {"ln", hpDeg, C(std::exp(2.0)), hpLn, VarKind::vkReal, 2, 0},
    {"ln of the real part", hpDeg, C(1, 5), hpLn, VarKind::vkReal, 0, 0},
    {"log10", hpDeg, C(1000), hpLog10, VarKind::vkReal, 3, 0},
    {"change sign", hpDeg, C(3, -4), hpCHS, VarKind::vkComplex, -3, 4},
    {"change sign of a plain real", hpDeg, R(2), hpCHS, VarKind::vkReal, -2, 0},
    {"exp", hpDeg, C(0, kPi), hpExp, VarKind::vkComplex, -1, 0},
    {"exp of a plain real", hpDeg, R(1), hpExp, VarKind::vkComplex, std::exp(1.0), 0},
    {"square", hpDeg, C(1, 1), hpSqr, VarKind::vkComplex, 0, 2},
    {"square root of -4", hpDeg, C(-4), hpSqrt, VarKind::vkComplex, 0, 2},
    {"square root of 3+4i", hpDeg, C(3, 4), hpSqrt, VarKind::vkComplex, 2, 1},
    {"abs ignores the imaginary part", hpDeg, C(3, 4), hpAbs, VarKind::vkReal, 3, 0},
    {"abs of a negative", hpDeg, C(-2.5), hpAbs, VarKind::vkReal, 2.5, 0},
    {"int truncates toward zero", hpDeg, C(-2.7), hpInt, VarKind::vkInt64, -2, 0},
    {"int of a large value", hpDeg, R(9.2e18), hpInt, VarKind::vkInt64, 9.2e18, 0},
    {"frac", hpDeg, C(-2.75), hpFrac, VarKind::vkComplex, -0.75, 0},
    {"frac keeps the imaginary part", hpDeg, C(3.5, 2), hpFrac, VarKind::vkComplex, 0.5, 2},
    {"frac of a plain real", hpDeg, R(1.25), hpFrac, VarKind::vkReal, 0.25, 0},
    {"ten to a power", hpDeg, C(3), hpPwr10, VarKind::vkReal, 1000, 0},
    {"ten to a binary32 exponent", hpDeg, C(0.1), hpPwr10, VarKind::vkReal,
     std::pow(10.0L, static_cast<long double>(0.1f)), 0},
    {"to hours-minutes-seconds", hpDeg, C(1.5), hpToHMS, VarKind::vkComplex, 1.3, 0},
    {"to hours-minutes-seconds with seconds", hpDeg, C(1.2575), hpToHMS, VarKind::vkComplex, 1.1527,
     0},
    {"to hours", hpDeg, C(1.3), hpToH, VarKind::vkReal, 1.5, 0},
    {"to hours with seconds", hpDeg, C(1.1527), hpToH, VarKind::vkReal, 1.2575, 0},
};
INSTANTIATE_TEST_SUITE_P(Functions, HPUnaryOps, testing::ValuesIn(kFunctions));

// Operations that rearrange the stack: values bottom to top before, X to T after.
TEST(HPStackOps, Rearrangements) {
    const struct {
        const char* name;
        THPOperation op;
        double after[4];
    } kCases[] = {
        {"enter", hpEnter, {4, 4, 3, 2}},         {"exchange", hpExc, {3, 4, 2, 1}},
        {"roll down", hpStackDown, {3, 2, 1, 4}}, {"roll up", hpStackUp, {1, 4, 3, 2}},
        {"drop", hpFact, {3, 2, 1, 1}},
    };
    // Every row starts from 1, 2, 3, 4 with 4 in X. Enter copies X into Y and loses the old T, and
    // exchange swaps X and Y. Roll down moves X to T and roll up moves T to X. The drop row pops X
    // and duplicates T.
    for (const auto& c : kCases) {
        THPCalc calc = Engine();
        PushAll(calc, {C(1), C(2), C(3), C(4)});
        calc.ExecOp(c.op);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(ScalarIs(calc.StackEntry(i), VarKind::vkComplex, c.after[i], 0))
                << c.name << " " << i;
        }
    }
}

// Roll down leaves the tag stack untouched, so tiVector stays on top; roll up then pushes a
// tiDouble tag above it.
TEST(HPStackOps, RollDownLeavesTheKindStackAndRollUpPushesATag) {
    THPCalc calc = Engine();
    PushAll(calc, {C(1), C(2)});
    calc.PushVector(Vec({1}));
    calc.ExecOp(hpStackDown);
    EXPECT_EQ(calc.TypeInfoEntry(0), tiVector);
    calc.ExecOp(hpStackUp);
    EXPECT_EQ(calc.TypeInfoEntry(0), tiDouble);
    EXPECT_EQ(calc.TypeInfoEntry(1), tiVector);
}

// Exchange pushes two tiDouble tags over the existing tags even when both entries were vectors.
TEST(HPStackOps, ExchangePushesTwoScalarTags) {
    THPCalc calc = Engine();
    calc.PushVector(Vec({1}));
    calc.PushVector(Vec({2}));
    calc.ExecOp(hpExc);
    EXPECT_EQ(calc.TypeInfoEntry(0), tiDouble);
    EXPECT_EQ(calc.TypeInfoEntry(1), tiDouble);
    EXPECT_EQ(calc.TypeInfoEntry(2), tiVector);
}

// Percent replaces only X; Y keeps 200.
TEST(HPStackOps, PercentKeepsYUnderTheResult) {
    THPCalc calc = Engine();
    PushAll(calc, {C(200), C(15)});
    calc.ExecOp(hpPC);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 30, 0));
    EXPECT_TRUE(ScalarIs(calc.StackEntry(1), VarKind::vkComplex, 200, 0));
}

// hpToPol reads y from Y and x from X. It puts the radius, 5 for (3, 4), in X as a plain real and
// the angle in Y in degrees, the default mode. hpToRect takes the pair back to x = 3 and y = 4.
// With radians, angle pi/2 and radius 2 give x = 0 in X and y = 2 in Y.
TEST(HPStackOps, PolarAndRectangularUndoEachOther) {
    THPCalc calc = Engine();
    PushAll(calc, {C(4), C(3)}); // y = 4, x = 3
    calc.ExecOp(hpToPol);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkReal, 5, 0));
    EXPECT_TRUE(
        ScalarIs(calc.StackEntry(1), VarKind::vkComplex, std::atan2(4.0, 3.0) * 180 / kPi, 0));
    calc.ExecOp(hpToRect);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkReal, 3, 0));
    EXPECT_TRUE(ScalarIs(calc.StackEntry(1), VarKind::vkReal, 4, 0));

    THPCalc rad = Engine();
    rad.TrigMode = hpRad;
    PushAll(rad, {C(kPi / 2), C(2)}); // angle in Y, radius in X
    rad.ExecOp(hpToRect);
    EXPECT_TRUE(ScalarIs(rad.StackEntry(0), VarKind::vkComplex, 0, 0));
    EXPECT_TRUE(ScalarIs(rad.StackEntry(1), VarKind::vkComplex, 2, 0));
}

// Matrix times matrix yields a tiMatrix result, for example 19 = 1*5 + 2*7. Matrix times vector
// yields a tiVector result: (1+2, 3+4) = (3, 7). KillZeros only shortens the second expected text.
TEST(HPMatrixOps, MultiplyByKind) {
    THPCalc calc = Engine();
    calc.PushMatrix(Mat({{1, 2}, {3, 4}}));
    calc.PushMatrix(Mat({{5, 6}, {7, 8}}));
    calc.ExecOp(hpMul);
    EXPECT_EQ(calc.FError, "");
    EXPECT_EQ(calc.TypeInfoEntry(0), tiMatrix);
    EXPECT_EQ(calc.Display(), "\r\n((19.000000000, 22.000000000),\r\n(43.000000000, "
                              "50.000000000))\r\n");

    calc.PushMatrix(Mat({{1, 2}, {3, 4}}));
    calc.PushVector(Vec({1, 1}));
    calc.ExecOp(hpMul);
    calc.KillZeros = true;
    EXPECT_EQ(calc.TypeInfoEntry(0), tiVector);
    EXPECT_EQ(calc.Display(), "\r\n(3, 7)\r\n");
}

// Multiplying a 2x3 by a 2x3 sets the error text and pops both operands, so the 1x1 matrix pushed
// first is back on top.
TEST(HPMatrixOps, WrongDimensionsLoseBothMatrices) {
    THPCalc calc = Engine();
    calc.PushMatrix(Mat({{9}}));
    calc.PushMatrix(Mat({{1, 2, 3}, {4, 5, 6}}));
    calc.PushMatrix(Mat({{1, 2, 3}, {4, 5, 6}}));
    calc.ExecOp(hpMul);
    EXPECT_EQ(calc.FError, "wrong matrix dimensions");
    EXPECT_TRUE(ScalarIs(calc.MatrixEntry(0)[0][0], VarKind::vkComplex, 9, 0));
}

// When the tags do not describe a valid product, hpMul only pops tags. It leaves X and the error
// text unchanged, and the short vector is handled this way too. tagsBefore records the tag stack
// so the expected top can be read back after the pops.
TEST(HPMatrixOps, MismatchedKindsOnlyDropTheTags) {
    const struct {
        const char* name;
        void (*setup)(THPCalc&);
    } kCases[] = {
        {"scalar times matrix",
         [](THPCalc& c) {
             c.Push(C(2));
             c.PushMatrix(Mat({{1}}));
         }},
        {"matrix times scalar",
         [](THPCalc& c) {
             c.PushMatrix(Mat({{1}}));
             c.Push(C(2));
             c.PushTypeInfo(tiMatrix); // a matrix tag over a scalar tag
         }},
        {"vector times vector",
         [](THPCalc& c) {
             c.PushVector(Vec({1}));
             c.PushVector(Vec({2}));
         }},
        {"range", [](THPCalc& c) { c.PushTypeInfo(tiRange); }},
        {"matrix times short vector",
         [](THPCalc& c) {
             c.PushMatrix(Mat({{1, 2}, {3, 4}}));
             c.PushVector(Vec({1, 2, 3}));
         }},
    };
    for (const auto& c : kCases) {
        THPCalc calc = Engine();
        PushAll(calc, {C(5), C(6)});
        c.setup(calc);
        THPTypeInfo tagsBefore[4];
        for (int i = 0; i < 4; ++i) {
            tagsBefore[i] = calc.TypeInfoEntry(i);
        }
        const Variant xBefore = calc.StackEntry(0);
        calc.ExecOp(hpMul);
        EXPECT_EQ(calc.FError, "") << c.name;
        EXPECT_TRUE(ScalarIs(calc.StackEntry(0), xBefore.Kind(), xBefore.ToReal(), 0)) << c.name;
        // The top tags are gone; nothing was pushed.
        const bool singleTag = std::string(c.name) == "range";
        // The range row pushed a single tag, so tagsBefore[1] should surface; the other rows
        // expect two tags to be gone.
        EXPECT_EQ(calc.TypeInfoEntry(0), tagsBefore[singleTag ? 1 : 2]) << c.name;
    }
}

// The inverse of [[4,7],[2,6]] uses determinant 10 and gives [[0.6,-0.7],[-0.2,0.4]]; the identity
// inverts to itself. On a scalar hpInv takes the reciprocal and keeps the kind: complex 4 gives
// 0.25 and plain real 8 gives 0.125.
TEST(HPMatrixOps, InverseByKind) {
    THPCalc calc = Engine();
    calc.KillZeros = true;
    calc.PushMatrix(Mat({{4, 7}, {2, 6}}));
    calc.ExecOp(hpInv);
    EXPECT_EQ(calc.Display(), "\r\n((0.6, -0.7),\r\n(-0.2, 0.4))\r\n");
    calc.PushMatrix(Mat({{1, 0}, {0, 1}}));
    calc.ExecOp(hpInv);
    EXPECT_EQ(calc.Display(), "\r\n((1, 0),\r\n(0, 1))\r\n");
    calc.Push(C(4));
    calc.ExecOp(hpInv);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 0.25, 0));
    calc.Push(R(8));
    calc.ExecOp(hpInv);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkReal, 0.125, 0));
}

// A matrix whose real parts are all zero makes hpInv throw GeneralError. The matrix and its tag
// are popped before the throw reaches the caller.
TEST(HPMatrixOps, InverseOfImaginaryMatrixIsSingular) {
    THPCalc calc = Engine();
    TComplexMatrix m;
    m.Append(TComplexArray{C(0, 1), C(0)});
    m.Append(TComplexArray{C(0), C(0, 1)});
    calc.PushMatrix(m);
    EXPECT_THROW(calc.ExecOp(hpInv), GeneralError);
    // The matrix and its tag are gone.
    EXPECT_TRUE(calc.MatrixEntry(0).empty());
    EXPECT_EQ(calc.TypeInfoEntry(0), tiDouble);
}

// hpSum pops a vector and leaves the sum of its elements as complex X under a tiDouble tag. hpLen
// leaves the element count, and an empty vector sums to 0.
TEST(HPVectorOps, SumAndLength) {
    THPCalc calc = Engine();
    calc.Push(C(9));
    calc.PushVector(Vec({1, 2, 3}));
    calc.ExecOp(hpSum);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 6, 0));
    EXPECT_TRUE(calc.VectorEntry(0).empty());
    EXPECT_EQ(calc.TypeInfoEntry(0), tiDouble);

    calc.PushVector(Vec({5, 5, 5, 5}));
    calc.ExecOp(hpLen);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 4, 0));

    calc.PushVector(TComplexArray());
    calc.ExecOp(hpSum);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 0, 0));
}

// With a scalar tag on top, hpSum only pops that tag: X stays 7 and the vector below keeps its two
// elements and its tag.
TEST(HPVectorOps, SumOfAScalarOnlyDropsTheTag) {
    THPCalc calc = Engine();
    calc.PushVector(Vec({1, 2}));
    calc.Push(C(7));
    calc.ExecOp(hpSum);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 7, 0));
    EXPECT_EQ(calc.TypeInfoEntry(0), tiVector);
    EXPECT_EQ(calc.VectorEntry(0).size(), 2u);
}

TEST(HPOps, EveryOperationRunsOnAFreshEngine) {
    // Complex zeros everywhere: each operation either completes, reports its error text, or
    // raises a NumericError, and never leaves the stacks in a state Display cannot show.
    for (int op = 0; op < kHPOperationCount; ++op) {
        THPCalc calc = Engine();
        try {
            // The cast walks every enumerator value below kHPOperationCount, each on its own fresh
            // engine.
            calc.ExecOp(static_cast<THPOperation>(op));
        } catch (const NumericError&) {
        }
        calc.Reset();
        EXPECT_FALSE(calc.Display().empty()) << op;
    }
}

// Values from kHPOperationCount to 255 name no operation. ExecOp must leave Input, FError, X and Y
// exactly as they were.
TEST(HPOps, AnUnknownOperationChangesNothing) {
    THPCalc calc = Engine();
    PushAll(calc, {C(1), C(2)});
    // Input starts false so that any switch to true would be caught.
    calc.Input = false;
    for (int op = kHPOperationCount; op < 256; ++op) {
        calc.ExecOp(static_cast<THPOperation>(op));
    }
    EXPECT_FALSE(calc.Input);
    EXPECT_EQ(calc.FError, "");
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 2, 0));
    EXPECT_TRUE(ScalarIs(calc.StackEntry(1), VarKind::vkComplex, 1, 0));
}

} // namespace
} // namespace zul
