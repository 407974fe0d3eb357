#pragma once

#include "numeric/ComplexData.h"
#include "numeric/Variant.h"

namespace zul {

// Making complex values and applying the elementary functions to any value. The argument of
// the functions is never modified: it is converted to a new complex value (a copy when it is
// complex already; a string is parsed, anything else becomes (x, 0)) and the function is
// applied to that. Failures are those of Variant::Cast and of the TComplexData operation.

// The kind code of complex values.
constexpr VarKind ComplexVarType() noexcept {
    return VarKind::vkComplex;
}

// target becomes the complex value holding AData (its old content is dropped first).
void ComplexValueOf(Variant& target, const TComplexData& AData);
Variant ComplexValue(double AReal);
Variant ComplexValue(double AReal, double AImaginary);

Variant ComplexExp(const Variant& V);
Variant ComplexSqr(const Variant& V);
Variant ComplexSqrt(const Variant& V);
Variant ComplexCos(const Variant& V);
Variant ComplexSin(const Variant& V);
Variant ComplexTan(const Variant& V);
Variant ComplexArcCos(const Variant& V);
Variant ComplexArcSin(const Variant& V);
Variant ComplexArcTan(const Variant& V);

} // namespace zul
