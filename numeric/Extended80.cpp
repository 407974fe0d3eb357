#include "numeric/Extended80.h"

#include "numeric/NumericErrors.h"

#include <bit>
#include <limits>

namespace zul {

void EncodeExtended80(double value, std::uint8_t out[10]) noexcept {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);

    std::uint64_t significand = 0;
    int biased = 0;
    if (exponent == 0x7FF) { // infinity or NaN: the payload moves up with the fraction
        biased = 0x7FFF;
        significand = (std::uint64_t{1} << 63) | (fraction << 11);
    } else if (exponent == 0) {
        if (fraction != 0) { // subnormal binary64: normal in the wider exponent range
            const int shift = std::countl_zero(fraction);
            significand = fraction << shift;
            biased = -1074 + 63 - shift + 16383;
        }
    } else {
        significand = (std::uint64_t{1} << 63) | (fraction << 11);
        biased = exponent - 1023 + 16383;
    }
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    const unsigned top = static_cast<unsigned>(biased) | (negative ? 0x8000u : 0u);
    out[8] = static_cast<std::uint8_t>(top & 0xFF);
    out[9] = static_cast<std::uint8_t>(top >> 8);
}

namespace {

// m >> shift, rounded to nearest with ties to even; shift may exceed 63.
std::uint64_t ShiftRightRounded(std::uint64_t m, int shift) {
    if (shift <= 0)
        return m;
    if (shift > 64)
        return 0;
    const std::uint64_t kept = shift == 64 ? 0 : m >> shift;
    const std::uint64_t rest = shift == 64 ? m : m & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1)))
        return kept + 1;
    return kept;
}

} // namespace

double DecodeExtended80(const std::uint8_t in[10]) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | in[i];
    const unsigned top = static_cast<unsigned>(in[8]) | (static_cast<unsigned>(in[9]) << 8);
    const bool negative = (top & 0x8000) != 0;
    const int biased = static_cast<int>(top & 0x7FFF);
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;

    if (biased == 0x7FFF) {
        const std::uint64_t payload = significand & ~(std::uint64_t{1} << 63);
        if (payload == 0)
            return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
        // NaN: keep the top payload bits and make it quiet.
        const std::uint64_t fraction = (payload >> 11) | (std::uint64_t{1} << 51);
        return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52) | fraction);
    }
    if (significand == 0)
        return negative ? -0.0 : 0.0;

    // value = significand * 2^(e - 63); a zero biased exponent means 2^-16382 without an
    // implicit integer bit. Normalise so the top bit is set.
    int e = (biased == 0 ? 1 : biased) - 16383;
    const int lead = std::countl_zero(significand);
    significand <<= lead;
    e -= lead;

    if (e > 1023)
        throw OverflowError();
    if (e >= -1022) {
        std::uint64_t m = ShiftRightRounded(significand, 11); // 53 bits, maybe 2^53 after carry
        if (m >> 53) {
            m >>= 1;
            ++e;
            if (e > 1023)
                throw OverflowError();
        }
        const std::uint64_t bits = sign | (static_cast<std::uint64_t>(e + 1023) << 52) |
                                   (m & ((std::uint64_t{1} << 52) - 1));
        return std::bit_cast<double>(bits);
    }
    // Subnormal result: units of 2^-1074; value / 2^-1074 = significand * 2^(e - 63 + 1074).
    const int shift = 63 - 1074 - e; // > 11 here
    const std::uint64_t m = ShiftRightRounded(significand, shift);
    // m may have rounded up to 2^52, which is exactly the smallest normal's encoding.
    return std::bit_cast<double>(sign | m);
}

} // namespace zul
