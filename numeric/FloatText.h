#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zul {

// The two number texts the numeric core needs besides the display modes: the general form
// with 15 significant digits and the number reader used by complex text input.

// General form of v with 15 significant digits: trailing zeros and a bare decimal separator
// dropped; fixed notation when 1E-4 <= |v| < 1E15 (judged after rounding to 15 digits), else
// mantissa, "E", a "-" only for a negative exponent, and the exponent padded with leading
// zeros to minExponentDigits digits ("1E020" for 3, "1E20" for 1). Zero is "0" (also -0);
// non-finite values are "NAN", "INF" and "-INF".
std::string FormatGeneral(double v, int minExponentDigits, char decimalSeparator = '.');

// Reads a number from the front of text: optional leading spaces (code 32 only), an optional
// "+" or "-", digits, an optional decimal separator with digits, an optional exponent ("E" or
// "e", optional sign, digits); at least one mantissa digit. The longest prefix that can still
// grow into a number is scanned; it must be a complete number, which is then the value, and
// `used` tells how many characters it took (the rest of the text is left to the caller).
// Returns false when there is no complete number there, or when it is too large for a
// binary64 (a value too small for one reads as zero of its sign). Never throws; any length.
bool ReadLeadingNumber(std::string_view text, char decimalSeparator, double& value,
                       std::size_t& used);

} // namespace zul
