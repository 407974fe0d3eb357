/*
 * Arithmetic, elementary functions, polar form and text conversion for TComplexData, a pair of
 * double real and imaginary parts. The composite functions build their results from primitives
 * such as DoLn, DoDivide, DoSqrt and DoTimesImaginary. They work on a copy and assign it to *this
 * only at the end, so a raised error leaves the value unchanged. Special points such as zero, ±i
 * or ±1 are caught before the formula and give NaN or a signed infinity. Near-zero divisors raise
 * ZeroDivideError, with a limit of 1E-20 on |divisor|² in DoDivide and 1E-12 on |z|² in DoInverse
 * and DoInvDivide.
 */
#include "numeric/ComplexData.h"

#include "numeric/FloatText.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <numbers>

namespace zul {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The logarithm of a radius where no zero test guards it: ln 0 is the division by zero the
// logarithm instruction traps with.
double LnOfRadius(double r) {
    // A zero radius raises ZeroDivideError instead of yielding -infinity, as std::log would.
    if (r == 0)
        throw ZeroDivideError();
    return std::log(r);
}

// Case-insensitive (ASCII) prefix test.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // Letters are folded by ASCII range only, so bytes outside A to Z must match exactly.
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

std::string_view TrimLeadingSpaces(std::string_view s) {
    // Only the space character is removed; tabs and other blanks stay and count as unexpected
    // text.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

} // namespace

const TComplexFormat& DefaultComplexFormat() {
    // One instance is built on the first call and shared by every later caller.
    static const TComplexFormat format;
    return format;
}

bool ToleranceEqual(double x, double y) {
    // The tolerance is relative for large values and absolute near zero. Example: 0 and 1E-13 are
    // equal because the bound is 1E-12, while 1E6 and 1E6 + 0.5 are not, because their bound is
    // 1E-6.
    const double epsilon = std::fmax(std::fmin(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
    return std::fabs(x - y) <= epsilon;
}

void TComplexData::CheckNonFinite(double re, double im, double x1, double x2, double x3,
                                  double x4) {
    // Operands are checked for NaN first, so a NaN that arrives as input never raises.
    const bool anyNaN = std::isnan(x1) || std::isnan(x2) || std::isnan(x3) || std::isnan(x4);
    if (anyNaN)
        return; // NaNs propagate without a trap
    const bool allFinite =
        std::isfinite(x1) && std::isfinite(x2) && std::isfinite(x3) && std::isfinite(x4);
    // From finite operands a NaN can only come through an intermediate infinity, so any
    // non-finite result is an overflow; from infinite ones, inf - inf or 0 * inf.
    if (allFinite)
        throw OverflowError();
    // An infinite result from infinite operands passes silently; only a NaN result, as from inf -
    // inf, raises.
    if (std::isnan(re) || std::isnan(im))
        throw InvalidOpError();
}

// ---- queries --------------------------------------------------------------------------

double TComplexData::GetAbsSqr() const {
    // The sum is formed in long double, but a finite pair whose squared sum exceeds the double
    // range still becomes infinity on the cast, and that raises OverflowError. Infinite parts give
    // infinity without raising.
    const long double n =
        static_cast<long double>(FReal) * FReal + static_cast<long double>(FImaginary) * FImaginary;
    const double result = static_cast<double>(n);
    if (std::isinf(result) && std::isfinite(FReal) && std::isfinite(FImaginary))
        throw OverflowError();
    return result;
}

double TComplexData::GetAbs() const {
    return std::hypot(FReal, FImaginary);
}

void TComplexData::GetAsPolar(double& ARadius, double& ATheta, bool AFixTheta) const {
    // atan2 can return -pi. Example: for -1 - 0i the fixing loop turns that into pi, so fixed
    // angles lie in (-pi, pi].
    ATheta = std::atan2(FImaginary, FReal);
    ARadius = std::hypot(FReal, FImaginary);
    if (AFixTheta) {
        while (ATheta > kPi)
            ATheta -= 2 * kPi;
        while (ATheta <= -kPi)
            ATheta += 2 * kPi;
    }
}

double TComplexData::ReadRadius() const {
    double r, t;
    GetAsPolar(r, t, true);
    return r;
}

double TComplexData::ReadTheta() const {
    double r, t;
    GetAsPolar(r, t, false);
    return t;
}

double TComplexData::ReadFixedTheta() const {
    double r, t;
    GetAsPolar(r, t, true);
    return t;
}

bool TComplexData::Equals(std::string_view AText, const TComplexFormat& format) const {
    // Equal lengths plus a case-insensitive prefix match amount to a case-insensitive comparison
    // of the whole text, as formatted by ReadAsString.
    const std::string own = ReadAsString(format);
    return own.size() == AText.size() && StartsWithNoCase(own, AText);
}

// ---- arithmetic -----------------------------------------------------------------------

void TComplexData::DoDivide(double c, double d) {
    // n is |c + di|². Example: dividing by 1E-11 + 0i gives n = 1E-22, which is at most 1E-20 and
    // raises ZeroDivideError.
    const double n =
        static_cast<double>(static_cast<long double>(c) * c + static_cast<long double>(d) * d);
    if (std::isinf(n) && std::isfinite(c) && std::isfinite(d))
        throw OverflowError();
    if (std::fabs(n) <= 1e-20)
        throw ZeroDivideError();
    // The quotient is ((ac + bd) + (bc - ad)i) / n, where a and b are this value's parts.
    const long double re =
        (static_cast<long double>(FReal) * c + static_cast<long double>(FImaginary) * d) / n;
    const long double im =
        (static_cast<long double>(FImaginary) * c - static_cast<long double>(FReal) * d) / n;
    StoreComputed(static_cast<double>(re), static_cast<double>(im), c, d);
}

void TComplexData::DoInvDivide(double c, double d) {
    // The operands are reversed here: the result is (c + di) divided by this value, and the limit
    // on |this|² is 1E-12.
    const double n = GetAbsSqr();
    if (n <= 1e-12)
        throw ZeroDivideError();
    const long double re =
        (static_cast<long double>(c) * FReal + static_cast<long double>(d) * FImaginary) / n;
    const long double im =
        (static_cast<long double>(d) * FReal - static_cast<long double>(c) * FImaginary) / n;
    StoreComputed(static_cast<double>(re), static_cast<double>(im), c, d);
}

void TComplexData::DoSign() {
    // Zero has no direction, so it stays 0 instead of dividing by a radius of 0.
    if (IsZero())
        return;
    // z / |z| by the radius itself, so that a huge z does not overflow through |z|^2.
    const double r = GetAbs();
    StoreComputed(FReal / r, FImaginary / r, r, 0);
}

void TComplexData::DoInverse() {
    const double n = GetAbsSqr();
    if (n <= 1e-12)
        throw ZeroDivideError();
    // 1/z is the conjugate over |z|². Example: 0 + 2i gives n = 4 and 0 - 0.5i.
    StoreComputed(FReal / n, -FImaginary / n, n, 0);
}

void TComplexData::DoSqr() {
    StoreComputed(FReal * FReal - FImaginary * FImaginary, 2 * FReal * FImaginary, 0, 0);
}

void TComplexData::DoSqrt() {
    if (IsZero())
        return;
    const double r = GetAbs();
    const double a = FReal, b = FImaginary;
    // Each branch avoids subtracting nearly equal numbers. Example: 3 + 4i has r = 5 and t = 8,
    // giving 2 + 1i. For -3 - 4i the else branch has t = 8, giving 1 - 2i.
    if (a > 0) {
        const double t = r + a;
        StoreComputed(std::sqrt(t / 2), b / std::sqrt(2 * t), 0, 0);
    } else {
        const double t = r - a;
        const double im = std::sqrt(t / 2);
        // With b = 0 and a < 0 the real part is 0. Example: -4 gives 0 + 2i, and the sign of b
        // chooses between the two roots.
        StoreComputed(std::fabs(b) / std::sqrt(2 * t), b >= 0 ? im : -im, 0, 0);
    }
}

void TComplexData::DoExp() {
    const double e = std::exp(FReal);
    // exp overflows from finite input above about 709.78, and that raises OverflowError instead of
    // storing infinities.
    if (std::isinf(e) && std::isfinite(FReal))
        throw OverflowError();
    StoreComputed(e * std::cos(FImaginary), e * std::sin(FImaginary), 0, 0);
}

void TComplexData::DoLn() {
    if (IsZero()) {
        // ln 0 gives -infinity + 0i without raising.
        SetParts(-kInf, 0);
        return;
    }
    double r, theta;
    GetAsPolar(r, theta, true);
    // The fixed angle is the imaginary part, so the principal logarithm has an imaginary part in
    // (-pi, pi].
    StoreComputed(std::log(r), theta, 0, 0);
}

void TComplexData::DoLog10() {
    if (IsZero()) {
        SetParts(-kInf, 0);
        return;
    }
    TComplexData t = *this;
    t.DoLn();
    t.DoDivide(std::numbers::ln10, 0);
    *this = t;
}

void TComplexData::DoLog2() {
    if (IsZero()) {
        SetParts(-kInf, 0);
        return;
    }
    TComplexData t = *this;
    t.DoLn();
    t.DoDivide(std::numbers::ln2, 0);
    *this = t;
}

void TComplexData::DoLogN(double X) {
    // A zero z gives -infinity only for a usable base. With X <= 0 or X = 1, the zero radius
    // reaches LnOfRadius and raises ZeroDivideError.
    if (IsZero() && X > 0 && X != 1) {
        SetParts(-kInf, 0);
        return;
    }
    double r, theta;
    GetAsPolar(r, theta, true);
    TComplexData t;
    t.StoreComputed(LnOfRadius(r), theta, 0, 0);
    TComplexData base(X, 0);
    // The base is treated as complex, so a negative base such as -1 has angle pi and ln(-1) = 0 +
    // pi·i.
    base.GetAsPolar(r, theta, true);
    const double lnBaseRe = LnOfRadius(r);
    t.DoDivide(TComplexData(lnBaseRe, theta));
    *this = t;
}

void TComplexData::DoPower(const TComplexData& APower) {
    // Near-zero bases are treated as exactly zero. Example: 0^0 gives 1 and 0^2 gives 0, and a
    // base of 1E-7 has |z|² = 1E-14, so it counts as zero as well.
    if (GetAbsSqr() <= 1e-12) {
        SetParts(APower.GetAbsSqr() <= 1e-12 ? 1 : 0, 0);
        return;
    }
    TComplexData t = *this;
    t.DoLn();
    t.DoMultiply(APower);
    t.DoExp();
    *this = t;
}

// ---- trigonometric ----------------------------------------------------------------------

void TComplexData::DoCos() {
    const double a = FReal, b = FImaginary;
    // cos(a + bi) = cos a cosh b - i sin a sinh b.
    StoreComputed(std::cos(a) * std::cosh(b), -(std::sin(a) * std::sinh(b)), 0, 0);
}

void TComplexData::DoSin() {
    const double a = FReal, b = FImaginary;
    StoreComputed(std::sin(a) * std::cosh(b), std::cos(a) * std::sinh(b), 0, 0);
}

void TComplexData::DoTan() {
    if (Equals(kHalfPi, 0)) {
        SetNaN();
        return;
    }
    const double a2 = 2 * FReal, b2 = 2 * FImaginary;
    // The formula is tan z = (sin 2a + i sinh 2b) / (cos 2a + cosh 2b). Example: b = 400 makes
    // cosh 800 infinite, which raises OverflowError.
    const double D = std::cos(a2) + std::cosh(b2);
    if (std::isinf(D) && std::isfinite(FReal) && std::isfinite(FImaginary))
        throw OverflowError();
    // D approaches 0 only near a = pi/2 + k·pi with b = 0, where cos 2a is near -1 and cosh 2b
    // near 1.
    if (std::fabs(D) <= 1e-12)
        throw ZeroDivideError();
    StoreComputed(std::sin(a2) / D, std::sinh(b2) / D, 0, 0);
}

void TComplexData::DoCot() {
    if (IsZero()) {
        SetNaN();
        return;
    }
    TComplexData c = *this, s = *this;
    c.DoCos();
    s.DoSin();
    c.DoDivide(s);
    *this = c;
}

void TComplexData::DoCsc() {
    if (IsZero()) {
        SetNaN();
        return;
    }
    ApplyThenInvert(&TComplexData::DoSin);
}

void TComplexData::DoSec() {
    if (Equals(kHalfPi, 0)) {
        SetNaN();
        return;
    }
    ApplyThenInvert(&TComplexData::DoCos);
}

namespace {

// ln(iz + sqrt(1 - z^2)), shared by arcsin and arccos.
TComplexData ArcSinLog(const TComplexData& z) {
    TComplexData root = z;
    root.DoSqr();
    // root becomes 1 - z², as in the formula above.
    root.DoInvSubtract(1, 0);
    root.DoSqrt();
    TComplexData u = z;
    u.DoTimesImaginary(1);
    u.DoAdd(root);
    u.DoLn();
    return u;
}

} // namespace

void TComplexData::DoArcCos() {
    TComplexData u = ArcSinLog(*this);
    u.DoTimesImaginary(1);
    // The result is pi/2 + i·u, which equals pi/2 - arcsin z.
    u.DoInvAdd(kHalfPi, 0);
    *this = u;
}

void TComplexData::DoArcSin() {
    TComplexData u = ArcSinLog(*this);
    // arcsin z = -i · ln(iz + sqrt(1 - z²)).
    u.DoTimesImaginary(-1);
    *this = u;
}

void TComplexData::DoArcTan() {
    // arctan has poles at ±i, which give an infinite imaginary part instead of ln 0.
    if (Equals(0, 1)) {
        SetParts(0, kInf);
        return;
    }
    if (Equals(0, -1)) {
        SetParts(0, -kInf);
        return;
    }
    TComplexData p = *this;
    p.DoTimesImaginary(1);
    TComplexData q = p;
    p.DoInvSubtract(1, 0);
    q.DoInvAdd(1, 0);
    p.DoLn();
    q.DoLn();
    p.DoSubtract(q);
    // arctan z = (i/2)(ln(1 - iz) - ln(1 + iz)).
    p.DoTimesImaginary(0.5);
    *this = p;
}

// The reciprocal functions are their partners applied to 1/z; a copy keeps *this unchanged
// when the partner raises.
void TComplexData::ApplyToInverse(void (TComplexData::*function)()) {
    TComplexData t = *this;
    t.DoInverse();
    (t.*function)();
    *this = t;
}

// Secant, cosecant and their kin are 1 / f(z); the copy keeps *this unchanged on failure.
void TComplexData::ApplyThenInvert(void (TComplexData::*function)()) {
    TComplexData t = *this;
    (t.*function)();
    // 1 / f(z) through DoInvDivide, so an |f(z)|² of at most 1E-12 raises ZeroDivideError.
    t.DoInvDivide(1, 0);
    *this = t;
}

void TComplexData::DoArcCot() {
    // There is no zero guard, so arccot 0 raises ZeroDivideError from DoInverse inside
    // ApplyToInverse.
    ApplyToInverse(&TComplexData::DoArcTan);
}

void TComplexData::DoArcCsc() {
    if (IsZero()) {
        SetNaN();
        return;
    }
    ApplyToInverse(&TComplexData::DoArcSin);
}

void TComplexData::DoArcSec() {
    if (IsZero()) {
        SetNaN();
        return;
    }
    ApplyToInverse(&TComplexData::DoArcCos);
}

// ---- hyperbolic -------------------------------------------------------------------------

void TComplexData::DoCosH() {
    const double a = FReal, b = FImaginary;
    StoreComputed(std::cosh(a) * std::cos(b), std::sinh(a) * std::sin(b), 0, 0);
}

void TComplexData::DoSinH() {
    const double a = FReal, b = FImaginary;
    StoreComputed(std::sinh(a) * std::cos(b), std::cosh(a) * std::sin(b), 0, 0);
}

void TComplexData::DoTanH() {
    // tanh 0 = 0, so zero returns unchanged without dividing.
    if (IsZero())
        return;
    TComplexData s = *this, c = *this;
    s.DoSinH();
    c.DoCosH();
    s.DoDivide(c);
    *this = s;
}

void TComplexData::DoCotH() {
    if (IsZero()) {
        SetNaN();
        return;
    }
    ApplyThenInvert(&TComplexData::DoTanH);
}

void TComplexData::DoCscH() {
    if (IsZero()) {
        SetNaN();
        return;
    }
    ApplyThenInvert(&TComplexData::DoSinH);
}

void TComplexData::DoSecH() {
    // cosh z is 1 at zero, so no zero guard is needed; a near-zero cosh elsewhere raises through
    // DoInvDivide.
    ApplyThenInvert(&TComplexData::DoCosH);
}

void TComplexData::DoArcCosH() {
    TComplexData plus = *this, minus = *this;
    plus.DoAdd(1, 0);
    plus.DoSqrt();
    minus.DoSubtract(1, 0);
    minus.DoSqrt();
    // sqrt(z + 1) · sqrt(z - 1) is formed as two roots and not as sqrt(z² - 1). The FReal and
    // FImaginary below are still the original z, since *this is only assigned at the end.
    plus.DoMultiply(minus);
    plus.DoInvAdd(FReal, FImaginary);
    plus.DoLn();
    *this = plus;
}

void TComplexData::DoArcSinH() {
    TComplexData t = *this;
    t.DoTimesImaginary(1);
    t.DoArcSin();
    // The identity used is arcsinh z = -i · arcsin(iz).
    t.DoTimesImaginary(-1);
    *this = t;
}

void TComplexData::DoArcTanH() {
    if (Equals(1, 0)) {
        SetParts(kInf, 0);
        return;
    }
    if (Equals(-1, 0)) {
        SetParts(-kInf, 0);
        return;
    }
    TComplexData t = *this;
    t.DoTimesImaginary(1);
    t.DoArcTan();
    // The identity used is arctanh z = -i · arctan(iz). The ±1 cases are caught above because they
    // would become the poles ±i of arctan.
    t.DoTimesImaginary(-1);
    *this = t;
}

void TComplexData::DoArcCotH() {
    if (Equals(1, 0)) {
        SetParts(kInf, 0);
        return;
    }
    if (Equals(-1, 0)) {
        SetParts(-kInf, 0);
        return;
    }
    ApplyToInverse(&TComplexData::DoArcTanH);
}

void TComplexData::DoArcCscH() {
    if (IsZero()) {
        SetNaN();
        return;
    }
    ApplyToInverse(&TComplexData::DoArcSinH);
}

void TComplexData::DoArcSecH() {
    if (IsZero()) {
        // Unlike arccsch, zero here gives +infinity instead of NaN.
        SetParts(kInf, 0);
        return;
    }
    ApplyToInverse(&TComplexData::DoArcCosH);
}

void TComplexData::SetAsPolar(double ARadius, double ATheta) {
    const double re = ARadius * std::cos(ATheta);
    const double im = ARadius * std::sin(ATheta);
    // Example: radius infinity with angle 0 gives an infinite real part and inf · 0 = NaN for the
    // imaginary part, which CheckNonFinite reports as InvalidOpError.
    if (!std::isfinite(re) || !std::isfinite(im))
        CheckNonFinite(re, im, ARadius, ATheta, 0, 0);
    SetParts(re, im);
}

void TComplexData::SetNaN() noexcept {
    // Both parts get the same bit pattern, so every NaN set here is bitwise identical.
    const double nan = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
    FReal = nan;
    FImaginary = nan;
}

// ---- text -------------------------------------------------------------------------------

std::string TComplexData::ReadAsString(const TComplexFormat& format) const {
    std::string out = FormatGeneral(FReal, 3, format.DecimalSeparator);
    // The sign comes from the test < 0, so an imaginary part of -0 prints as " + 0".
    out += FImaginary < 0 ? " - " : " + ";
    const std::string imag = FormatGeneral(std::fabs(FImaginary), 3, format.DecimalSeparator);
    if (format.SymbolBeforeImaginary) {
        out += format.ImaginarySymbol;
        out += imag;
    } else {
        out += imag;
        out += format.ImaginarySymbol;
    }
    return out;
}

void TComplexData::WriteAsString(std::string_view AText, const TComplexFormat& format) {
    std::string_view S = AText;
    auto fail = [&](const std::string& what) {
        // The message marks the point of failure. Example: "3 x 4i" with symbol "i" after the
        // number fails as "Could not parse required '+' (or '-') symbol [3 <?>x 4i]".
        const std::size_t consumed = AText.size() - S.size();
        std::string message = what;
        message += " [";
        message.append(AText.substr(0, consumed));
        message += "<?>";
        message.append(S);
        message += ']';
        throw ConvertError(message);
    };
    const std::string symbolError =
        "Could not parse required '" + format.ImaginarySymbol + "' symbol";

    double realPart = 0, imagPart = 0;
    std::size_t used = 0;
    if (!ReadLeadingNumber(S, format.DecimalSeparator, realPart, used))
        fail("Could not parse real portion");
    S = TrimLeadingSpaces(S.substr(used));
    // A bare number with nothing after it is accepted and gives an imaginary part of 0.
    if (!S.empty()) {
        double sign = 1;
        if (S.front() == '-')
            sign = -1;
        else if (S.front() != '+')
            fail("Could not parse required '+' (or '-') symbol");
        // Spaces may separate the sign from the number, so "3 - 4i" reads 3 as the real part and
        // -4 as the imaginary part.
        S = TrimLeadingSpaces(S.substr(1));
        if (format.SymbolBeforeImaginary) {
            if (!StartsWithNoCase(S, format.ImaginarySymbol))
                fail(symbolError);
            S = TrimLeadingSpaces(S.substr(format.ImaginarySymbol.size()));
        }
        if (!ReadLeadingNumber(S, format.DecimalSeparator, imagPart, used))
            fail("Could not parse imaginary portion");
        imagPart *= sign;
        S = S.substr(used);
        if (!format.SymbolBeforeImaginary) {
            S = TrimLeadingSpaces(S);
            if (!StartsWithNoCase(S, format.ImaginarySymbol))
                fail(symbolError);
            S = S.substr(format.ImaginarySymbol.size());
        }
        S = TrimLeadingSpaces(S);
        // Any text after the imaginary symbol fails, so the whole input must be consumed.
        if (!S.empty())
            fail("Unexpected characters");
    }
    // The parts are stored only after the whole text has parsed, so a failure leaves the value
    // unchanged.
    SetParts(realPart, imagPart);
}

} // namespace zul
