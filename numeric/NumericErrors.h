#pragma once

#include <stdexcept>
#include <string>

namespace zul {

// The failures of the numeric core. They stand for the floating-point traps and runtime errors
// of the platform the calculator was first written for, so their messages are that platform's
// fixed English texts. All derive from NumericError, so the engine and the note driver can
// catch the family in one place, tell the members apart by type or by Kind(), and show what().
class NumericError : public std::runtime_error {
public:
    enum class Kind {
        ZeroDivide,       // "Floating point division by zero"
        Overflow,         // "Floating point overflow" (and 64-bit integer overflow)
        InvalidOp,        // "Invalid floating point operation"
        InvalidVariantOp, // "Invalid variant operation"
        Convert,          // text that is not a number / complex number, failed type cast
        General           // anything else with its own message ("gaussj: Singular Matrix")
    };

    NumericError(Kind kind, const std::string& message)
        : std::runtime_error(message), FKind(kind) {}
    Kind GetKind() const noexcept { return FKind; }

private:
    Kind FKind;
};

inline constexpr const char* kZeroDivideText = "Floating point division by zero";
inline constexpr const char* kOverflowText = "Floating point overflow";
inline constexpr const char* kInvalidOpText = "Invalid floating point operation";
inline constexpr const char* kInvalidVariantOpText = "Invalid variant operation";
inline constexpr const char* kSingularMatrixText = "gaussj: Singular Matrix";

class ZeroDivideError : public NumericError {
public:
    ZeroDivideError() : NumericError(Kind::ZeroDivide, kZeroDivideText) {}
};

class OverflowError : public NumericError {
public:
    OverflowError() : NumericError(Kind::Overflow, kOverflowText) {}
};

class InvalidOpError : public NumericError {
public:
    InvalidOpError() : NumericError(Kind::InvalidOp, kInvalidOpText) {}
};

class InvalidVariantOpError : public NumericError {
public:
    InvalidVariantOpError() : NumericError(Kind::InvalidVariantOp, kInvalidVariantOpText) {}
};

class ConvertError : public NumericError {
public:
    explicit ConvertError(const std::string& message) : NumericError(Kind::Convert, message) {}
};

class GeneralError : public NumericError {
public:
    explicit GeneralError(const std::string& message) : NumericError(Kind::General, message) {}
};

} // namespace zul
