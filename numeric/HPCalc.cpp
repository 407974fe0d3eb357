#include "numeric/HPCalc.h"

#include "numeric/ComplexVariant.h"
#include "numeric/NumericErrors.h"
#include "util/StrTools.h"

#include <atomic>
#include <chrono>
#include <utility>

namespace zul {

namespace {

// Two engines made within one clock tick still get different sequences.
std::uint64_t ClockSeed() {
    static std::atomic<std::uint64_t> engines{0};
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return ticks ^ (0x9E3779B97F4A7C15ULL * ++engines);
}

// The binary64 values nearest to pi/180, 180/pi, pi/200 and 200/pi.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kGradToRad = 0.015707963267948967;
constexpr double kRadToGrad = 63.66197723675813;

// Shifts a stack of four up (T lost) and stores value at the top.
template <typename T> void ShiftUp(std::array<T, THPCalc::kDepth>& s, T&& value) {
    s[3] = std::move(s[2]);
    s[2] = std::move(s[1]);
    s[1] = std::move(s[0]);
    s[0] = std::move(value);
}

} // namespace

const char* HPErrorText(THPError error) {
    switch (error) {
    case THPError::None:
        return "";
    case THPError::DivideByZero:
        return "Divide by 0";
    case THPError::Overflow:
        return "Overflow";
    case THPError::LnOfZero:
        return "ln(0)";
    case THPError::LogOfZero:
        return "log(0)";
    case THPError::MatrixDimensions:
        return "wrong matrix dimensions";
    }
    return "";
}

THPCalc::THPCalc() : THPCalc(UserDecimalSeparator()) {}

THPCalc::THPCalc(char decimalSeparator)
    : FDecimalSeparator(decimalSeparator), FRandom(ClockSeed()) {
    for (Variant& v : FStack) {
        v = ComplexValue(0);
    }
}

// The new top takes the slot of T, which is lost. x may be an entry of the stack itself
// (hpEnter); if it is T, the assignment is a self-assignment and keeps T's value as the new X.
void THPCalc::Push(const Variant& x) {
    PushTypeInfo(tiDouble);
    FTop = static_cast<unsigned>(Ring(FTop, kDepth - 1));
    FStack[FTop] = x;
    Input = true;
}

// The old X's slot becomes the new T and receives a copy of T.
Variant THPCalc::Pop() {
    Variant top = std::move(FStack[FTop]);
    FStack[FTop] = FStack[Ring(FTop, kDepth - 1)];
    FTop = static_cast<unsigned>(Ring(FTop, 1));
    return top;
}

void THPCalc::PushVector(const TComplexArray& x) {
    TComplexArray copy = CopyVector(x);
    PushTypeInfo(tiVector);
    ShiftUp(FVectorStack, std::move(copy));
    Input = true;
}

TComplexArray THPCalc::PopVector() {
    TComplexArray top = std::move(FVectorStack[0]);
    FVectorStack[0] = std::move(FVectorStack[1]);
    FVectorStack[1] = std::move(FVectorStack[2]);
    FVectorStack[2] = CopyVector(FVectorStack[3]);
    return top;
}

void THPCalc::PushMatrix(const TComplexMatrix& x) {
    TComplexMatrix copy = CopyMatrix(x);
    PushTypeInfo(tiMatrix);
    ShiftUp(FMatrixStack, std::move(copy));
    Input = true;
}

TComplexMatrix THPCalc::PopMatrix() {
    TComplexMatrix top = std::move(FMatrixStack[0]);
    FMatrixStack[0] = std::move(FMatrixStack[1]);
    FMatrixStack[1] = std::move(FMatrixStack[2]);
    FMatrixStack[2] = CopyMatrix(FMatrixStack[3]);
    return top;
}

void THPCalc::PushTypeInfo(THPTypeInfo x) noexcept {
    FTypeTop = static_cast<unsigned>(Ring(FTypeTop, kDepth - 1));
    FTypeInfoStack[FTypeTop] = x;
}

THPTypeInfo THPCalc::PopTypeInfo() noexcept {
    const THPTypeInfo top = FTypeInfoStack[FTypeTop];
    FTypeInfoStack[FTypeTop] = FTypeInfoStack[Ring(FTypeTop, kDepth - 1)];
    FTypeTop = static_cast<unsigned>(Ring(FTypeTop, 1));
    return top;
}

void THPCalc::ExecOp(THPOperation AnOp) {
    FError.clear();
    if (AnOp != hpLastX) {
        LastX = X().ToReal();
    }
    try {
        if (Execute(AnOp)) {
            Input = true;
        }
    } catch (const ZeroDivideError&) {
        SetError(THPError::DivideByZero);
    } catch (const OverflowError&) {
        SetError(THPError::Overflow);
    }
}

void THPCalc::SetError(THPError error) {
    FError = HPErrorText(error);
}

void THPCalc::Reset() noexcept {
    FError.clear();
    DisplayLines = 0;
}

Variant THPCalc::ConvertAngle(const Variant& x, bool intoRadians) const {
    double factor = 1;
    switch (TrigMode) {
    case hpDeg:
        factor = intoRadians ? kDegToRad : kRadToDeg;
        break;
    case hpGrad:
        factor = intoRadians ? kGradToRad : kRadToGrad;
        break;
    case hpRad:
        return x;
    }
    Variant scaled = Variant::Cast(x);
    scaled *= ComplexValue(factor);
    return scaled;
}

} // namespace zul
