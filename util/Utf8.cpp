/*
 * Decodes and encodes UTF-8 one code point at a time and converts whole texts between UTF-8 and
 * UTF-16. DecodeUtf8 reports each sequence's value, byte length and validity, and the Utf8Resync
 * mode decides how many bytes a broken sequence covers. Utf8ToUtf16 steps through the text by that
 * length, and Utf16ToUtf8 joins surrogate pairs before AppendUtf8 encodes each code point. Invalid
 * input becomes the replacement character and is never reported as an error.
 */
#include "util/Utf8.h"

namespace zul {

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

bool IsSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDFFF;
}

Utf8Char Broken(std::size_t length) {
    return {kReplacementCharacter, length, false};
}

} // namespace

Utf8Char DecodeUtf8(std::string_view text, std::size_t pos, Utf8Resync resync) noexcept {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Callers must pass pos below text.size(): the lead byte is read without a check.
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        return {b0, 1, true};
    }
    // The range of the second byte is what rules out overlong forms (E0, F0), surrogates (ED)
    // and values above U+10FFFF (F4); later bytes are plain continuation bytes.
    std::size_t length = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, and F5..FF or a lone continuation byte
    // start nothing, so all of them fall to Broken(1).
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return Broken(1);
    }
    std::size_t k = 1;
    // The loop also stops at the end of text, so a truncated sequence leaves k short of length.
    for (; k < length && pos + k < text.size(); ++k) {
        const unsigned char b = byte(pos + k);
        if (b < lo || b > hi) {
            break;
        }
        cp = (cp << 6) | (b & 0x3F);
        // From the third byte on, the full continuation range applies; E0 80 80 already stops at k
        // = 1 because E0 needs A0..BF next.
        lo = 0x80, hi = 0xBF;
    }
    if (k == length) {
        return {cp, length, true};
    }
    // For E2 82 followed by "A", k is 2: kByte gives length 1 and kMaximalSubpart gives 2.
    switch (resync) {
    case Utf8Resync::kByte:
        return Broken(1);
    case Utf8Resync::kMaximalSubpart:
        return Broken(k);
    case Utf8Resync::kAnnouncedLength:
        break;
    }
    // The bytes in range are continuation bytes; go on over any others up to the length.
    while (k < length && pos + k < text.size() && IsContinuation(byte(pos + k))) {
        ++k;
    }
    return Broken(k);
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values above U+10FFFF cannot be encoded, so they are written as the
    // replacement character.
    if (IsSurrogate(cp) || cp > 0x10FFFF) {
        cp = kReplacementCharacter;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t k = 0;
    while (k < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[k]);
        if (b0 < 0x80) { // notes are mostly ASCII
            out.push_back(static_cast<char16_t>(b0));
            ++k;
            continue;
        }
        const Utf8Char c = DecodeUtf8(s, k, Utf8Resync::kAnnouncedLength);
        k += c.length;
        // Code points above U+FFFF become a pair: U+1F600 gives v = 0xF600, high unit 0xD83D and
        // low unit 0xDE00.
        if (c.value >= 0x10000) {
            const char32_t v = c.value - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c.value));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t k = 0; k < s.size(); ++k) {
        char32_t cp = s[k];
        // A high surrogate joins only with an immediately following low one, and the pair is
        // consumed together.
        if (cp >= 0xD800 && cp <= 0xDBFF && k + 1 < s.size() && s[k + 1] >= 0xDC00 &&
            s[k + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[k + 1] - 0xDC00);
            ++k;
        }
        AppendUtf8(out, cp); // an unpaired surrogate becomes U+FFFD there
    }
    return out;
}

} // namespace zul
