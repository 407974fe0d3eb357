/*
 * Implements the dynamic value of the numeric core: a Variant holds nothing, a real, a 64-bit
 * integer, a string or a complex number, and converts between these kinds on demand. Binary
 * arithmetic picks one path by kind, in a fixed order: complex first, then string concatenation,
 * then checked integer arithmetic, then reals. Faults are reported as NumericError types, not
 * returned as infinities or NaN from finite operands. Comparisons follow a similar ladder. The
 * stream form writes a complex value as two tagged extended-precision reals and can read back
 * several tagged numeric encodings.
 */
#include "numeric/Variant.h"

#include "numeric/Extended80.h"
#include "numeric/FloatText.h"

#include <bit>
#include <cmath>
#include <limits>

namespace zul {

namespace {

// Message of every ConvertError that StringToReal throws, whether the number is missing or other
// text follows it.
const char* const kStringToDoubleText =
    "Could not convert variant of type (String) into type (Double)";

// Folds only ASCII A to Z, so property names match in any letter case while all other bytes must
// match exactly; texts of different lengths never match.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Takes the number ReadLeadingNumber reads with '.' as separator. Trailing spaces are allowed, but
// any other character after the number throws ConvertError.
double StringToReal(const std::string& s) {
    double value = 0;
    std::size_t used = 0;
    if (!ReadLeadingNumber(s, '.', value, used))
        throw ConvertError(kStringToDoubleText);
    for (std::size_t i = used; i < s.size(); ++i)
        if (s[i] != ' ')
            throw ConvertError(kStringToDoubleText);
    return value;
}

// NaN is an invalid operation. Other values round to nearest under the default rounding mode, so
// 2.5 gives 2 and 3.5 gives 4.
std::int64_t RealToInt64(double v) {
    if (std::isnan(v))
        throw InvalidOpError();
    const double r = std::nearbyint(v); // default rounding: to nearest, ties to even
    // -2^63 is a double that fits and is kept. 2^63 is the first double above INT64_MAX, so it and
    // both infinities raise OverflowError before the cast, which could not represent them.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw OverflowError();
    return static_cast<std::int64_t>(r);
}

// Arithmetic on plain reals with the traps of the floating-point unit we follow: a finite
// operand over zero is a division by zero, 0/0 an invalid operation, an infinite result from
// finite operands an overflow, a NaN from non-NaN operands an invalid operation.
double RealArithmetic(double a, double b, TVarOp op) {
    double r = 0;
    switch (op) {
    case opAdd:
        r = a + b;
        break;
    case opSubtract:
        r = a - b;
        break;
    case opMultiply:
        r = a * b;
        break;
    case opDivide:
        // Only a finite dividend traps here. An infinite dividend over zero is divided normally
        // and left to the result checks below.
        if (b == 0 && std::isfinite(a)) {
            if (a == 0)
                throw InvalidOpError();
            throw ZeroDivideError();
        }
        r = a / b;
        break;
    default:
        throw InvalidVariantOpError();
    }
    // Results from NaN operands pass through unchanged, and so does an infinite result from an
    // infinite operand (inf + 1 gives inf). 1E308 * 10 overflows, and inf - inf gives NaN and
    // throws InvalidOpError.
    if (!std::isfinite(r) && !std::isnan(a) && !std::isnan(b)) {
        if (std::isfinite(a) && std::isfinite(b))
            throw OverflowError();
        if (std::isnan(r))
            throw InvalidOpError();
    }
    return r;
}

// Applies the operation to z in place through TComplexData's own methods. Any op other than the
// four arithmetic ones is an invalid variant operation.
void ComplexArithmetic(TComplexData& z, const TComplexData& w, TVarOp op) {
    switch (op) {
    case opAdd:
        z.DoAdd(w);
        break;
    case opSubtract:
        z.DoSubtract(w);
        break;
    case opMultiply:
        z.DoMultiply(w);
        break;
    case opDivide:
        z.DoDivide(w);
        break;
    default:
        throw InvalidVariantOpError();
    }
}

// Empty counts as integral, so it joins integer arithmetic and comparison as the value 0: Empty +
// Int64 5 stays Int64 5.
bool IsIntegral(VarKind k) {
    return k == VarKind::vkInt64 || k == VarKind::vkEmpty;
}

// Maps a three-way result to the requested test. When a side is NaN, every test is false except
// not-equal, which is true.
bool Relation(int cmp, bool unordered, TVarOp op) {
    if (unordered)
        return op == opCmpNE;
    switch (op) {
    case opCmpEQ:
        return cmp == 0;
    case opCmpNE:
        return cmp != 0;
    case opCmpLT:
        return cmp < 0;
    case opCmpLE:
        return cmp <= 0;
    case opCmpGT:
        return cmp > 0;
    case opCmpGE:
        return cmp >= 0;
    default:
        throw InvalidVariantOpError();
    }
}

} // namespace

void Variant::ThrowInvalidOp() {
    throw InvalidVariantOpError();
}

// Strict accessors: unlike the To conversions, they throw InvalidVariantOpError unless the variant
// already holds that kind.
double Variant::RealValue() const {
    if (FKind != VarKind::vkReal)
        ThrowInvalidOp();
    return FData.Real;
}

std::int64_t Variant::Int64Value() const {
    if (FKind != VarKind::vkInt64)
        ThrowInvalidOp();
    return FData.Int;
}

const std::string& Variant::StringValue() const {
    if (FKind != VarKind::vkString)
        ThrowInvalidOp();
    return *FData.Str;
}

// Empty reads as 0. A complex value gives its real part and drops the imaginary part, and a string
// must be a plain real number or ConvertError is thrown.
double Variant::ToReal() const {
    switch (FKind) {
    case VarKind::vkEmpty:
        return 0;
    case VarKind::vkReal:
        return FData.Real;
    case VarKind::vkInt64:
        return static_cast<double>(FData.Int);
    case VarKind::vkString:
        return StringToReal(*FData.Str);
    case VarKind::vkComplex:
        return FData.Complex.Real();
    }
    return 0;
}

// Only complex values and strings can have a nonzero imaginary part. A string goes through the
// full complex parse of ToComplex with its default format.
double Variant::ToImaginary() const {
    switch (FKind) {
    case VarKind::vkComplex:
        return FData.Complex.Imaginary();
    case VarKind::vkString:
        return ToComplex().Imaginary();
    default:
        return 0;
    }
}

// Reals, strings and complex values go through ToReal and RealToInt64, so they round half to even
// and a complex value loses its imaginary part.
std::int64_t Variant::ToInt64() const {
    switch (FKind) {
    case VarKind::vkEmpty:
        return 0;
    case VarKind::vkInt64:
        return FData.Int;
    default:
        return RealToInt64(ToReal());
    }
}

// Only reals and complex values use the format's decimal separator. Integers print with
// std::to_string, and Empty gives an empty string.
std::string Variant::ToString(const TComplexFormat& format) const {
    switch (FKind) {
    case VarKind::vkEmpty:
        return {};
    case VarKind::vkReal:
        return FormatGeneral(FData.Real, 1, format.DecimalSeparator);
    case VarKind::vkInt64:
        return std::to_string(FData.Int);
    case VarKind::vkString:
        return *FData.Str;
    case VarKind::vkComplex:
        return FData.Complex.ReadAsString(format);
    }
    return {};
}

// Kinds other than string and complex become a complex with a zero imaginary part via ToReal. Only
// strings are parsed with the format.
TComplexData Variant::ToComplex(const TComplexFormat& format) const {
    switch (FKind) {
    case VarKind::vkComplex:
        return FData.Complex;
    case VarKind::vkString:
        return TComplexData(std::string_view(*FData.Str), format);
    default:
        return TComplexData(ToReal(), 0);
    }
}

// Builds a complex variant from a variant of any kind through ToComplex with its default format
// argument.
Variant Variant::Cast(const Variant& source) {
    return Variant(source.ToComplex());
}

// Each target kind goes through the matching To conversion, so the same rounding and parse errors
// apply. A kind outside the switch reaches ThrowInvalidOp, which always throws.
Variant Variant::CastTo(VarKind kind) const {
    switch (kind) {
    case VarKind::vkEmpty:
        return Variant();
    case VarKind::vkReal:
        return Variant(ToReal());
    case VarKind::vkInt64:
        return Variant(ToInt64());
    case VarKind::vkString:
        return Variant(ToString());
    case VarKind::vkComplex:
        return Cast(*this);
    }
    ThrowInvalidOp();
}

// Complex values offer five properties; reals offer only Real and Imaginary, where Imaginary is 0.
// Every other kind or name throws InvalidVariantOpError.
double Variant::GetProperty(std::string_view name) const {
    if (FKind == VarKind::vkComplex) {
        const TComplexData& z = FData.Complex;
        if (EqualsNoCase(name, "Real"))
            return z.Real();
        if (EqualsNoCase(name, "Imaginary"))
            return z.Imaginary();
        if (EqualsNoCase(name, "Radius"))
            return z.ReadRadius();
        if (EqualsNoCase(name, "Theta"))
            return z.ReadTheta();
        if (EqualsNoCase(name, "FixedTheta"))
            return z.ReadFixedTheta();
    } else if (FKind == VarKind::vkReal) {
        if (EqualsNoCase(name, "Real"))
            return FData.Real;
        if (EqualsNoCase(name, "Imaginary"))
            return 0;
    }
    ThrowInvalidOp();
}

// Only complex values accept writes, and only to Real and Imaginary; a real variant's Real cannot
// be set here.
void Variant::SetProperty(std::string_view name, double value) {
    if (FKind == VarKind::vkComplex) {
        if (EqualsNoCase(name, "Real")) {
            FData.Complex.StoreReal(value);
            return;
        }
        if (EqualsNoCase(name, "Imaginary")) {
            FData.Complex.StoreImaginary(value);
            return;
        }
    }
    ThrowInvalidOp();
}

// Replaces this variant with the result. The order of the tests sets the result kind: a complex on
// either side wins, + on strings concatenates, integers stay integers except in division, and all
// else becomes a real.
void Variant::BinaryOpGeneral(const Variant& right, TVarOp op) {
    if (op < opAdd || op > opDivide)
        ThrowInvalidOp();

    // A complex left side keeps its kind, and a string right operand is parsed as complex text.
    // Working on the copy z leaves this variant unchanged when the operation throws.
    if (FKind == VarKind::vkComplex) {
        TComplexData z = FData.Complex;
        ComplexArithmetic(z, right.ToComplex(), op);
        FData.Complex = z;
        return;
    }
    if (right.FKind == VarKind::vkComplex) {
        // String + complex appends the complex number's text instead of parsing the string; every
        // other operation parses the string as complex.
        if (FKind == VarKind::vkString && op == opAdd) {
            *FData.Str += right.FData.Complex.ReadAsString();
            return;
        }
        // The left side becomes complex through ToComplex, so Int64 5 minus a complex value gives
        // a complex result.
        TComplexData z = ToComplex();
        ComplexArithmetic(z, right.FData.Complex, op);
        *this = Variant(z);
        return;
    }

    // Concatenation applies only when + joins strings with strings or Empty. Empty + Empty is
    // handled below as integers, and a string with a number falls through to real arithmetic,
    // which parses the string.
    if (op == opAdd && (FKind == VarKind::vkString || right.FKind == VarKind::vkString) &&
        (FKind == VarKind::vkString || FKind == VarKind::vkEmpty) &&
        (right.FKind == VarKind::vkString || right.FKind == VarKind::vkEmpty)) {
        // String + Empty leaves the string as it is; Empty + String copies the right string.
        if (right.FKind == VarKind::vkString) {
            if (FKind == VarKind::vkString)
                *FData.Str += *right.FData.Str;
            else
                *this = right;
        }
        return;
    }

    // Empty reads as 0 here. The checked builtins make INT64_MAX + 1 raise OverflowError instead
    // of wrapping.
    if (IsIntegral(FKind) && IsIntegral(right.FKind)) {
        const std::int64_t a = FKind == VarKind::vkInt64 ? FData.Int : 0;
        const std::int64_t b = right.FKind == VarKind::vkInt64 ? right.FData.Int : 0;
        std::int64_t r = 0;
        bool overflow = false;
        switch (op) {
        case opAdd:
            overflow = __builtin_add_overflow(a, b, &r);
            break;
        case opSubtract:
            overflow = __builtin_sub_overflow(a, b, &r);
            break;
        case opMultiply:
            overflow = __builtin_mul_overflow(a, b, &r);
            break;
        // Both operands become doubles first: 7 / 2 gives the real 3.5, and 1 / 0 raises
        // ZeroDivideError.
        default: // a division of two integers gives a real
            *this = Variant(RealArithmetic(static_cast<double>(a), static_cast<double>(b), op));
            return;
        }
        if (overflow)
            throw OverflowError();
        *this = Variant(r);
        return;
    }

    // Remaining mixes, such as Int64 with Real or a number with a string, compute in doubles; a
    // string that is not a number throws ConvertError from ToReal.
    const double r = RealArithmetic(ToReal(), right.ToReal(), op);
    *this = Variant(r);
}

// Only negation is supported. Empty stays empty, and a string becomes the negated real it parses
// to, which changes its kind.
void Variant::UnaryOp(TVarOp op) {
    if (op != opNegate)
        ThrowInvalidOp();
    switch (FKind) {
    case VarKind::vkEmpty:
        return;
    case VarKind::vkReal:
        FData.Real = -FData.Real;
        return;
    case VarKind::vkInt64:
        // The most negative Int64 has no positive counterpart, so negating it is an overflow.
        if (FData.Int == std::numeric_limits<std::int64_t>::min())
            throw OverflowError();
        FData.Int = -FData.Int;
        return;
    case VarKind::vkString:
        *this = Variant(-ToReal());
        return;
    case VarKind::vkComplex:
        FData.Complex.DoNegate();
        return;
    }
}

// Complex values compare only for equality; ordering tests with a complex side throw. Two strings
// compare lexicographically, integers and Empty compare exactly as Int64, and all other mixes
// compare as doubles.
bool Variant::CompareOp(const Variant& right, TVarOp op) const {
    if (op < opCmpEQ || op > opCmpGE)
        ThrowInvalidOp();
    if (FKind == VarKind::vkComplex || right.FKind == VarKind::vkComplex) {
        if (op != opCmpEQ && op != opCmpNE)
            ThrowInvalidOp();
        const bool equal = ToComplex().Equals(right.ToComplex());
        return op == opCmpEQ ? equal : !equal;
    }
    if (FKind == VarKind::vkString && right.FKind == VarKind::vkString) {
        const int c = FData.Str->compare(*right.FData.Str);
        return Relation(c, false, op);
    }
    if (IsIntegral(FKind) && IsIntegral(right.FKind)) {
        const std::int64_t a = FKind == VarKind::vkInt64 ? FData.Int : 0;
        const std::int64_t b = right.FKind == VarKind::vkInt64 ? right.FData.Int : 0;
        return Relation(a < b ? -1 : (a > b ? 1 : 0), false, op);
    }
    // A string against a number is parsed by ToReal, so "10" equals Int64 10, and text that is not
    // a number throws ConvertError.
    const double a = ToReal(), b = right.ToReal();
    return Relation(a < b ? -1 : (a > b ? 1 : 0), std::isnan(a) || std::isnan(b), op);
}

// ---- stream form ------------------------------------------------------------------------

namespace {

// Type tags of the stream form. ReadFloat accepts all six, but WriteFloat writes only
// kTagExtended.
constexpr std::uint8_t kTagInt8 = 2;
constexpr std::uint8_t kTagInt16 = 3;
constexpr std::uint8_t kTagInt32 = 4;
constexpr std::uint8_t kTagExtended = 5;
constexpr std::uint8_t kTagInt64 = 19;
constexpr std::uint8_t kTagDouble = 21;

// Writes the tag, then the ten bytes EncodeExtended80 fills, which is 11 bytes per value.
void WriteFloat(std::vector<std::uint8_t>& out, double v) {
    std::uint8_t bytes[10];
    EncodeExtended80(v, bytes);
    out.push_back(kTagExtended);
    out.insert(out.end(), bytes, bytes + 10);
}

// Builds the value from the last of the n bytes down, so the bytes 34 12 give 0x1234. The size
// test subtracts, so it needs pos <= in.size(), which ReadFloat keeps.
std::uint64_t ReadLittleEndian(std::span<const std::uint8_t> in, std::size_t& pos, int n) {
    if (in.size() - pos < static_cast<std::size_t>(n))
        throw GeneralError("Stream read error");
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | in[pos + static_cast<std::size_t>(i)];
    pos += static_cast<std::size_t>(n);
    return v;
}

// Integer tags are cast to their signed width before becoming a double, so tag kTagInt8 with byte
// 0xFF reads as -1. An unknown tag throws "Invalid property value", and a short stream throws
// "Stream read error".
double ReadFloat(std::span<const std::uint8_t> in, std::size_t& pos) {
    if (pos >= in.size())
        throw GeneralError("Stream read error");
    const std::uint8_t tag = in[pos++];
    switch (tag) {
    case kTagExtended: {
        if (in.size() - pos < 10)
            throw GeneralError("Stream read error");
        const double v = DecodeExtended80(in.data() + pos);
        pos += 10;
        return v;
    }
    case kTagInt8:
        return static_cast<std::int8_t>(ReadLittleEndian(in, pos, 1));
    case kTagInt16:
        return static_cast<std::int16_t>(ReadLittleEndian(in, pos, 2));
    case kTagInt32:
        return static_cast<std::int32_t>(ReadLittleEndian(in, pos, 4));
    case kTagInt64:
        return static_cast<double>(static_cast<std::int64_t>(ReadLittleEndian(in, pos, 8)));
    case kTagDouble:
        return std::bit_cast<double>(ReadLittleEndian(in, pos, 8));
    default:
        throw GeneralError("Invalid property value");
    }
}

} // namespace

// Only complex variants can be streamed: the real part, then the imaginary part, 22 bytes appended
// in all.
void Variant::StreamOut(std::vector<std::uint8_t>& out) const {
    if (FKind != VarKind::vkComplex)
        ThrowInvalidOp();
    WriteFloat(out, FData.Complex.Real());
    WriteFloat(out, FData.Complex.Imaginary());
}

// Reads with a local position and stores it in pos only after both values decode, so a failed read
// leaves pos where it was.
Variant Variant::StreamIn(std::span<const std::uint8_t> in, std::size_t& pos) {
    std::size_t at = pos;
    const double re = ReadFloat(in, at);
    const double im = ReadFloat(in, at);
    TComplexData z;
    z.StoreReal(re);
    z.StoreImaginary(im);
    pos = at;
    return Variant(z);
}

} // namespace zul
