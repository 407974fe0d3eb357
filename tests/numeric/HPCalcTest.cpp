// The stacks of THPCalc and the frame of ExecOp.

#include "EngineTestSupport.h"
#include "numeric/NumericErrors.h"

#include <gtest/gtest.h>

namespace zul {
namespace {

using namespace zul::test;

// A fresh engine holds complex zero with a tiDouble tag in each of its kDepth entries, empty array
// stacks, fixed display with 9 decimals, degree mode and no error text.
TEST(HPCalcStacks, FreshEngine) {
    THPCalc calc = Engine();
    for (int i = 0; i < THPCalc::kDepth; ++i) {
        EXPECT_TRUE(ScalarIs(calc.StackEntry(i), VarKind::vkComplex, 0, 0)) << i;
        EXPECT_EQ(calc.TypeInfoEntry(i), tiDouble) << i;
        EXPECT_TRUE(calc.MatrixEntry(i).empty());
        EXPECT_TRUE(calc.VectorEntry(i).empty());
    }
    EXPECT_EQ(calc.LastX, 0);
    EXPECT_EQ(calc.Mode, hpFix);
    EXPECT_EQ(calc.TrigMode, hpDeg);
    EXPECT_EQ(calc.FixLen, 9);
    EXPECT_FALSE(calc.KillZeros);
    EXPECT_EQ(calc.FError, "");
    EXPECT_EQ(calc.Display(), "0.000000000");
}

TEST(HPCalcStacks, PushLosesTheBottomEntry) {
    THPCalc calc = Engine();
    // Entry 0 is X; the fifth push moves the first value, 1, off the four entries shown.
    PushAll(calc, {C(1), C(2), C(3), C(4), C(5)});
    const double expected[] = {5, 4, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ScalarIs(calc.StackEntry(i), VarKind::vkComplex, expected[i], 0)) << i;
    }
}

// Each pop shifts the entries down and copies the bottom into the slot freed above it, so after
// three pops all four entries hold 2 and later pops keep returning 2.
TEST(HPCalcStacks, PopDuplicatesTheBottomEntry) {
    THPCalc calc = Engine();
    PushAll(calc, {C(1), C(2), C(3), C(4), C(5)});
    EXPECT_TRUE(ScalarIs(calc.Pop(), VarKind::vkComplex, 5, 0));
    EXPECT_TRUE(ScalarIs(calc.Pop(), VarKind::vkComplex, 4, 0));
    EXPECT_TRUE(ScalarIs(calc.Pop(), VarKind::vkComplex, 3, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ScalarIs(calc.StackEntry(i), VarKind::vkComplex, 2, 0)) << i;
    }
    EXPECT_TRUE(ScalarIs(calc.Pop(), VarKind::vkComplex, 2, 0));
    EXPECT_TRUE(ScalarIs(calc.Pop(), VarKind::vkComplex, 2, 0));
}

// Tags move only with pushes and with PushTypeInfo and PopTypeInfo; Pop, PopMatrix and PopVector
// leave them. After popping all three values the top tag still says tiMatrix, so code that pops
// values must pop the matching tags itself.
TEST(HPCalcStacks, KindStackIsNotKeptInStep) {
    THPCalc calc = Engine();
    calc.Push(C(1));
    calc.PushVector(Vec({1, 2}));
    calc.PushMatrix(Mat({{1}}));
    EXPECT_EQ(calc.TypeInfoEntry(0), tiMatrix);
    EXPECT_EQ(calc.TypeInfoEntry(1), tiVector);
    EXPECT_EQ(calc.TypeInfoEntry(2), tiDouble);
    calc.Pop();
    calc.PopMatrix();
    calc.PopVector();
    // Pops leave the tags alone.
    EXPECT_EQ(calc.TypeInfoEntry(0), tiMatrix);
    calc.PushTypeInfo(tiRange);
    EXPECT_EQ(calc.PopTypeInfo(), tiRange);
    EXPECT_EQ(calc.PopTypeInfo(), tiMatrix);
    EXPECT_EQ(calc.PopTypeInfo(), tiVector);
    EXPECT_EQ(calc.PopTypeInfo(), tiDouble);
    // The bottom tag (the fresh engine's tiDouble) is duplicated from here on.
    EXPECT_EQ(calc.PopTypeInfo(), tiDouble);
    EXPECT_EQ(calc.PopTypeInfo(), tiDouble);
}

// A push stores a copy, so later changes to the caller's matrix or vector do not reach the stacked
// one. A pop hands back the stacked array itself, sharing storage with what MatrixEntry or
// VectorEntry returned before.
TEST(HPCalcStacks, PushesCopyAndPopsHandOutTheStackedArray) {
    THPCalc calc = Engine();
    TComplexMatrix m = Mat({{1, 2}, {3, 4}});
    calc.PushMatrix(m);
    m[0][0] = C(99);
    EXPECT_TRUE(ScalarIs(calc.MatrixEntry(0)[0][0], VarKind::vkComplex, 1, 0));
    const TComplexMatrix stacked = calc.MatrixEntry(0);
    const TComplexMatrix popped = calc.PopMatrix();
    EXPECT_TRUE(popped.SharesStorageWith(stacked));

    TComplexArray v = Vec({1, 2, 3});
    calc.PushVector(v);
    v[1] = C(-5);
    EXPECT_TRUE(ScalarIs(calc.VectorEntry(0)[1], VarKind::vkComplex, 2, 0));
    const TComplexArray stackedVector = calc.VectorEntry(0);
    EXPECT_TRUE(calc.PopVector().SharesStorageWith(stackedVector));
}

TEST(HPCalcStacks, ArrayPopsDuplicateTheBottomAsACopy) {
    THPCalc calc = Engine();
    for (double k = 1; k <= 4; ++k) {
        calc.PushMatrix(Mat({{k}}));
        calc.PushVector(Vec({k}));
    }
    for (int n = 0; n < 3; ++n) {
        calc.PopMatrix();
        calc.PopVector();
    }
    // All four entries now hold the old bottom value 1, each in storage of its own.
    TComplexMatrix popped = calc.PopMatrix();
    const TComplexArray poppedVector = calc.PopVector();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(ScalarIs(calc.MatrixEntry(i)[0][0], VarKind::vkComplex, 1, 0)) << i;
        EXPECT_FALSE(popped.SharesStorageWith(calc.MatrixEntry(i))) << i;
        EXPECT_FALSE(poppedVector.SharesStorageWith(calc.VectorEntry(i))) << i;
    }
    popped[0][0] = C(7);
    EXPECT_TRUE(ScalarIs(calc.MatrixEntry(0)[0][0], VarKind::vkComplex, 1, 0));
}

// After three pops all entries hold 2 as separate copies; hpInv then inverts entry 0 alone.
TEST(HPCalcStacks, InverseOfADuplicatedBottomLeavesTheOtherEntriesAlone) {
    THPCalc calc = Engine();
    for (double k = 2; k <= 5; ++k) {
        calc.PushMatrix(Mat({{k}}));
    }
    for (int n = 0; n < 3; ++n) {
        calc.PopMatrix();
    }
    calc.ExecOp(hpInv); // the top tag is still the last push's tiMatrix
    EXPECT_TRUE(ScalarIs(calc.MatrixEntry(0)[0][0], VarKind::vkComplex, 0.5, 0));
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(ScalarIs(calc.MatrixEntry(i)[0][0], VarKind::vkComplex, 2, 0)) << i;
    }
}

// ExecOp catches the division by zero and stores its text in FError. X and Y were already taken
// and nothing was pushed, so 9 and 8 move down into X and Y. The next operation clears FError.
TEST(HPCalcFrame, DivisionByZeroSetsTheErrorText) {
    THPCalc calc = Engine();
    PushAll(calc, {C(8), C(9), C(2), C(0)});
    calc.ExecOp(hpDiv);
    EXPECT_EQ(calc.FError, "Divide by 0");
    // X and Y are gone, nothing was pushed.
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkComplex, 9, 0));
    EXPECT_TRUE(ScalarIs(calc.StackEntry(1), VarKind::vkComplex, 8, 0));
    calc.ExecOp(hpEnter);
    EXPECT_EQ(calc.FError, "");
}

TEST(HPCalcFrame, FailuresInsideTheArithmeticBecomeErrorTexts) {
    const struct {
        const char* name;
        Variant y;
        Variant x;
        THPOperation op;
        const char* error;
    } kCases[] = {
        {"real overflow", R(1e300), R(1e300), hpMul, "Overflow"},
        {"complex overflow", C(1e300), C(1e300), hpMul, "Overflow"},
        {"exp overflow", C(0), C(1000), hpExp, "Overflow"},
        {"power overflow", R(10), R(400), hpPwr, "Overflow"},
        {"ten to a huge power", C(0), C(1e39), hpPwr10, "Overflow"},
        {"zero to a negative power", R(0), R(-1), hpPwr, "Divide by 0"},
        {"complex divisor too small", C(1), C(1e-11), hpDiv, "Divide by 0"},
        {"percent change from zero", C(0), C(5), hpdPC, "Divide by 0"},
        {"integer overflow", C(0), Variant(std::int64_t{-9223372036854775807 - 1}), hpCHS,
         "Overflow"},
        {"ln of zero", C(0), C(0), hpLn, "ln(0)"},
        {"log of zero", C(0), R(1e-17), hpLog10, "log(0)"},
        {"inverse of zero", C(0), C(0, 1e-17), hpInv, "Divide by 0"},
    };
    // Each case has 42 beneath Y so that the operands are not bottom duplicates. These failures
    // come back as FError texts rather than exceptions, with Input left false. Some magnitudes
    // count as zero here: a complex divisor of 1e-11, a real 1e-17 for hpLog10 and an imaginary
    // 1e-17 for hpInv. Negating the smallest int64 overflows.
    for (const auto& c : kCases) {
        THPCalc calc = Engine();
        PushAll(calc, {C(42), c.y, c.x});
        calc.Input = false;
        calc.ExecOp(c.op);
        EXPECT_EQ(calc.FError, c.error) << c.name;
        EXPECT_FALSE(calc.Input) << c.name;
    }
}

TEST(HPCalcFrame, OtherFailuresReachTheCaller) {
    const struct {
        const char* name;
        Variant x;
        THPOperation op;
        NumericError::Kind kind;
    } kCases[] = {
        {"ln of a negative real", C(-1), hpLn, NumericError::Kind::InvalidOp},
        {"log of a negative real", R(-1), hpLog10, NumericError::Kind::InvalidOp},
        {"fractional power of a negative real", R(0.5), hpPwr, NumericError::Kind::InvalidOp},
        {"integer beyond 64 bits", C(1e19), hpInt, NumericError::Kind::InvalidOp},
        {"arctangent of i in degrees", C(0, 1), hpInvTan, NumericError::Kind::InvalidOp},
    };
    // These errors leave ExecOp as a NumericError of kind InvalidOp with FError still empty, so
    // the caller has to catch them.
    for (const auto& c : kCases) {
        THPCalc calc = Engine();
        PushAll(calc, {C(-2), c.x});
        try {
            calc.ExecOp(c.op);
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const NumericError& e) {
            EXPECT_EQ(e.GetKind(), c.kind) << c.name << ": " << e.what();
        }
        EXPECT_EQ(calc.FError, "") << c.name;
    }
}

TEST(HPCalcFrame, SingularMatrixReachesTheCaller) {
    THPCalc calc = Engine();
    calc.PushMatrix(Mat({{1, 2}, {2, 4}}));
    try {
        // An inverse of a singular matrix also leaves ExecOp as a NumericError, carrying the text
        // checked below.
        calc.ExecOp(hpInv);
        ADD_FAILURE() << "nothing raised";
    } catch (const NumericError& e) {
        EXPECT_STREQ(e.what(), "gaussj: Singular Matrix");
    }
}

TEST(HPCalcFrame, LastXHoldsTheRealPartOfTheOldX) {
    const THPOperation kOps[] = {hpAdd, hpSin, hpFact, hpEnter, hpRandom, hpSum, hpCHS, hpDiv};
    // For each listed operation, including hpEnter and hpRandom, LastX ends as 2.5: only the real
    // part of the X before the call is kept.
    for (const THPOperation op : kOps) {
        THPCalc calc = Engine();
        PushAll(calc, {C(3), C(2.5, -7)});
        calc.ExecOp(op);
        EXPECT_EQ(calc.LastX, 2.5) << op;
    }
    THPCalc calc = Engine();
    PushAll(calc, {C(3), C(4)});
    calc.ExecOp(hpAdd);
    // hpLastX pushes LastX as a real-kind value and sets LastX from the old X, which is also 4, so
    // a second hpLastX pushes 4 again.
    calc.ExecOp(hpLastX);
    EXPECT_EQ(calc.LastX, 4);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkReal, 4, 0));
    calc.ExecOp(hpLastX);
    EXPECT_TRUE(ScalarIs(calc.StackEntry(0), VarKind::vkReal, 4, 0));
}

TEST(HPCalcFrame, ConvertAngleScalesTheWholeComplexValue) {
    const struct {
        THPTrigMode mode;
        bool into;
        double factor;
    } kCases[] = {
        {hpDeg, true, 0.017453292519943295},
        {hpDeg, false, 57.29577951308232},
        {hpGrad, true, 0.015707963267948967},
        {hpGrad, false, 63.66197723675813},
        {hpRad, true, 1},
        {hpRad, false, 1},
    };
    // ConvertAngle multiplies both parts by one factor of the trig mode: pi/180 from degrees and
    // pi/200 from grads into radians, their inverses back, and 1 in radians. A tolerance of 0
    // demands the exact products.
    for (const auto& c : kCases) {
        THPCalc calc = Engine();
        calc.TrigMode = c.mode;
        const Variant v = calc.ConvertAngle(C(2, -3), c.into);
        EXPECT_TRUE(ScalarIs(v, VarKind::vkComplex, 2 * c.factor, -3 * c.factor, 0))
            << c.mode << c.into;
    }
    THPCalc calc = Engine();
    // A real-kind input comes back complex: 90 degrees gives pi/2 + 0i.
    EXPECT_TRUE(
        ScalarIs(calc.ConvertAngle(R(90), true), VarKind::vkComplex, 1.5707963267948966, 0));
}

TEST(HPCalcFrame, ResetClearsTheErrorOnly) {
    THPCalc calc = Engine();
    PushAll(calc, {C(1), C(0)});
    calc.ExecOp(hpDiv);
    calc.DisplayLines = 3;
    calc.FixLen = 4;
    // Reset clears FError and DisplayLines but leaves FixLen as set.
    calc.Reset();
    EXPECT_EQ(calc.FError, "");
    EXPECT_EQ(calc.DisplayLines, 0);
    EXPECT_EQ(calc.FixLen, 4);
}

TEST(HPCalcFrame, RandomNumbersAreUniformInTheUnitInterval) {
    THPCalc calc = Engine();
    double sum = 0;
    constexpr int kDraws = 4000;
    for (int k = 0; k < kDraws; ++k) {
        // hpRandom pushes a real-kind value in [0, 1) each time, so popping it keeps the stack
        // from filling with draws.
        calc.ExecOp(hpRandom);
        const Variant r = calc.Pop();
        ASSERT_EQ(r.Kind(), VarKind::vkReal);
        ASSERT_GE(r.ToReal(), 0);
        ASSERT_LT(r.ToReal(), 1);
        sum += r.ToReal();
    }
    // The mean of 4000 uniform draws lies within 0.5 +- 0.03 with overwhelming probability.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.03);
    THPCalc other = Engine();
    calc.ExecOp(hpRandom);
    other.ExecOp(hpRandom);
    // Two fresh engines draw different first values, so the engines do not share one fixed
    // starting sequence.
    EXPECT_NE(calc.StackEntry(0).ToReal(), other.StackEntry(0).ToReal());
}

} // namespace
} // namespace zul
