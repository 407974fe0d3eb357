/*
 * Helpers shared by the engine tests: shorthands that build complex and real Variants, complex
 * vectors and matrices from literals, an engine factory with a fixed decimal separator, and a push
 * helper. ScalarIs is a gtest predicate that checks a Variant's kind and both of its parts within
 * a relative tolerance.
 */
#pragma once

#include "numeric/ComplexVariant.h"
#include "numeric/HPCalc.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>

namespace zul::test {

// C always builds the complex kind, even with a zero imaginary part, while R builds the real kind;
// tests use the two to tell the kinds apart.
inline Variant C(double re, double im = 0) {
    return ComplexValue(re, im);
}
inline Variant R(double v) {
    return Variant(v);
}

// Each element becomes a complex value with a zero imaginary part, appended in list order.
inline TComplexArray Vec(std::initializer_list<double> values) {
    TComplexArray v;
    for (const double x : values) {
        v.Append(C(x));
    }
    return v;
}

// Each inner list becomes one row vector, appended in order.
inline TComplexMatrix Mat(std::initializer_list<std::initializer_list<double>> rows) {
    TComplexMatrix m;
    for (const auto& row : rows) {
        m.Append(Vec(row));
    }
    return m;
}

// A fresh engine with "." as its separator, whatever the test machine's locale says.
inline THPCalc Engine() {
    return THPCalc('.');
}

// Pushes the values bottom first, so that the last one ends in X.
inline void PushAll(THPCalc& calc, std::initializer_list<Variant> values) {
    for (const Variant& v : values) {
        calc.Push(v);
    }
}

inline ::testing::AssertionResult ScalarIs(const Variant& v, VarKind kind, double re, double im,
                                           double tolerance = 1e-12) {
    if (v.Kind() != kind) {
        return ::testing::AssertionFailure()
               << "kind " << static_cast<int>(v.Kind()) << ", wanted " << static_cast<int>(kind);
    }
    const double gotRe = v.ToReal();
    const double gotIm = v.ToImaginary();
    // NaN matches only NaN, and an infinity only the same infinity. Otherwise the allowed
    // difference is tolerance times max(1, |want|), which is absolute near zero and relative
    // beyond: with 1e-12 and want 1000, a difference up to 1e-9 passes.
    const auto near = [&](double got, double want) {
        if (std::isnan(want)) {
            return std::isnan(got);
        }
        if (std::isinf(want)) {
            return got == want;
        }
        return std::fabs(got - want) <= tolerance * std::max(1.0, std::fabs(want));
    };
    if (!near(gotRe, re) || !near(gotIm, im)) {
        return ::testing::AssertionFailure()
               << "value " << gotRe << " + " << gotIm << "i, wanted " << re << " + " << im << "i";
    }
    return ::testing::AssertionSuccess();
}

} // namespace zul::test
