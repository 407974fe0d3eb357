// The texts of THPCalc: numbers in FIX, SCI and ENG, the compact complex form, vectors and
// matrices.

#include "numeric/ComplexData.h"
#include "numeric/HPCalc.h"
#include "numeric/NumberText.h"
#include "numeric/NumericErrors.h"
#include "util/StrTools.h"

#include <algorithm>
#include <cmath>

namespace zul {

namespace {

// Zero test of the display.
bool IsZeroPart(double v) {
    return std::fabs(v) <= 1e-16;
}

// Significant digits of the exponent form: 2 ... 18, a FixLen above 18 giving 15.
int ExponentDigits(int fixLen) {
    return fixLen > 18 ? 15 : std::max(fixLen, 2);
}

// Decimals of the fixed form and the ENG mantissa: 0 ... 18, a FixLen above 18 giving 2.
int FixedDecimals(int fixLen) {
    return fixLen > 18 ? 2 : std::max(fixLen, 0);
}

void AppendEngText(std::string& out, double x, int fixLen, bool killZeros) {
    const int e = THPCalc::EngExponent(x);
    const std::size_t start = out.size();
    AppendScaledFixedForm(out, x, e, FixedDecimals(fixLen), '.');
    if (killZeros) {
        const std::string trimmed = StripTrailingZeros(std::string_view(out).substr(start));
        out.resize(start);
        out += trimmed;
    }
    if (e != 0) {
        out.push_back('E');
        out += std::to_string(e);
    }
}

} // namespace

int THPCalc::EngExponent(double x) {
    if (std::fabs(x) <= 1e-12) {
        return 0;
    }
    const double l = std::log10(std::fabs(x));
    if (!std::isfinite(l)) {
        // Truncating an infinite or NaN logarithm is the invalid operation of the FPU.
        throw InvalidOpError();
    }
    // 2.99999999 rather than 3: a value just below a power of 1000 keeps the higher exponent
    // and shows a mantissa just under 1.
    const double t = l >= 0 ? std::trunc(l) : std::trunc(l - 2.99999999);
    return static_cast<int>(t) / 3 * 3;
}

std::string THPCalc::TrimDisplayZeros(std::string t) const {
    if (!KillZeros) {
        return t;
    }
    // Number texts are ASCII, where UpperCaseDos folds only the letters: the exponent starts
    // at the first "E" or "e".
    const std::size_t k = t.find_first_of("Ee");
    if (k == std::string::npos) {
        return StripTrailingZeros(t);
    }
    std::string trimmed = StripTrailingZeros(std::string_view(t).substr(0, k));
    trimmed.append(t, k, std::string::npos);
    return trimmed;
}

std::string THPCalc::ComplexDisplayText(const Variant& s) const {
    std::string out;
    const double re = s.ToReal();
    const double im = s.ToImaginary();
    AppendGeneralForm(out, re, FDecimalSeparator);
    out.push_back(im < 0 ? '-' : '+');
    AppendGeneralForm(out, std::fabs(im), FDecimalSeparator);
    out += DefaultComplexFormat().ImaginarySymbol;
    return out;
}

void THPCalc::AppendScalarText(std::string& out, const Variant& s) const {
    if (s.IsString()) {
        // Not a value of the engine; a caller that pushed text gets it back rather than a
        // failed conversion.
        out += s.StringValue();
        return;
    }
    const double re = s.ToReal();
    const bool real = IsZeroPart(s.ToImaginary());
    switch (Mode) {
    case hpFix: {
        const double l = IsZeroPart(re) ? 0 : std::log10(std::fabs(re));
        if (!real) {
            out += ComplexDisplayText(s);
        } else if (!(l > -12 && l < 12)) {
            AppendExponentForm(out, re, ExponentDigits(FixLen), FDecimalSeparator);
        } else {
            std::string t;
            AppendFixedForm(t, re, FixedDecimals(FixLen), FDecimalSeparator);
            out += TrimDisplayZeros(std::move(t));
        }
        return;
    }
    case hpSci:
        if (real) {
            std::string t;
            AppendExponentForm(t, re, ExponentDigits(FixLen), FDecimalSeparator);
            out += TrimDisplayZeros(std::move(t));
        } else {
            out += ComplexDisplayText(s);
        }
        return;
    case hpEng:
        if (real) {
            AppendEngText(out, re, FixLen, KillZeros);
        } else {
            out += ComplexDisplayText(s);
        }
        return;
    }
}

std::string THPCalc::ScalarText(const Variant& s) const {
    std::string out;
    AppendScalarText(out, s);
    return out;
}

std::string THPCalc::DisplayVector(const TComplexArray& v) {
    std::string out = "\r\n(";
    bool first = true;
    for (const Variant& element : v) {
        if (!first) {
            out += ", ";
        }
        first = false;
        AppendScalarText(out, element);
    }
    out += ")\r\n";
    DisplayLines = 2;
    return out;
}

std::string THPCalc::DisplayMatrix(const TComplexMatrix& m) {
    std::string out = "\r\n(";
    const std::size_t rows = m.Rows();
    for (std::size_t r = 0; r < rows; ++r) {
        out.push_back('(');
        bool first = true;
        for (const Variant& element : m[r]) {
            if (!first) {
                out += ", ";
            }
            first = false;
            AppendScalarText(out, element);
        }
        if (r + 1 < rows) {
            out += "),\r\n";
        }
    }
    out += "))\r\n";
    // One break before the first row, one between rows, one at the end; a matrix without
    // rows still has the two around its "())".
    DisplayLines = static_cast<std::int32_t>(std::max<std::size_t>(rows, 1) + 1);
    return out;
}

std::string THPCalc::Display() {
    DisplayLines = 0;
    std::string text;
    if (!FError.empty()) {
        text = FError;
    } else {
        switch (PopTypeInfo()) {
        case tiMatrix:
            text = DisplayMatrix(FMatrixStack[0]);
            PopMatrix();
            break;
        case tiVector:
            text = DisplayVector(FVectorStack[0]);
            PopVector();
            break;
        case tiDouble:
        case tiRange:
            AppendScalarText(text, X());
            break;
        }
    }
    FError.clear();
    return text;
}

} // namespace zul
