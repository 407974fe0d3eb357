/*
 * Checks the UTF-8 tools: DecodeUtf8 character by character under three ways of resyncing after an
 * error, AppendUtf8 for each encoded length, and conversion both ways between UTF-8 and UTF-16.
 * Decode walks a text with DecodeUtf8 and re-encodes every valid character with AppendUtf8, so
 * each case checks encoder and decoder together. A last test round-trips every Unicode scalar
 * value.
 */
#include "util/Utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace zul {
namespace {

// The text decoded from start to end: each character as its code point, each error as minus
// the number of bytes it took.
std::vector<long> Decode(std::string_view text, Utf8Resync resync) {
    std::vector<long> out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8(text, i, resync);
        // A zero length would loop forever and one past the end would read outside the text, so
        // either stops the walk with a failure.
        if (c.length == 0 || i + c.length > text.size()) {
            ADD_FAILURE() << "length " << c.length << " at " << i;
            break;
        }
        if (c.valid) {
            std::string encoded; // a character takes exactly the bytes of its encoding
            AppendUtf8(encoded, c.value);
            EXPECT_EQ(encoded, text.substr(i, c.length));
            out.push_back(static_cast<long>(c.value));
        } else {
            // An error always reports U+FFFD; only the length tells errors apart.
            EXPECT_EQ(c.value, kReplacementCharacter);
            out.push_back(-static_cast<long>(c.length));
        }
        i += c.length;
    }
    return out;
}

// The policies differ in how many bytes one error takes. kByte takes one. kMaximalSubpart joins a
// truncated but valid prefix: "a\xE2\x82" gives 'a', -2. kAnnouncedLength takes as many bytes as
// the lead byte announces, overlong and surrogate forms included, and never more, so a fourth byte
// after a three-byte lead is an error of its own.
TEST(Utf8, DecodesEachWayOfResyncing) {
    using V = std::vector<long>;
    const struct {
        const char* name;
        std::string text;
        V byte;      // Utf8Resync::kByte
        V subpart;   // Utf8Resync::kMaximalSubpart
        V announced; // Utf8Resync::kAnnouncedLength
    } kCases[] = {
        {"ASCII and NUL", std::string("a\0", 2), {'a', 0}, {'a', 0}, {'a', 0}},
        {"two, three and four bytes",
         "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
         {0xE4, 0x20AC, 0x1F600},
         {0xE4, 0x20AC, 0x1F600},
         {0xE4, 0x20AC, 0x1F600}},
        {"first and last of each length",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         {0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF},
         {0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF},
         {0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
        {"U+FFFD itself is a character", "\xEF\xBF\xBD", {0xFFFD}, {0xFFFD}, {0xFFFD}},
        {"around the surrogates",
         "\xED\x9F\xBF\xEE\x80\x80",
         {0xD7FF, 0xE000},
         {0xD7FF, 0xE000},
         {0xD7FF, 0xE000}},
        {"stray continuation byte", "a\x80z", {'a', -1, 'z'}, {'a', -1, 'z'}, {'a', -1, 'z'}},
        {"bytes that never start a sequence",
         "\xC0\xC1\xF5\xFF",
         {-1, -1, -1, -1},
         {-1, -1, -1, -1},
         {-1, -1, -1, -1}},
        {"F5 is no four-byte lead",
         "\xF5\x80\x80\x80",
         {-1, -1, -1, -1},
         {-1, -1, -1, -1},
         {-1, -1, -1, -1}},
        {"overlong slash in two bytes", "\xC0\xAF", {-1, -1}, {-1, -1}, {-1, -1}},
        {"overlong in three bytes", "\xE0\x80\xAF", {-1, -1, -1}, {-1, -1, -1}, {-3}},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-4}},
        {"high surrogate", "\xED\xA0\x80", {-1, -1, -1}, {-1, -1, -1}, {-3}},
        {"low surrogate", "\xED\xBF\xBF", {-1, -1, -1}, {-1, -1, -1}, {-3}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-4}},
        {"announced length caps the error",
         "\xE0\x80\x80\x80",
         {-1, -1, -1, -1},
         {-1, -1, -1, -1},
         {-3, -1}},
        {"truncated at the end", "a\xE2\x82", {'a', -1, -1}, {'a', -2}, {'a', -2}},
        {"truncated before a letter", "\xE2\x82z", {-1, -1, 'z'}, {-2, 'z'}, {-2, 'z'}},
        {"truncated four bytes", "\xF0\x9F\x98z", {-1, -1, -1, 'z'}, {-3, 'z'}, {-3, 'z'}},
        {"truncated overlong start", "\xE0\x80", {-1, -1}, {-1, -1}, {-2}},
        {"a lead byte ends a sequence", "\xE2\xC3\xA4", {-1, 0xE4}, {-1, 0xE4}, {-1, 0xE4}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Decode(c.text, Utf8Resync::kByte), c.byte) << c.name;
        EXPECT_EQ(Decode(c.text, Utf8Resync::kMaximalSubpart), c.subpart) << c.name;
        EXPECT_EQ(Decode(c.text, Utf8Resync::kAnnouncedLength), c.announced) << c.name;
    }
}

// Each case starts from "x" to show that AppendUtf8 appends and keeps existing bytes.
TEST(Utf8, AppendsEachLength) {
    const struct {
        char32_t cp;
        std::string utf8;
    } kCases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // Not characters: written as U+FFFD, never as bytes no decoder accepts.
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : kCases) {
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.utf8) << std::hex << static_cast<unsigned long>(c.cp);
    }
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Utf16, ConvertsBrokenPiecesAndUnpairedSurrogates) {
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"), u"\U0001F600\U0010FFFF");
    // One U+FFFD for the whole three-byte overlong form, which matches the kAnnouncedLength
    // grouping, not one per byte.
    EXPECT_EQ(Utf8ToUtf16("\xE0\x80\x80z\xED\xA0\x80"), u"\uFFFDz\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98"), u"\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The first high surrogate has no low partner and is replaced; the second pairs with the low
    // surrogate that follows.
    EXPECT_EQ(Utf16ToUtf8(u"\xD800\xD800\xDC00"), "\xEF\xBF\xBD\xF0\x90\x80\x80");
    EXPECT_EQ(Utf16ToUtf8(u"a\xDBFF"), "a\xEF\xBF\xBD");
}

TEST(Utf16, EveryCharacterSurvivesBothWays) {
    std::string utf8;
    // Builds one UTF-8 text of every scalar value in ascending order, skipping only the
    // surrogates, which are not characters.
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp < 0xD800 || cp > 0xDFFF) {
            AppendUtf8(utf8, cp);
        }
    }
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    EXPECT_EQ(utf16.size(), 0x10000u - 0x800u + 2u * 0x100000u); // pairs beyond the BMP
    EXPECT_EQ(utf16.find(u'\uFFFD'), 0xFFFDu - 0x800u);          // only U+FFFD itself
    // EXPECT_TRUE on == keeps a failure from printing both multi-megabyte strings.
    EXPECT_TRUE(Utf16ToUtf8(utf16) == utf8);
}

} // namespace
} // namespace zul
