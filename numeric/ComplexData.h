#pragma once

#include "numeric/NumericErrors.h"

#include <cmath>
#include <string>
#include <string_view>

namespace zul {

// Text settings of complex numbers. The program never changes them after start-up, so the
// default below is what every caller gets unless it passes its own (tests, a locale-aware
// caller that wants a different decimal separator).
struct TComplexFormat {
    std::string ImaginarySymbol = "i";
    bool SymbolBeforeImaginary = false; // "1 + i2" instead of "1 + 2i"
    char DecimalSeparator = '.';
};

const TComplexFormat& DefaultComplexFormat();

// ToleranceEqual(x, y): |x - y| <= max(min(|x|, |y|) * 1E-12, 1E-12). Infinities are never
// equal (their difference is not a number).
bool ToleranceEqual(double x, double y);

// A complex number a + bi with its arithmetic and elementary functions applied in place.
//
// Invariant: every stored part is 0, larger than 1E-12 in absolute value, infinite, or NaN.
// Every setter snaps a part not above 1E-12 in magnitude (negative zero included) to +0, and
// every operation stores its result through those setters, so a composite function snaps
// after each of its steps.
//
// Failures (all NumericError):
// - ZeroDivideError when a denominator is zero by the tests of the operation (DoDivide:
//   |c^2 + d^2| <= 1E-20; DoInvDivide, DoInverse: a^2 + b^2 <= 1E-12; DoTan: |cos 2a + cosh 2b|
//   <= 1E-12; the logarithm of a zero radius where no zero test guards it, as in DoLogN);
// - OverflowError when a step turns finite parts into an infinite one (DoExp of a real part
//   above about 709.78, DoMultiply of two huge values, ...);
// - InvalidOpError when a step turns parts that are not NaN into a NaN (0 times infinity,
//   infinity minus infinity);
// - ConvertError from WriteAsString.
// The operation then leaves z unchanged (composite functions work on a copy). The deliberate
// infinities and NaNs (DoLn of zero, DoArcTan of +-i, DoTan of pi/2, SetNaN) are values, not
// failures; a NaN or infinity already present propagates quietly.
//
// Precision: binary64 arithmetic with the C library's elementary functions; the squared
// magnitudes and the quotients of the divisions are formed in long double. Results may differ
// from a wider evaluation in the last bits. The radius (GetAbs, GetAsPolar, and so DoSqrt,
// DoLn, DoSign) is computed without squaring, so it does not overflow for parts beyond 1E154.
class TComplexData {
public:
    TComplexData() = default;
    explicit TComplexData(double AReal) { SetParts(AReal, 0); }
    TComplexData(double AReal, double AImaginary) { SetParts(AReal, AImaginary); }
    explicit TComplexData(std::string_view AText,
                          const TComplexFormat& format = DefaultComplexFormat()) {
        WriteAsString(AText, format);
    }

    // Parts and properties.
    double Real() const noexcept { return FReal; }
    double Imaginary() const noexcept { return FImaginary; }
    void StoreReal(double v) noexcept { FReal = Snap(v); }
    void StoreImaginary(double v) noexcept { FImaginary = Snap(v); }
    double ReadRadius() const;
    double ReadTheta() const;
    double ReadFixedTheta() const;
    std::string ReadAsString(const TComplexFormat& format = DefaultComplexFormat()) const;
    // Parses a complex text; on failure raises ConvertError with the message
    // "<what> [<consumed><?><rest>]" and keeps the previous parts.
    void WriteAsString(std::string_view AText,
                       const TComplexFormat& format = DefaultComplexFormat());

    // Queries.
    double GetAbsSqr() const; // a^2 + b^2; OverflowError when that is beyond binary64
    double GetAbs() const;    // |z|, computed without intermediate overflow
    double GetAngle() const noexcept { return std::atan2(FImaginary, FReal); }
    bool IsZero() const noexcept {
        return std::fabs(FReal) <= 1e-12 && std::fabs(FImaginary) <= 1e-12;
    }
    bool Equals(const TComplexData& Right) const { return Equals(Right.FReal, Right.FImaginary); }
    bool Equals(double AReal, double AImaginary) const {
        return ToleranceEqual(FReal, AReal) && ToleranceEqual(FImaginary, AImaginary);
    }
    bool Equals(std::string_view AText,
                const TComplexFormat& format = DefaultComplexFormat()) const;
    // ATheta := atan2(b, a); ARadius := |z|; with AFixTheta the angle is brought into (-pi, pi].
    void GetAsPolar(double& ARadius, double& ATheta, bool AFixTheta) const;

    // Arithmetic, z := z op w.
    void DoAdd(const TComplexData& w) { DoAdd(w.FReal, w.FImaginary); }
    void DoAdd(double c, double d) { StoreComputed(FReal + c, FImaginary + d, c, d); }
    void DoSubtract(const TComplexData& w) { DoSubtract(w.FReal, w.FImaginary); }
    void DoSubtract(double c, double d) { StoreComputed(FReal - c, FImaginary - d, c, d); }
    void DoMultiply(const TComplexData& w) { DoMultiply(w.FReal, w.FImaginary); }
    void DoMultiply(double c, double d) {
        StoreComputed(FReal * c - FImaginary * d, FReal * d + FImaginary * c, c, d);
    }
    // z := z + p * f and z := z - p * f: DoMultiply of a copy of p by f, then DoAdd or
    // DoSubtract, with the same results and failures, in one pass (the matrix loops).
    void DoAddProduct(const TComplexData& p, const TComplexData& f) { FusedProduct<true>(p, f); }
    void DoSubtractProduct(const TComplexData& p, const TComplexData& f) {
        FusedProduct<false>(p, f);
    }
    void DoDivide(const TComplexData& w) { DoDivide(w.FReal, w.FImaginary); }
    void DoDivide(double c, double d);
    // z := w op z.
    void DoInvAdd(double c, double d) { StoreComputed(c + FReal, d + FImaginary, c, d); }
    void DoInvSubtract(double c, double d) { StoreComputed(c - FReal, d - FImaginary, c, d); }
    void DoInvMultiply(double c, double d) { DoMultiply(c, d); }
    void DoInvDivide(double c, double d);

    void DoNegate() noexcept { SetParts(-FReal, -FImaginary); }
    void DoSign();
    void DoConjugate() noexcept { SetParts(FReal, -FImaginary); }
    void DoInverse();
    void DoTimesImaginary(double v) { StoreComputed(-v * FImaginary, v * FReal, v, 0); }
    void DoTimesReal(double v) { StoreComputed(v * FReal, v * FImaginary, v, 0); }

    // Powers, roots, exponential and logarithms (principal values: the square root's cut
    // lies on the negative real axis and takes the positive imaginary root; the logarithm's
    // angle lies in (-pi, pi]).
    void DoSqr();
    void DoSqrt();
    void DoExp();
    void DoLn();
    void DoLog10();
    void DoLog2();
    void DoLogN(double X);
    void DoPower(const TComplexData& APower);

    // Trigonometric and hyperbolic functions and their inverses.
    void DoCos();
    void DoSin();
    void DoTan();
    void DoCot();
    void DoCsc();
    void DoSec();
    void DoArcCos();
    void DoArcSin();
    void DoArcTan();
    void DoArcCot();
    void DoArcCsc();
    void DoArcSec();
    void DoCosH();
    void DoSinH();
    void DoTanH();
    void DoCotH();
    void DoCscH();
    void DoSecH();
    void DoArcCosH();
    void DoArcSinH();
    void DoArcTanH();
    void DoArcCotH();
    void DoArcCscH();
    void DoArcSecH();

    void SetAsPolar(double ARadius, double ATheta);
    // Both parts become the quiet NaN with the sign bit set (bits FFF8000000000000).
    void SetNaN() noexcept;

    static double Snap(double v) noexcept { return std::fabs(v) <= 1e-12 ? 0.0 : v; }
    // Both finite, in one test: x - x is 0 for a finite x and NaN otherwise.
    static bool IsFinitePair(double x, double y) noexcept { return (x - x) + (y - y) == 0; }

private:
    void ApplyToInverse(void (TComplexData::*function)());
    void ApplyThenInvert(void (TComplexData::*function)());
    void SetParts(double AReal, double AImaginary) noexcept {
        StoreReal(AReal);
        StoreImaginary(AImaginary);
    }
    // Stores a computed result; re and im came from z and w = (c, d). A non-finite result
    // from finite (or non-NaN) operands is the failure described above.
    void StoreComputed(double re, double im, double c, double d) {
        if (!IsFinitePair(re, im)) [[unlikely]]
            CheckNonFinite(re, im, FReal, FImaginary, c, d);
        SetParts(re, im);
    }
    // Raises the overflow or invalid-operation failure for a non-finite result of the given
    // operands, or returns when the non-finite value merely propagates from them.
    static void CheckNonFinite(double re, double im, double x1, double x2, double x3, double x4);

    template <bool Add> void FusedProduct(const TComplexData& p, const TComplexData& f) {
        // Two lanes (real, imaginary) at once; each lane rounds exactly as the scalar steps.
        using V2 = double __attribute__((vector_size(16)));
        using M2 = long long __attribute__((vector_size(16)));
        const V2 tiny = {1e-12, 1e-12};
        const M2 absMask = {0x7FFFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF};
        const V2 product = V2{p.FReal, p.FImaginary} * V2{f.FReal, f.FReal} +
                           V2{-p.FImaginary, p.FReal} * V2{f.FImaginary, f.FImaginary};
        const M2 productTiny =
            reinterpret_cast<V2>(reinterpret_cast<M2>(product) & absMask) <= tiny;
        const V2 snapped = reinterpret_cast<V2>(reinterpret_cast<M2>(product) & ~productTiny);
        const V2 z = {FReal, FImaginary};
        const V2 result = Add ? z + snapped : z - snapped;
        const V2 check = (product - product) + (result - result);
        if (check[0] == 0 && check[1] == 0) [[likely]] {
            const M2 resultTiny =
                reinterpret_cast<V2>(reinterpret_cast<M2>(result) & absMask) <= tiny;
            const V2 stored = reinterpret_cast<V2>(reinterpret_cast<M2>(result) & ~resultTiny);
            FReal = stored[0];
            FImaginary = stored[1];
            return;
        }
        TComplexData t = p;
        t.DoMultiply(f);
        if (Add)
            DoAdd(t);
        else
            DoSubtract(t);
    }

    double FReal = 0;
    double FImaginary = 0;
};

} // namespace zul
