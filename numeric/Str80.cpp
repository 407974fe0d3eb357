/*
 * Converts between UTF-8 text and an 80-byte Windows-1252 buffer. The constructor decodes one
 * character per stored byte, FromWindows1252 copies raw bytes, and ToUtf8 maps each stored byte
 * back to a character.
 */
#include "numeric/Str80.h"

#include "util/Utf8.h"
#include "util/Windows1252.h"

#include <algorithm>

namespace zul {

Str80::Str80(std::string_view utf8) {
    std::size_t i = 0;
    // Decoding stops once 80 characters are stored, so the rest of a longer text is never read.
    while (i < utf8.size() && FLength < kMaxLength) {
        // Each byte of a broken sequence is a "?" of its own.
        const Utf8Char c = DecodeUtf8(utf8, i, Utf8Resync::kByte);
        i += c.length;
        FChars[FLength++] = static_cast<char>(UnicodeToWindows1252(c.value).value_or('?'));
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
