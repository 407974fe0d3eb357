/*
 * Converts between UTF-8 bytes and UTF-16 code units, in both directions, with no shared state.
 * Utf8ToUtf16 decodes one sequence at a time; a bad lead byte, a short, overlong, surrogate or
 * out-of-range sequence becomes one U+FFFD, and decoding resumes after the bytes it consumed. Code
 * points above U+FFFF become surrogate pairs. Utf16ToUtf8 joins valid pairs, turns a lone
 * surrogate into U+FFFD, and writes each code point in one to four bytes.
 */
#include "calc/Utf16.h"

namespace zul {

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    // Output never needs more units than input bytes: four bytes give at most two units.
    out.reserve(s.size());
    std::size_t k = 0;
    while (k < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[k]);
        if (b0 < 0x80) {
            out.push_back(char16_t(b0));
            ++k;
            continue;
        }
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else if (b0 >= 0xC2 && b0 < 0xF5) {
            // Lead bytes 0x80 to 0xC1 and 0xF5 up skip this branch and stay one U+FFFD for a
            // single byte.
            const std::size_t need = b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
            char32_t v = b0 & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
            std::size_t j = 1;
            for (; j < need && k + j < s.size(); ++j) {
                const auto b = static_cast<unsigned char>(s[k + j]);
                if ((b & 0xC0) != 0x80)
                    break;
                // For "E2 82 AC": v goes 0x2, then 0x82, then 0x20AC.
                v = v << 6 | (b & 0x3F);
            }
            const bool overlong = (need == 3 && v < 0x800) || (need == 4 && v < 0x10000);
            if (j == need && !overlong && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
                len = need;
            } else {
                // Skips the lead and the continuation bytes read, so the byte that broke the loop
                // starts the next sequence.
                len = j;
            }
        }
        k += len;
        // U+1F600 gives 0xF600, then D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
        char32_t cp = s[k];
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < s.size() && s[k + 1] >= 0xDC00 &&
            s[k + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[k + 1] - 0xDC00);
            ++k;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace zul
