#pragma once

#include <cstdint>

namespace zul {

// The 10-byte x87 extended-precision format as stored in streams: 64-bit significand with an
// explicit integer bit (bytes 0..7, little-endian), then sign and 15-bit exponent biased by
// 16383 (bytes 8..9, little-endian). Done with integer arithmetic so that the bytes are the
// same on every machine, whatever long double is there.

// Every binary64 (subnormals, infinities, NaNs with their payload) has an exact encoding.
void EncodeExtended80(double value, std::uint8_t out[10]) noexcept;

// Rounds to the nearest binary64 (ties to even; tiny values become subnormal or zero).
// A finite value beyond the binary64 range raises OverflowError; an exponent of all ones
// gives an infinity or a quiet NaN; encodings the x87 never produces itself (unnormals,
// pseudo-denormals) are read by their numeric value.
double DecodeExtended80(const std::uint8_t in[10]);

} // namespace zul
