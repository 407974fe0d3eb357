#include "numeric/Str80.h"

#include <algorithm>

namespace zul {

namespace {

// 0x80 ... 0x9F; the undefined bytes map to the C1 control of the same number.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed sequence yields U+FFFD and
// consumes one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    }
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += length;
    return cp;
}

} // namespace

char32_t Windows1252ToUnicode(unsigned char byte) noexcept {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighTable[byte - 0x80];
    }
    return byte;
}

unsigned char UnicodeToWindows1252(char32_t cp) noexcept {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    for (unsigned k = 0; k < 32; ++k) {
        if (kHighTable[k] == cp) {
            return static_cast<unsigned char>(0x80 + k);
        }
    }
    return '?';
}

Str80::Str80(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size() && FLength < kMaxLength) {
        FChars[FLength++] = static_cast<char>(UnicodeToWindows1252(NextCodePoint(utf8, i)));
    }
}

Str80 Str80::FromWindows1252(std::string_view bytes) {
    Str80 s;
    s.FLength = static_cast<std::uint8_t>(std::min(bytes.size(), kMaxLength));
    std::copy_n(bytes.data(), s.FLength, s.FChars.data());
    return s;
}

std::string Str80::ToUtf8() const {
    std::string out;
    out.reserve(FLength);
    for (std::size_t k = 0; k < FLength; ++k) {
        AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(FChars[k])));
    }
    return out;
}

} // namespace zul
