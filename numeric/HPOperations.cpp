// The 45 operations of THPCalc::ExecOp. X, Y, Z, T are the scalar stack, X the top; to
// "remove" is Pop, to "push" is Push (which adds a tiDouble tag). An operation that fails
// midway leaves removed operands removed and pushes nothing.

#include "numeric/ComplexVariant.h"
#include "numeric/HPCalc.h"
#include "numeric/NumericErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zul {

namespace {

// Zero test of the operations that divide or take a logarithm.
bool IsZeroPart(double v) {
    return std::fabs(v) <= 1e-16;
}

bool IsZeroScalar(const Variant& v) {
    return IsZeroPart(v.ToReal()) && IsZeroPart(v.ToImaginary());
}

Variant PlainReal(double v) {
    return Variant(v);
}

// A result of binary64 arithmetic on finite operands that is infinite overflowed.
double CheckedResult(double r, bool operandsFinite) {
    if (std::isinf(r) && operandsFinite) {
        throw OverflowError();
    }
    return r;
}

// b ^ e for integral e by repeated squaring, in extended precision.
long double IntegerPower(const long double base, std::int64_t e) {
    long double b = base;
    std::uint64_t n = static_cast<std::uint64_t>(e < 0 ? -e : e);
    long double result = 1;
    while (n != 0) {
        if (n & 1) {
            result *= b;
        }
        n >>= 1;
        if (n != 0) {
            b *= b;
        }
    }
    if (e < 0) {
        if (result == 0) {
            // 0 ^ -n divides by zero; a power too small for extended precision is the
            // reciprocal of a result too large for any double.
            if (base == 0) {
                throw ZeroDivideError();
            }
            throw OverflowError();
        }
        result = 1 / result;
    }
    return result;
}

// The power rule: integral exponents (up to 2^31 - 1 in magnitude) by repeated squaring,
// 0 ^ e = 0 for the others, else exp(e ln b); a negative base with a fractional exponent is
// an invalid operation.
double Power(double b, double e) {
    const bool finite = std::isfinite(b) && std::isfinite(e);
    long double r = 0;
    if (std::trunc(e) == e && std::fabs(e) <= 2147483647.0) {
        r = IntegerPower(b, static_cast<std::int64_t>(e));
    } else if (b == 0) {
        r = 0;
    } else {
        if (b < 0) {
            throw InvalidOpError();
        }
        r = std::exp(static_cast<long double>(e) * std::log(static_cast<long double>(b)));
    }
    if (finite && std::fabs(r) > std::numeric_limits<double>::max()) {
        throw OverflowError();
    }
    return static_cast<double>(r);
}

double TruncToward0(double v) {
    return std::trunc(v);
}

} // namespace

bool THPCalc::Execute(THPOperation AnOp) {
    switch (AnOp) {
    case hpAdd: {
        Variant x = Pop();
        const Variant y = Pop();
        x += y;
        Push(x);
        return true;
    }
    case hpSub: {
        Variant x = Pop();
        Variant y = Pop();
        x.UnaryOp(opNegate);
        y += x;
        Push(y);
        return true;
    }
    case hpMul:
        return OpMul();
    case hpDiv:
        return OpDiv();
    case hpEnter:
        Push(X());
        return true;
    case hpPwr:
        OpPower(false);
        return true;
    case hpPwr10:
        OpPower(true);
        return true;
    case hpInv:
        return OpInv();
    case hpSin:
    case hpCos:
    case hpTan: {
        const Variant x = ConvertAngle(Pop(), true);
        Push(AnOp == hpSin ? ComplexSin(x) : AnOp == hpCos ? ComplexCos(x) : ComplexTan(x));
        return true;
    }
    case hpInvSin:
    case hpInvCos:
    case hpInvTan: {
        const Variant x = Pop();
        const Variant angle = AnOp == hpInvSin   ? ComplexArcSin(x)
                              : AnOp == hpInvCos ? ComplexArcCos(x)
                                                 : ComplexArcTan(x);
        Push(ConvertAngle(angle, false));
        return true;
    }
    case hpExc: {
        Variant x = Pop();
        Variant y = Pop();
        Push(x);
        Push(y);
        return true;
    }
    case hpLn:
        return OpLog(false);
    case hpLog10:
        return OpLog(true);
    case hpCHS: {
        Variant x = Pop();
        x.UnaryOp(opNegate);
        Push(x);
        return true;
    }
    case hpExp:
        Push(ComplexExp(Pop()));
        return true;
    case hpSqr:
        Push(ComplexSqr(Pop()));
        return true;
    case hpSqrt:
        Push(ComplexSqrt(Pop()));
        return true;
    case hpAbs:
        Push(PlainReal(std::fabs(Pop().ToReal())));
        return true;
    case hpInt: {
        const double t = TruncToward0(Pop().ToReal());
        // Every double in [-2^63, 2^63) truncates to a 64-bit integer; NaN is outside.
        if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) {
            throw InvalidOpError();
        }
        Push(Variant(static_cast<std::int64_t>(t)));
        return true;
    }
    case hpFrac: {
        Variant x = Pop();
        x -= PlainReal(TruncToward0(x.ToReal()));
        Push(x);
        return true;
    }
    case hpSum:
    case hpLen:
        OpSumOrLen(AnOp == hpSum);
        return true;
    case hpNEq:
    case hpEql:
    case hpGtr:
    case hpGEq:
    case hpLEq:
    case hpLss:
        OpCompare(AnOp);
        return true;
    case hpStackDown:
        // X := Y, Y := Z, Z := T, T := old X: the ring turns by one.
        FTop = static_cast<unsigned>(Ring(FTop, 1));
        return true;
    case hpStackUp:
        FTop = static_cast<unsigned>(Ring(FTop, kDepth - 1));
        PushTypeInfo(tiDouble);
        return true;
    case hpLastX:
        Push(PlainReal(LastX));
        return true;
    case hpRandom:
        // 53 random bits on the grid k * 2^-53: uniform in [0, 1), never 1.
        Push(PlainReal(static_cast<double>(FRandom() >> 11) * 0x1.0p-53));
        return true;
    case hpToRad:
    case hpToDeg: {
        Variant x = Pop();
        x *= PlainReal(AnOp == hpToRad ? 0.017453292519943295 : 57.29577951308232);
        Push(x);
        return true;
    }
    case hpFact:
        Pop();
        return true;
    case hpPC: {
        Variant x = Pop();
        x *= PlainReal(0.01);
        x *= X();
        Push(x);
        return true;
    }
    case hpdPC: {
        Variant x = Pop();
        const Variant y = Pop();
        x -= y;
        x /= y;
        x *= Variant(100);
        Push(x);
        return true;
    }
    case hpToPol:
        OpToPol();
        return true;
    case hpToRect:
        OpToRect();
        return true;
    case hpToHMS:
        OpToHMS();
        return true;
    case hpToH:
        OpToH();
        return true;
    }
    return false;
}

// Scalars: X * Y. Matrix on top: the product of the two top matrices, Y x X. Vector on top
// with a matrix below: M x v. Any other pairing only drops the tags it looked at.
bool THPCalc::OpMul() {
    switch (PopTypeInfo()) {
    case tiDouble: {
        Variant x = Pop();
        const Variant y = Pop();
        x *= y;
        Push(x);
        return true;
    }
    case tiMatrix: {
        if (PopTypeInfo() != tiMatrix) {
            return true;
        }
        const TComplexMatrix b = PopMatrix();
        const TComplexMatrix a = PopMatrix();
        const TComplexMatrix product = MatrixProduct(a, b);
        if (product.empty()) {
            SetError(THPError::MatrixDimensions);
            return false;
        }
        PushMatrix(product);
        return true;
    }
    case tiVector: {
        if (PopTypeInfo() != tiMatrix) {
            return true;
        }
        const TComplexArray v = PopVector();
        const TComplexMatrix m = PopMatrix();
        const TComplexArray product = MatrixVectorProduct(m, v);
        if (!product.empty()) {
            PushVector(product);
        }
        return true;
    }
    case tiRange:
        return true;
    }
    return true;
}

bool THPCalc::OpDiv() {
    const Variant x = Pop();
    Variant y = Pop();
    if (IsZeroScalar(x)) {
        SetError(THPError::DivideByZero);
        return false;
    }
    y /= x;
    Push(y);
    return true;
}

bool THPCalc::OpInv() {
    if (PopTypeInfo() == tiMatrix) {
        // The popped matrix is ours alone (see the header), so it may be inverted in place.
        const TComplexMatrix m = PopMatrix();
        PushMatrix(InvertMatrix(m));
        return true;
    }
    const Variant x = Pop();
    if (IsZeroScalar(x)) {
        SetError(THPError::DivideByZero);
        return false;
    }
    Variant one(1);
    one /= x;
    Push(one);
    return true;
}

bool THPCalc::OpLog(bool decimal) {
    const double x = Pop().ToReal();
    if (IsZeroPart(x)) {
        SetError(decimal ? THPError::LogOfZero : THPError::LnOfZero);
        return false;
    }
    if (x < 0) {
        throw InvalidOpError();
    }
    Push(PlainReal(decimal ? std::log10(x) : std::log(x)));
    return true;
}

void THPCalc::OpSumOrLen(bool sum) {
    if (PopTypeInfo() != tiVector) {
        return;
    }
    Variant result;
    if (sum) {
        result = ComplexValue(0);
        for (const Variant& element : FVectorStack[0]) {
            result += element;
        }
    } else {
        result = ComplexValue(static_cast<double>(FVectorStack[0].size()));
    }
    PopVector();
    Push(result);
}

// The comparisons order the magnitudes of the real parts: -3 is not less than 2, and -3 and 3
// are equal.
void THPCalc::OpCompare(THPOperation AnOp) {
    const double x = std::fabs(Pop().ToReal());
    const double y = std::fabs(Pop().ToReal());
    bool result = false;
    switch (AnOp) {
    case hpNEq:
        result = y != x;
        break;
    case hpEql:
        result = y == x;
        break;
    case hpGtr:
        result = y > x;
        break;
    case hpGEq:
        result = y >= x;
        break;
    case hpLEq:
        result = y <= x;
        break;
    case hpLss:
        result = y < x;
        break;
    default:
        break;
    }
    Push(ComplexValue(result ? 1 : 0));
}

void THPCalc::OpPower(bool tenToX) {
    if (tenToX) {
        const double e = Pop().ToReal();
        const auto single = static_cast<float>(e);
        if (std::isinf(single) && std::isfinite(e)) {
            throw OverflowError();
        }
        Push(PlainReal(Power(10, single)));
        return;
    }
    const double e = Pop().ToReal();
    const double b = Pop().ToReal();
    Push(PlainReal(Power(b, e)));
}

// X holds the x side and Y the y side, so that hpToPol undoes hpToRect: the angle is
// atan2(Re(Y), Re(X)). The angle is pushed first, the radius last (X = radius, Y = angle).
void THPCalc::OpToPol() {
    const double x = Pop().ToReal();
    const double y = Pop().ToReal();
    Push(ConvertAngle(PlainReal(std::atan2(y, x)), false));
    Push(PlainReal(CheckedResult(std::hypot(x, y), std::isfinite(x) && std::isfinite(y))));
}

// X = r, Y = angle; leaves X = r cos t, Y = r sin t.
void THPCalc::OpToRect() {
    const Variant r = Pop();
    const double t = ConvertAngle(Pop(), true).ToReal();
    Push(r * PlainReal(std::sin(t)));
    Push(r * PlainReal(std::cos(t)));
}

// Decimal hours to hours.minutes-seconds: 1.5 -> 1.30, 1.2575 -> 1.1527.
void THPCalc::OpToHMS() {
    const Variant x = Pop();
    const double h = TruncToward0(x.ToReal());
    const Variant m = (x - PlainReal(h)) * PlainReal(60);
    const double minutes = TruncToward0(m.ToReal());
    const double r = h + minutes / 100;
    const Variant s = (m - PlainReal(minutes)) * PlainReal(60);
    Push(PlainReal(r) + s / PlainReal(10000));
}

// Hours.minutes-seconds to decimal hours: 1.30 -> 1.5.
void THPCalc::OpToH() {
    const Variant x = Pop();
    const double h = TruncToward0(x.ToReal());
    const double d = ((x - PlainReal(h)) * PlainReal(100)).ToReal();
    const double q = (d - TruncToward0(d)) * 100;
    const double r = TruncToward0(d) * 60 + q;
    Push(PlainReal(h + r / 3600));
}

} // namespace zul
