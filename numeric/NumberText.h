#pragma once

// Decimal texts of binary64 numbers, as the display writes them.
//
// Digits are rounded on the exact decimal value of the double, and an exact tie rounds away
// from zero: 1234.5 to four significant digits is "1.235E+003" and 0.125 to two decimals is
// "0.13" (the C library rounds such ties to even). A double that merely looks like a tie in
// its shortest text is no tie: 2.675 is 2.67499999999999982236431605997495353221893310546875
// and gives "2.67".
//
// Every form writes non-finite values as "NAN", "INF" and "-INF", and never writes a sign in
// front of a text whose digits are all zero ("-0.0001" to two decimals is "0.00").
//
// The Append functions write into out without other heap use. A fixed, exponent or general
// text is at most kMaxNumberText characters long.

#include <cstddef>
#include <string>

namespace zul {

// Longest text any function here writes: 309 integer digits, a separator, 18 decimals, a
// sign, with room to spare.
inline constexpr std::size_t kMaxNumberText = 340;

// Highest count of decimals or significant digits the functions accept; larger counts are
// clamped to it (the callers clamp to smaller limits of their own first).
inline constexpr int kMaxNumberDigits = 18;

// Exponent form with `digits` significant digits (clamped to 1 ... kMaxNumberDigits): an
// optional "-", one digit, the separator and digits - 1 digits, "E", "+" or "-", and at
// least three exponent digits: 1234.5 with 9 digits is "1.23450000E+003".
void AppendExponentForm(std::string& out, double x, int digits, char separator);
std::string ExponentForm(double x, int digits, char separator);

// Fixed form with `decimals` decimals (clamped to 0 ... kMaxNumberDigits): the integer
// digits without grouping and, when decimals > 0, the separator and the decimals.
void AppendFixedForm(std::string& out, double x, int decimals, char separator);
std::string FixedForm(double x, int decimals, char separator);

// Fixed form of x / 10^scale (the engineering mantissa), rounded on the exact value of x.
// scale is clamped to -330 ... 330, which covers every exponent a double needs; a scale far
// below x's own exponent makes a correspondingly long text.
void AppendScaledFixedForm(std::string& out, double x, int scale, int decimals, char separator);

// General form: at most 15 significant digits without trailing zeros or a bare separator;
// fixed notation when the rounded value lies in [1E-4, 1E15), otherwise exponent notation
// with "E", a "-" only for negative exponents and no leading exponent zeros ("1E-5",
// "1.5E20"); zero is "0".
void AppendGeneralForm(std::string& out, double x, char separator);
std::string GeneralForm(double x, char separator);

} // namespace zul
