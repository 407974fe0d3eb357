/*
 * Converts between Windows-1252 bytes and Unicode: single characters through a 32-entry table for
 * bytes 0x80..0x9F, with every other byte equal to its code point, and whole texts to and from
 * UTF-8 by decoding or appending one character at a time.
 */
#include "util/Windows1252.h"

#include "util/Utf8.h"

#include <array>

namespace zul {

namespace {

// The characters of the bytes 0x80..0x9F; the undefined ones keep their own number.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

} // namespace

char32_t Windows1252ToUnicode(unsigned char byte) noexcept {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighTable[byte - 0x80];
    }
    return byte;
}

std::optional<unsigned char> UnicodeToWindows1252(char32_t cp) noexcept {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    // A linear search of the table, so the undefined bytes, stored as their own number, map back
    // too: U+0081 finds index 1 and gives byte 0x81.
    for (std::size_t k = 0; k < kHighTable.size(); ++k) {
        if (kHighTable[k] == cp) {
            return static_cast<unsigned char>(0x80 + k);
        }
    }
    return std::nullopt;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = DecodeUtf8(utf8, i, Utf8Resync::kMaximalSubpart);
        // The length is at least 1, so the loop always advances.
        i += c.length;
        if (!c.valid) {
            out += kAnsiReplacementChar;
        } else if (c.value >= 0x80 && c.value <= 0x9F) {
            out += static_cast<char>(c.value);
        } else {
            out += static_cast<char>(UnicodeToWindows1252(c.value).value_or(kAnsiReplacementChar));
        }
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() * 2);
    for (const char ch : ansi) {
        AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(ch)));
    }
    return out;
}

} // namespace zul
