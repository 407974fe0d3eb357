#pragma once

// UTF-8: one character at a time, and whole texts to and from the UTF-16 of the editor.
//
// Every decoder here accepts exactly the well-formed sequences (no overlong forms, no
// surrogates, nothing above U+10FFFF). They differ only in how many bytes of a broken
// sequence they count as one error, which decides how many replacement characters a reader
// sees; each caller keeps the count its users have always seen.

#include <cstddef>
#include <string>
#include <string_view>

namespace zul {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// How much of a broken sequence makes up one error.
enum class Utf8Resync {
    // Only the byte at the position: each byte of a broken sequence is an error of its own.
    kByte,
    // The longest start of a well-formed sequence ("\xE2\x82" before "a" is one error, "\xE0\x80"
    // two, since no well-formed sequence starts that way).
    kMaximalSubpart,
    // A lead byte C2..F4 together with the continuation bytes after it, up to the length the
    // lead byte announces, whether or not they make a valid character ("\xE0\x80\x80" is one
    // error).
    kAnnouncedLength,
};

struct Utf8Char {
    char32_t value;     // kReplacementCharacter when !valid
    std::size_t length; // bytes taken, at least 1
    bool valid;
};

// Decodes the character at text[pos]; pos must be inside text.
Utf8Char DecodeUtf8(std::string_view text, std::size_t pos, Utf8Resync resync) noexcept;

// Appends the UTF-8 of cp; a surrogate or a value above U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Each broken sequence (Utf8Resync::kAnnouncedLength) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
// Each unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);

} // namespace zul
