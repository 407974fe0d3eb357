#pragma once
// Text between UTF-8 and the Windows-1252 code page, the byte form the cipher works on
// (the code page the program has always used for encrypted text).
//
// Invariants: every byte 0..255 has a character, so AnsiToUtf8 never loses anything,
// and Utf8ToAnsi(AnsiToUtf8(b)) == b for every byte string b. The five bytes the code
// page leaves undefined (81, 8D, 8F, 90, 9D) stand for the control characters of the
// same number, as the platform's own conversion has it.

#include <string>
#include <string_view>

namespace zul {

// The byte written for a character the code page cannot represent.
inline constexpr char kAnsiReplacementChar = '?';

// UTF-8 to Windows-1252. A character outside the code page, and each broken piece of
// UTF-8, becomes kAnsiReplacementChar. U+0080..U+009F map to the byte of their number.
std::string Utf8ToAnsi(std::string_view utf8);

// Windows-1252 to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);

} // namespace zul
