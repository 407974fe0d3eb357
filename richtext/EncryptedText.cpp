/*
 * Turns a selected text into its encrypted text form and back, and makes random passwords.
 * CryptText converts the selection from UTF-8 to ANSI bytes, enciphers them with a TBlowfish keyed
 * by the password, and writes the marker followed by '#'-separated decimal numbers. DecryptText
 * reads that form with ReadCryptBytes, deciphers it and converts back to UTF-8. The password comes
 * from a TPasswordSource callback, where no value means the user cancelled. Every outcome is a
 * TCryptResult of an outcome code, replacement text and message.
 */
#include "richtext/EncryptedText.h"

#include "util/RandomBytes.h"
#include "util/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace zul {

namespace {

// Every byte up to and including space counts as blank; bytes of UTF-8 multi-byte sequences are
// 0x80 or above and are kept.
bool IsTrimmed(char c) {
    return std::uint8_t(c) <= 0x20;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

int DigitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // Letters are read in base 10 too and then rejected here, since their value is at least 10.
    return v < base ? v : -1;
}

// A 32-bit integer in decimal, or in hexadecimal after "$" or "0x", with an optional
// sign in front; nothing else may be in the token.
std::optional<std::int32_t> ParseInteger(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (!t.empty() && t.front() == '$') {
        base = 16;
        t.remove_prefix(1);
    } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty())
        return std::nullopt;
    // The limit is 2^31, which only the negative bound may reach. Checking it inside the loop also
    // keeps value from overflowing 64 bits on long digit runs.
    const std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (const char c : t) {
        const int d = DigitValue(c, base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
    }
    // '-$80000000' gives -2147483648, while '2147483648' passes the loop and is refused below.
    // '$FF' gives 255; '', '-' or '0x' alone are refused above.
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(value);
}

// Keys a fresh cipher; the error text of an unusable password when keying fails.
std::optional<std::string> KeyCipher(TBlowfish& cipher, std::string_view password) {
    try {
        // The password is keyed in its ANSI form. A text that converts to no bytes makes
        // Set_Passwd throw, and its message becomes the refusal.
        cipher.Set_Passwd(Utf8ToAnsi(password));
    } catch (const EBlowfishError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

TCryptResult Refused(std::string_view message) {
    return {coRefused, {}, std::string(message)};
}

} // namespace

bool IsBlankText(std::string_view text) {
    return Trim(text).empty();
}

bool IsPasswordMissing(std::string_view password) {
    return IsBlankText(password);
}

bool StartsWithCryptMarker(std::string_view text) {
    if (text.size() < kCryptMarker.size())
        return false;
    // Only ASCII letters are folded, so the only difference the comparison ignores is letter case.
    return std::equal(kCryptMarker.begin(), kCryptMarker.end(), text.begin(), [](char a, char b) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

std::string WriteCryptText(const TCharArray& cipher) {
    std::string out(kCryptMarker);
    // Reserves room for '#' with the count, and for '#' with up to three digits per byte.
    out.reserve(out.size() + 12 + 4 * cipher.size());
    out += '#';
    // Bytes {7, 200} give the marker followed by '#2#7#200'.
    out += std::to_string(cipher.size());
    for (const std::uint8_t b : cipher) {
        out += '#';
        out += std::to_string(b);
    }
    return out;
}

std::optional<TCharArray> ReadCryptBytes(std::string_view text) {
    if (!StartsWithCryptMarker(text))
        return std::nullopt;
    std::string_view rest = text.substr(kCryptMarker.size());
    if (rest.empty() || rest.front() != '#')
        return std::nullopt;
    rest.remove_prefix(1);

    TCharArray bytes;
    std::size_t next = 0; // the byte the next value fills
    while (!rest.empty()) {
        // Spaces before a number are skipped and Trim removes other blanks around it, so '# 2 #7'
        // still parses.
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        const std::size_t hash = rest.find('#');
        const std::string_view token = Trim(rest.substr(0, hash));
        rest = hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);

        const std::optional<std::int32_t> value = ParseInteger(token);
        if (!value)
            return std::nullopt;
        // A count of 0 leaves bytes empty, so the next number is read as the count again:
        // '#0#2#5#6' gives {5, 6}.
        if (bytes.empty()) { // the count, until one above 0 was read
            // The count may not exceed the length of the whole text, which bounds the allocation
            // by the input size.
            if (*value < 0 || std::size_t(*value) > text.size())
                return std::nullopt;
            bytes.assign(std::size_t(*value), 0);
            next = 0;
        } else {
            // More numbers than the count refuse the text; fewer leave the remaining bytes at 0.
            if (next >= bytes.size())
                return std::nullopt;
            // Only the low 8 bits are kept: -1 gives 255 and 300 gives 44.
            bytes[next++] = std::uint8_t(std::uint32_t(*value) & 0xFF);
        }
    }
    // A text with no count, or only zero counts, yields no bytes and is refused.
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

TCryptResult CryptText(std::string_view selection, const TPasswordSource& password) {
    // Both checks run before the password callback, so nobody is asked for a password for text
    // that would be refused.
    if (IsBlankText(selection) || StartsWithCryptMarker(selection))
        return Refused(kNoCryptTextMessage);
    const std::optional<std::string> pwd = password();
    // No value means cancel; an empty string is a value and goes on to keying.
    if (!pwd)
        return {coCancelled, {}, {}};
    TBlowfish cipher;
    if (const std::optional<std::string> error = KeyCipher(cipher, *pwd))
        return Refused(*error);

    const std::string ansi = Utf8ToAnsi(selection);
    TCharArray bytes(ansi.begin(), ansi.end());
    cipher.Encrypt(bytes);
    return {coReplaced, WriteCryptText(bytes), {}};
}

TCryptResult DecryptText(std::string_view selection, const TPasswordSource& password) {
    // Here the password is asked for first, and a blank or unmarked selection is refused only
    // afterwards.
    const std::optional<std::string> pwd = password();
    if (!pwd)
        return {coCancelled, {}, {}};
    if (IsBlankText(selection) || !StartsWithCryptMarker(selection))
        return Refused(kNoDecryptTextMessage);
    TBlowfish cipher;
    if (const std::optional<std::string> error = KeyCipher(cipher, *pwd))
        return Refused(*error);

    std::optional<TCharArray> bytes = ReadCryptBytes(selection);
    // An unreadable form, or a length that is not a multiple of 8, reports coUnchanged without a
    // message.
    if (!bytes || !cipher.Decrypt(*bytes))
        return {coUnchanged, {}, {}};
    // The zero padding, and whatever a wrong password left after a zero byte, goes.
    const auto end = std::find(bytes->begin(), bytes->end(), std::uint8_t(0));
    const std::string ansi(bytes->begin(), end);
    return {coReplaced, AnsiToUtf8(ansi), {}};
}

TCryptResult CreatePasswordText(const TRandomSource& random) {
    // A healthy source needs about 65 bytes; the cap only stops a broken one that never
    // delivers an alphabet character.
    constexpr int kMaxBatches = 64;
    std::array<std::uint8_t, 64> batch{};
    std::string password;
    // Stops at the wanted length or after kMaxBatches batches, whichever comes first.
    for (int n = 0; n < kMaxBatches && password.size() < kCreatedPasswordLength; ++n) {
        // A true result from the source counts as failure and refuses at once.
        if (random(batch))
            return Refused(kNoRandomSourceMessage);
        for (const std::uint8_t b : batch) {
            // Bytes outside kPasswordAlphabet are thrown away, so the password holds only alphabet
            // characters.
            if (password.size() < kCreatedPasswordLength &&
                kPasswordAlphabet.find(char(b)) != std::string_view::npos)
                password += char(b);
        }
    }
    // The batch is zeroed before the result is built, so its random bytes do not stay in the
    // array.
    std::fill(batch.begin(), batch.end(), std::uint8_t(0));
    if (password.size() < kCreatedPasswordLength)
        return Refused(kNoRandomSourceMessage);
    return {coReplaced, password, {}};
}

TCryptResult CreatePasswordText() {
    // Binds FillRandomBytes as the random source.
    return CreatePasswordText(FillRandomBytes);
}

} // namespace zul
