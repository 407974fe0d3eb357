#include "richtext/Windows1252.h"

#include <array>
#include <cstdint>

namespace zul {

namespace {

// Characters of the bytes 80..9F; the undefined ones keep their own number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

char32_t AnsiChar(std::uint8_t b) {
    return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
}

int AnsiByte(char32_t c) {
    if (c < 0x100)
        return int(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return int(0x80 + i);
    }
    return -1;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12)); // every character of the code page fits 3 bytes
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes the character at s[i], advancing i past it. A broken sequence yields -1 and
// advances past its longest valid prefix only (at least one byte), so the character
// after it is not swallowed. The ranges of the second byte rule out overlong forms,
// surrogates and values above U+10FFFF.
long NextChar(std::string_view s, std::size_t& i) {
    const auto b0 = std::uint8_t(s[i++]);
    if (b0 < 0x80)
        return b0;
    int more;
    char32_t c;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1, c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2, c = b0 & 0x0F;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3, c = b0 & 0x07;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return -1;
    }
    for (int k = 0; k < more; ++k) {
        if (i >= s.size())
            return -1;
        const auto b = std::uint8_t(s[i]);
        if (b < lo || b > hi)
            return -1;
        c = (c << 6) | (b & 0x3F);
        ++i;
        lo = 0x80, hi = 0xBF;
    }
    return long(c);
}

} // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const long c = NextChar(utf8, i);
        const int b = c < 0 ? -1 : AnsiByte(char32_t(c));
        out += b < 0 ? kAnsiReplacementChar : char(b);
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() * 2);
    for (const char ch : ansi)
        AppendUtf8(AnsiChar(std::uint8_t(ch)), out);
    return out;
}

} // namespace zul
