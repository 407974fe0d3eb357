/*
 * Checks conversions between Windows-1252 bytes and Unicode. Whole strings go both ways through
 * Utf8ToAnsi and AnsiToUtf8, and single characters through UnicodeToWindows1252 and
 * Windows1252ToUnicode. Exhaustive loops then check that the byte mapping is one-to-one.
 */
#include "util/Windows1252.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zul {
namespace {

TEST(Windows1252, Utf8ToAnsi) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string ansi;
    };
    const Case kCases[] = {
        {"ASCII unchanged", "abc #65\r\n", "abc #65\r\n"},
        {"Latin-1 letters", "Gr\u00fc\u00dfe \u00e9",
         "Gr\xfc\xdf"
         "e \xe9"},
        {"euro sign", "\u20ac", "\x80"},
        {"typographic quotes and dashes", "\u201c\u201d\u2018\u2019\u2013\u2014",
         "\x93\x94\x91\x92\x96\x97"},
        {"undefined byte's control character", "\u0081\u009d", "\x81\x9d"},
        {"C1 control of a defined byte", "\u0080", "\x80"},
        {"outside the code page", "\u65e5\u672c x", "?? x"},
        {"outside the BMP", "\U0001F600", "?"},
        {"stray continuation byte", "a\x80z", "a?z"},
        {"invalid lead byte", "\xff", "?"},
        {"overlong slash", "\xc0\xaf", "??"},
        {"encoded surrogate", "\xed\xa0\x80", "???"},
        {"truncated sequence keeps the next letter",
         "\xe2\x82"
         "a",
         "?a"},
        {"truncated at the end", "a\xe2", "a?"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "????"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.name;
}

TEST(Windows1252, AnsiToUtf8) {
    EXPECT_EQ(AnsiToUtf8("\x80"), "\u20ac");
    EXPECT_EQ(AnsiToUtf8("\xe9\x9f"), "\u00e9\u0178");
    EXPECT_EQ(AnsiToUtf8("\x8d"), "\u008d");
    // The length is given explicitly so the embedded NUL reaches AnsiToUtf8 and must survive.
    EXPECT_EQ(AnsiToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// All 256 byte values in one string must come back unchanged through UTF-8.
TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

// nullopt marks code points with no byte; the undefined bytes such as 0x81 map to the C1 control
// of the same number.
TEST(Windows1252, SingleCharacters) {
    const struct {
        char32_t cp;
        std::optional<unsigned char> byte;
    } kCases[] = {
        {U'A', 'A'},
        {0x00, 0x00},
        {0x7F, 0x7F},
        {0xA0, 0xA0},
        {0xFF, 0xFF},
        {0x20AC, 0x80},
        {0x0178, 0x9F},
        {0x2122, 0x99},
        {0x0081, 0x81},
        {0x008D, 0x8D},
        {0x008F, 0x8F},
        {0x0090, 0x90},
        {0x009D, 0x9D},
        {0x0080, std::nullopt},
        {0x0082, std::nullopt},
        {0x009F, std::nullopt},
        {0x0100, std::nullopt},
        {0xFFFD, std::nullopt},
        {0x1F600, std::nullopt},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(UnicodeToWindows1252(c.cp), c.byte) << std::hex << static_cast<unsigned>(c.cp);
    }
}

TEST(Windows1252, EveryByteIsACharacterOfItsOwn) {
    // Each byte maps to a character that maps back to the same byte.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(UnicodeToWindows1252(Windows1252ToUnicode(byte)), byte) << b;
    }
    // No other character claims a byte.
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        // Any BMP code point that yields a byte must be the one that byte decodes to, so two
        // characters cannot share a byte.
        if (const auto byte = UnicodeToWindows1252(cp)) {
            EXPECT_EQ(Windows1252ToUnicode(*byte), cp) << std::hex << static_cast<unsigned>(cp);
        }
    }
}

} // namespace
} // namespace zul
