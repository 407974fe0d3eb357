#pragma once

// The Windows-1252 code page, in which the argument stack stores its strings and the cipher
// reads and writes text.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// C1 control characters of the same number, as the platform's own conversion has it, so every
// byte has a character and every byte string survives a trip through UTF-8 and back.

#include <optional>
#include <string>
#include <string_view>

namespace zul {

char32_t Windows1252ToUnicode(unsigned char byte) noexcept;

// The byte whose character is cp, if any. The C1 controls of the defined bytes 0x80..0x9F
// (U+0080, U+0082, ...) have none: those bytes are other characters.
std::optional<unsigned char> UnicodeToWindows1252(char32_t cp) noexcept;

// Whole texts, the form the cipher works on ("ANSI" text).
//
// The byte written for a character the code page cannot represent.
inline constexpr char kAnsiReplacementChar = '?';

// UTF-8 to Windows-1252. A character outside the code page, and each broken piece of UTF-8
// (Utf8Resync::kMaximalSubpart), becomes kAnsiReplacementChar. U+0080..U+009F all map to the
// byte of their number.
std::string Utf8ToAnsi(std::string_view utf8);

// Windows-1252 to UTF-8; never loses anything, and Utf8ToAnsi(AnsiToUtf8(b)) == b.
std::string AnsiToUtf8(std::string_view ansi);

} // namespace zul
