#pragma once

#include "numeric/ComplexArrays.h"
#include "numeric/Variant.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace zul {

// Display mode of numbers.
enum THPMode : std::uint8_t { hpFix, hpSci, hpEng };

// Angle unit of the trigonometric operations.
enum THPTrigMode : std::uint8_t { hpDeg, hpRad, hpGrad };

// Kind of a stacked entry. tiRange marks a range name pushed by the parser; the engine treats
// it as a scalar tag.
enum THPTypeInfo : std::uint8_t { tiDouble, tiMatrix, tiVector, tiRange };

// The operations of ExecOp. The ordinals are fixed: hpAdd is 0, hpToH is 44.
enum THPOperation : std::uint8_t {
    hpAdd,       // X + Y
    hpSub,       // Y - X
    hpMul,       // by kind: scalars, matrix x matrix, matrix x vector
    hpDiv,       // Y / X
    hpEnter,     // duplicate X
    hpPwr,       // Re(Y) ^ Re(X), plain real
    hpPwr10,     // 10 ^ Re(X) (exponent rounded to binary32), plain real
    hpInv,       // by kind: 1 / X or the inverse matrix
    hpSin,       // sin, cos, tan of X in TrigMode, and their inverses
    hpInvSin,    //
    hpCos,       //
    hpInvCos,    //
    hpTan,       //
    hpInvTan,    //
    hpExc,       // exchange X and Y
    hpLn,        // ln Re(X), plain real
    hpLog10,     // log10 Re(X), plain real
    hpCHS,       // -X
    hpExp,       // e ^ X
    hpSqr,       // X * X
    hpAbs,       // |Re(X)|, plain real
    hpInt,       // Re(X) truncated, 64-bit integer (outside its range: InvalidOpError);
                 // integers then follow Variant's integer arithmetic, overflow checked
    hpFrac,      // X - trunc(Re(X))
    hpSum,       // sum of the top vector
    hpLen,       // length of the top vector
    hpNEq,       // comparisons of |Re(Y)| with |Re(X)|: 1 + 0i or 0 + 0i
    hpEql,       //
    hpGtr,       //
    hpGEq,       //
    hpLEq,       //
    hpLss,       //
    hpSqrt,      // principal square root
    hpStackDown, // roll down
    hpStackUp,   // roll up
    hpLastX,     // push LastX
    hpRandom,    // uniform in [0, 1) on the grid of 2^-53, plain real; a 64-bit Mersenne
                 // Twister seeded once per engine from the clock
    hpToRad,     // X * pi/180
    hpToDeg,     // X * 180/pi
    hpFact,      // drop X
    hpPC,        // X percent of Y, Y kept
    hpdPC,       // percent change from Y to X
    hpToPol,     // rectangular to polar: X = x side, Y = y side in; X = radius, Y = angle
                 // out, so that it undoes hpToRect
    hpToRect,    // polar to rectangular: X = radius, Y = angle in; X = r cos, Y = r sin out
    hpToHMS,     // decimal hours to hours.minutes-seconds
    hpToH        // hours.minutes-seconds to decimal hours
};

inline constexpr int kHPOperationCount = 45;
static_assert(hpToH + 1 == kHPOperationCount, "the operations keep their stored ordinals");

// The errors ExecOp reports in FError, and their texts.
enum class THPError : std::uint8_t {
    None,             // ""
    DivideByZero,     // "Divide by 0": a division by zero, also inside the value arithmetic
    Overflow,         // "Overflow": a floating-point or 64-bit integer overflow
    LnOfZero,         // "ln(0)"
    LogOfZero,        // "log(0)"
    MatrixDimensions, // "wrong matrix dimensions": hpMul of matrices that cannot be multiplied
};
const char* HPErrorText(THPError error);

// The calculator engine: a four-level stack calculator on complex values, vectors and
// matrices, with the display texts of its top value.
//
// Invariants:
// - The four stacks (scalars, matrices, vectors, kinds) are separate fixed arrays of exactly
//   four entries, index 0 the top. A push loses the bottom entry; a pop duplicates it.
// - The kind stack is deliberately not kept in step with the value stacks: Push, PushMatrix
//   and PushVector add a tag, Pop, PopMatrix and PopVector remove none. Operations that take
//   vectors or matrices consult the tags; scalar operations never look at them.
// - Scalar pushes, pops and arithmetic never allocate: a scalar is a Variant with its complex
//   payload inline.
// - No two matrix (or vector) entries share storage, and an array handed out by PopMatrix or
//   PopVector shares storage with no entry left on the stack. Pushes store element copies;
//   the bottom entry that a pop duplicates is duplicated as a copy, so changing a popped
//   array (hpInv inverts in place) never changes what is still stacked.
//
// Failures: ExecOp turns a division by zero and an overflow into FError; every other
// NumericError (invalid operation, invalid variant operation, conversion error, singular
// matrix) propagates to the caller with the stacks as the operation left them. Display can
// fail only in ENG mode, on a non-finite real part (InvalidOpError).
//
// Settings are plain fields: the note procedures FIX, SCI and ENG write Mode, FixLen and
// KillZeros directly. The decimal separator of FIX and SCI texts is read from the user's
// locale once, when the engine is made, or given explicitly.
class THPCalc {
public:
    static constexpr int kDepth = 4;
    static_assert((kDepth & (kDepth - 1)) == 0, "the rings below index with a mask");

    // Reads the user's decimal separator.
    THPCalc();
    explicit THPCalc(char decimalSeparator);

    // Display settings. FixLen is the digit count: decimals in FIX and ENG, significant
    // digits in SCI and in FIX's exponent form. Texts are defined for 0 ... 18; a negative
    // FixLen counts as 0 (2 where significant digits are meant), a larger one as the
    // fallback of each form (2 decimals, 15 significant digits).
    THPMode Mode = hpFix;
    THPTrigMode TrigMode = hpDeg;
    std::int32_t FixLen = 9;
    bool KillZeros = false;

    // Error text of the last operation ("" when none); consumed by Display and Reset.
    std::string FError;
    // Real part of X before the last operation other than hpLastX.
    double LastX = 0;
    // Set by every push and every operation that completes; nothing reads it.
    bool Input = true;
    // Number of line breaks in the text last produced by Display.
    std::int32_t DisplayLines = 0;

    char DecimalSeparator() const noexcept { return FDecimalSeparator; }
    void SetDecimalSeparator(char separator) noexcept { FDecimalSeparator = separator; }

    // Scalars. Push stores a copy of x in X and adds the tag tiDouble; Pop returns X and
    // shifts down without touching the kind stack (Z and T are then equal).
    void Push(const Variant& x);
    Variant Pop();
    // Vectors and matrices. The pushes store an element-by-element copy (later changes to
    // the caller's array do not reach the stack) and add their tag; the pops hand out the
    // stacked array itself and leave the kind stack alone.
    void PushVector(const TComplexArray& x);
    TComplexArray PopVector();
    void PushMatrix(const TComplexMatrix& x);
    TComplexMatrix PopMatrix();
    void PushTypeInfo(THPTypeInfo x) noexcept;
    THPTypeInfo PopTypeInfo() noexcept;

    // Executes one operation (see THPOperation; details in HPOperations.cpp).
    void ExecOp(THPOperation AnOp);

    // Text of the top value, or of the pending error (which it then clears). A matrix or
    // vector on top is consumed with its tag; a scalar's tag is consumed, the scalar stays.
    std::string Display();
    // "\r\n((a, b),\r\n(c, d))\r\n"; DisplayLines := its line breaks.
    std::string DisplayMatrix(const TComplexMatrix& m);
    // "\r\n(a, b, c)\r\n"; DisplayLines := 2.
    std::string DisplayVector(const TComplexArray& v);

    // FError := "", DisplayLines := 0; stacks and settings stay.
    void Reset() noexcept;

    // x as a complex value scaled by the factor of TrigMode into radians (intoRadians) or
    // out of them; unchanged in hpRad.
    Variant ConvertAngle(const Variant& x, bool intoRadians) const;

    // The pieces of the display, for the parser and the tests.
    // Text of one scalar in the current mode and settings.
    std::string ScalarText(const Variant& s) const;
    // Exponent multiple of 3 for ENG; InvalidOpError for a non-finite x.
    static int EngExponent(double x);
    // With KillZeros, trailing zeros (and a bare ".") before any "E" removed.
    std::string TrimDisplayZeros(std::string t) const;
    // "1+2i", "1-2i", "0+0.5i", "1E20+1i": both parts in general form, no blanks.
    std::string ComplexDisplayText(const Variant& s) const;

    // Read access to the stacks, 0 the top (i in 0 ... kDepth - 1).
    const Variant& StackEntry(int i) const { return FStack[Ring(FTop, i)]; }
    const TComplexMatrix& MatrixEntry(int i) const {
        return FMatrixStack[static_cast<std::size_t>(i)];
    }
    const TComplexArray& VectorEntry(int i) const {
        return FVectorStack[static_cast<std::size_t>(i)];
    }
    THPTypeInfo TypeInfoEntry(int i) const { return FTypeInfoStack[Ring(FTypeTop, i)]; }

private:
    // The scalar and kind stacks are rings of four: entry i (0 the top) lives at
    // (top + i) mod 4, so a push or pop writes one slot instead of shifting four.
    static std::size_t Ring(unsigned top, int i) noexcept {
        return (top + static_cast<unsigned>(i)) & (kDepth - 1);
    }
    Variant& X() noexcept { return FStack[FTop]; }

    // One operation; false when it stopped with an error text of its own.
    bool Execute(THPOperation AnOp);
    void SetError(THPError error);
    void AppendScalarText(std::string& out, const Variant& s) const;

    bool OpMul();
    bool OpInv();
    bool OpDiv();
    bool OpLog(bool decimal);
    void OpSumOrLen(bool sum);
    void OpCompare(THPOperation AnOp);
    void OpPower(bool tenToX);
    void OpToPol();
    void OpToRect();
    void OpToHMS();
    void OpToH();

    std::array<Variant, kDepth> FStack;
    unsigned FTop = 0;
    std::array<TComplexMatrix, kDepth> FMatrixStack;
    std::array<TComplexArray, kDepth> FVectorStack;
    std::array<THPTypeInfo, kDepth> FTypeInfoStack{tiDouble, tiDouble, tiDouble, tiDouble};
    unsigned FTypeTop = 0;
    char FDecimalSeparator = '.';
    std::mt19937_64 FRandom;
};

} // namespace zul
