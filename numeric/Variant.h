#pragma once

#include "numeric/ComplexData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zul {

// The kinds of value a Variant holds. vkComplex is the kind of complex values; a plain real
// (vkReal) is not one: it is never snapped and has no imaginary part of its own.
enum class VarKind : std::uint8_t {
    vkEmpty,  // no value ("unassigned"); counts as 0 in arithmetic
    vkReal,   // plain real, binary64
    vkInt64,  // 64-bit signed integer
    vkString, // text (heap-allocated; the only kind that allocates)
    vkComplex // complex value, payload TComplexData held inline
};

// Operator codes of the value operations (values fixed: they are the codes the original
// variant machinery used and that callers may store).
enum TVarOp : int {
    opAdd = 0,
    opSubtract = 1,
    opMultiply = 2,
    opDivide = 3,
    opNegate = 12,
    opCmpEQ = 14,
    opCmpNE = 15,
    opCmpLT = 16,
    opCmpLE = 17,
    opCmpGT = 18,
    opCmpGE = 19
};

// A tagged value: empty, plain real, 64-bit integer, string or complex.
//
// Invariants:
// - A complex payload lives inside the value (sizeof(Variant) == 24): copying, assigning and
//   computing with complex values, reals and integers never allocates; only strings do.
// - Copies are value copies: two Variants never share a payload.
// - A complex payload keeps the TComplexData invariant (parts 0 or above 1E-12 in magnitude).
//
// Value arithmetic (BinaryOp and the operators):
// - both complex: the complex operation (add, subtract, multiply, divide; anything else is an
//   invalid variant operation);
// - one complex, the other not: the other is converted to complex (Cast: a string is parsed as
//   a complex text, anything else becomes (x, 0)) -- except that a string on the left of an
//   addition with a complex value stays a string and gets the complex text appended;
// - neither complex: reals and integers as usual (integer op integer stays integer with an
//   overflow check, except that integer division gives a real); a string meeting a number is
//   converted to a real; two strings can only be added (concatenated); empty counts as 0.
// Failures are NumericErrors (InvalidVariantOpError, ConvertError, ZeroDivideError,
// OverflowError, InvalidOpError); the left operand is unchanged when one is raised.
class Variant {
public:
    Variant() noexcept : FKind(VarKind::vkEmpty) {}
    explicit Variant(double v) noexcept : FKind(VarKind::vkReal) { FData.Real = v; }
    explicit Variant(std::int64_t v) noexcept : FKind(VarKind::vkInt64) { FData.Int = v; }
    explicit Variant(int v) noexcept : Variant(static_cast<std::int64_t>(v)) {}
    explicit Variant(const TComplexData& c) noexcept : FKind(VarKind::vkComplex) {
        FData.Complex = c;
    }
    explicit Variant(std::string s) : FKind(VarKind::vkString) {
        FData.Str = new std::string(std::move(s));
    }
    explicit Variant(const char* s) : Variant(std::string(s)) {}

    Variant(const Variant& other) : FKind(other.FKind) {
        if (FKind == VarKind::vkString)
            FData.Str = new std::string(*other.FData.Str);
        else
            FData = other.FData;
    }
    Variant(Variant&& other) noexcept : FKind(other.FKind) {
        FData = other.FData;
        other.FKind = VarKind::vkEmpty;
    }
    Variant& operator=(const Variant& other) {
        if (this != &other) {
            if (other.FKind == VarKind::vkString) {
                Variant copy(other);
                Swap(copy);
            } else {
                Clear();
                FKind = other.FKind;
                FData = other.FData;
            }
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        Swap(other);
        return *this;
    }
    ~Variant() { Clear(); }

    void Swap(Variant& other) noexcept {
        std::swap(FKind, other.FKind);
        std::swap(FData, other.FData);
    }

    // Kind.
    VarKind Kind() const noexcept { return FKind; }
    bool IsEmpty() const noexcept { return FKind == VarKind::vkEmpty; }
    bool IsReal() const noexcept { return FKind == VarKind::vkReal; }
    bool IsInt64() const noexcept { return FKind == VarKind::vkInt64; }
    bool IsString() const noexcept { return FKind == VarKind::vkString; }
    bool IsComplex() const noexcept { return FKind == VarKind::vkComplex; }

    // The payload of the kind held; asking for another kind is an invalid variant operation.
    double RealValue() const;
    std::int64_t Int64Value() const;
    const std::string& StringValue() const;
    const TComplexData& ComplexData() const {
        if (FKind != VarKind::vkComplex) [[unlikely]]
            ThrowInvalidOp();
        return FData.Complex;
    }
    TComplexData& ComplexData() {
        if (FKind != VarKind::vkComplex) [[unlikely]]
            ThrowInvalidOp();
        return FData.Complex;
    }

    // The value becomes empty.
    void Clear() noexcept {
        if (FKind == VarKind::vkString)
            delete FData.Str;
        FKind = VarKind::vkEmpty;
    }
    // True for an empty value and for a complex zero; false for anything else.
    bool IsClear() const noexcept {
        return FKind == VarKind::vkEmpty || (FKind == VarKind::vkComplex && FData.Complex.IsZero());
    }

    // Conversions. ToReal gives the real part of a complex value (the imaginary part is dropped
    // without a check), a string is read as a number; ToComplex is Cast's payload.
    double ToReal() const;
    double ToImaginary() const; // imaginary part of a complex value, 0 for reals and integers
    std::int64_t ToInt64() const;
    std::string ToString(const TComplexFormat& format = DefaultComplexFormat()) const;
    TComplexData ToComplex(const TComplexFormat& format = DefaultComplexFormat()) const;
    // Conversion of any value into a complex value: a string is parsed with WriteAsString (its
    // ConvertError propagates); anything else becomes (x, 0).
    static Variant Cast(const Variant& source);
    // Conversion into the given kind: a complex value becomes its text or its real part; the
    // other kinds convert among themselves (real to integer rounds to nearest, ties to even,
    // OverflowError outside the 64-bit range).
    Variant CastTo(VarKind kind) const;

    // Properties by name, case-insensitive. A complex value answers "Real", "Imaginary",
    // "Radius", "Theta" and "FixedTheta", and can be written "Real" and "Imaginary" (through
    // the snapping setters); a plain real answers "Real" with itself and "Imaginary" with 0.
    // Anything else is an invalid variant operation.
    double GetProperty(std::string_view name) const;
    void SetProperty(std::string_view name, double value);

    // Value arithmetic in place (see above).
    void BinaryOp(const Variant& right, TVarOp op) {
        if (FKind == VarKind::vkComplex && right.FKind == VarKind::vkComplex) {
            TComplexData& z = FData.Complex;
            const TComplexData& w = right.FData.Complex;
            switch (op) {
            case opAdd:
                z.DoAdd(w);
                return;
            case opSubtract:
                z.DoSubtract(w);
                return;
            case opMultiply:
                z.DoMultiply(w);
                return;
            case opDivide:
                z.DoDivide(w);
                return;
            default:
                break;
            }
        }
        BinaryOpGeneral(right, op);
    }
    // Only opNegate.
    void UnaryOp(TVarOp op);
    // opCmpEQ .. opCmpGE. Complex values (a non-complex operand is cast first) know only
    // equality and inequality, by TComplexData::Equals; ordering them is an invalid variant
    // operation. Other kinds compare as numbers, two strings as text.
    bool CompareOp(const Variant& right, TVarOp op) const;

    Variant& operator+=(const Variant& r) {
        BinaryOp(r, opAdd);
        return *this;
    }
    Variant& operator-=(const Variant& r) {
        BinaryOp(r, opSubtract);
        return *this;
    }
    Variant& operator*=(const Variant& r) {
        BinaryOp(r, opMultiply);
        return *this;
    }
    Variant& operator/=(const Variant& r) {
        BinaryOp(r, opDivide);
        return *this;
    }
    friend Variant operator+(Variant l, const Variant& r) { return l += r; }
    friend Variant operator-(Variant l, const Variant& r) { return l -= r; }
    friend Variant operator*(Variant l, const Variant& r) { return l *= r; }
    friend Variant operator/(Variant l, const Variant& r) { return l /= r; }
    friend Variant operator-(Variant v) {
        v.UnaryOp(opNegate);
        return v;
    }

    // Stream form of a complex value: the real part, then the imaginary part, each as byte 5
    // followed by the 10-byte x87 extended value (22 bytes in all). Other kinds cannot be
    // streamed (invalid variant operation).
    void StreamOut(std::vector<std::uint8_t>& out) const;
    // Reads a complex value at pos and advances pos. Each part may also come as an integer
    // (tags 2, 3, 4, 19: 1, 2, 4, 8 bytes) or a double (tag 21, 8 bytes); any other tag is
    // "Invalid property value", too few bytes "Stream read error" (GeneralError); an extended
    // beyond binary64 raises OverflowError.
    static Variant StreamIn(std::span<const std::uint8_t> in, std::size_t& pos);

private:
    [[noreturn]] static void ThrowInvalidOp();
    void BinaryOpGeneral(const Variant& right, TVarOp op);

    union Payload {
        Payload() : Int(0) {}
        double Real;
        std::int64_t Int;
        std::string* Str;
        TComplexData Complex;
    };

    VarKind FKind;
    Payload FData;
};

} // namespace zul
