/*
 * Builds complex Variant values and applies TComplexData's elementary functions to a Variant
 * argument through one template: it converts the argument with ToComplex, runs the member function
 * on that local copy and wraps the result in a new Variant.
 */
#include "numeric/ComplexVariant.h"

namespace zul {

namespace {

// Fn is fixed at compile time, so each wrapper is a direct member call, and any failure thrown by
// Fn propagates before a Variant is built.
template <void (TComplexData::*Fn)()> Variant Apply(const Variant& V) {
    TComplexData z = V.ToComplex();
    (z.*Fn)();
    return Variant(z);
}

} // namespace

void ComplexValueOf(Variant& target, const TComplexData& AData) {
    target = Variant(AData);
}

Variant ComplexValue(double AReal) {
    return Variant(TComplexData(AReal, 0));
}

Variant ComplexValue(double AReal, double AImaginary) {
    return Variant(TComplexData(AReal, AImaginary));
}

Variant ComplexExp(const Variant& V) {
    return Apply<&TComplexData::DoExp>(V);
}
Variant ComplexSqr(const Variant& V) {
    return Apply<&TComplexData::DoSqr>(V);
}
Variant ComplexSqrt(const Variant& V) {
    return Apply<&TComplexData::DoSqrt>(V);
}
Variant ComplexCos(const Variant& V) {
    return Apply<&TComplexData::DoCos>(V);
}
Variant ComplexSin(const Variant& V) {
    return Apply<&TComplexData::DoSin>(V);
}
Variant ComplexTan(const Variant& V) {
    return Apply<&TComplexData::DoTan>(V);
}
Variant ComplexArcCos(const Variant& V) {
    return Apply<&TComplexData::DoArcCos>(V);
}
Variant ComplexArcSin(const Variant& V) {
    return Apply<&TComplexData::DoArcSin>(V);
}
Variant ComplexArcTan(const Variant& V) {
    return Apply<&TComplexData::DoArcTan>(V);
}

} // namespace zul
