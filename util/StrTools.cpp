/*
 * Reads numbers written with labels, locale separators, units and engineering prefixes, and
 * provides small text helpers for case folding, searching, trimming and reading integer lists.
 * StrToFloatSI removes blanks and a leading label and maps the given separator to ".".
 * NumberLength then measures the numeric prefix, ReadDecimal checks and converts it, and the first
 * suffix character picks a scale. ReadDecimal relies on std::from_chars and, when that reports out
 * of range, estimates the literal's decimal magnitude to tell overflow (failure) from underflow
 * (zero). Only UserDecimalSeparator consults the environment; every other routine works on its
 * arguments alone.
 */
#include "util/StrTools.h"

#include "util/Utf8.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <locale>
#include <system_error>

namespace zul {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of s that has the shape of a decimal number: optional sign,
// digits, optional "." and digits, optional exponent (taken only when it has digits).
std::size_t NumberLength(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
        }
    }
    // The exponent is taken only when digits follow, so "2e" measures 1 and leaves the "e" as
    // suffix, while "1.5e3k" measures 5.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

// Reads a whole text of the shape NumberLength accepts; false unless it has a mantissa digit
// and its value is within the range of a double (an underflow reads as zero).
bool ReadDecimal(std::string_view s, double& value) {
    if (s.empty() || NumberLength(s) != s.size()) {
        return false;
    }
    bool negative = false;
    // from_chars does not accept a leading "+", so the sign is removed here and applied to the
    // result at the end.
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // NumberLength also accepts shapes without a mantissa digit, such as "+", "." or "+.e5"; this
    // check is what rejects them.
    if (s.empty() || !(IsDigit(s[0]) || (s[0] == '.' && s.size() > 1 && IsDigit(s[1])))) {
        return false;
    }
    double parsed = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (ec == std::errc::result_out_of_range) {
        // Overflow or underflow: tell them apart by the decimal magnitude of the literal.
        const std::size_t ePos = s.find_first_of("eE");
        const std::string_view mantissa = s.substr(0, ePos);
        // The literal's mantissa lies in [10^(scale-1), 10^scale), so "123.4" gives scale 3 and
        // "0.004" gives -2; with "1e400" the sum is 401 and the read fails, while with "1e-400" it
        // is negative and the value becomes zero.
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t firstDigit = mantissa.find_first_of("123456789");
        long long scale = 0;
        // An all-zero mantissa gets a very negative scale, so it can only count as underflow;
        // quartering the limit keeps scale + exponent from overflowing.
        if (firstDigit == std::string_view::npos) {
            scale = std::numeric_limits<long long>::min() / 4;
        } else if (firstDigit < point) {
            scale = static_cast<long long>(point - firstDigit);
        } else {
            scale = -static_cast<long long>(firstDigit - point - 1);
        }
        long long exponent = 0;
        if (ePos != std::string_view::npos) {
            const char* first = s.data() + ePos + 1;
            // NumberLength took the "e" only with digits after it, so first points at a sign or a
            // digit inside s.
            const bool negativeExponent = *first == '-';
            first += (*first == '+' || *first == '-') ? 1 : 0;
            // An exponent too long for long long counts as huge, keeping its sign, so it decides
            // the outcome on its own.
            if (std::from_chars(first, s.data() + s.size(), exponent).ec != std::errc()) {
                exponent = std::numeric_limits<long long>::max() / 4;
            }
            exponent = negativeExponent ? -exponent : exponent;
        }
        if (scale + exponent > 0) {
            return false;
        }
        parsed = 0;
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

// The blank and every control code count as trimmable; bytes from 0x80 up are kept, since the char
// is compared unsigned.
bool IsTrimmed(unsigned char c) {
    return c <= ' ';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

char UserDecimalSeparator() {
    try {
        // std::locale("") takes the locale named by the environment and throws when the library
        // does not know that name.
        const std::locale user("");
        const char point = std::use_facet<std::numpunct<char>>(user).decimal_point();
        const auto c = static_cast<unsigned char>(point);
        // A blank, control, digit, letter or non-ASCII separator is refused, which leaves "." as
        // the answer.
        if (c > ' ' && c < 0x7F && !IsDigit(point) &&
            !std::isalpha(point, std::locale::classic())) {
            return point;
        }
    } catch (const std::exception&) {
        // An unknown or broken locale in the environment: fall through to ".".
    }
    return '.';
}

bool StrToFloatSI(std::string_view text, double& value, char decimalSeparator) {
    if (text.empty()) {
        return false;
    }
    // Only code 32 is dropped, so "1 000" reads as 1000, while tabs are left in place.
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        if (c != ' ') {
            s.push_back(c);
        }
    }
    if (s.empty()) {
        return false;
    }
    // Skip a leading label such as "x =" or "$": every code from 19 to 42 and from 58 to 255.
    std::size_t start = 0;
    while (start < s.size()) {
        // A byte that does not start a well-formed sequence counts as the code of that byte.
        const Utf8Char c = DecodeUtf8(s, start, Utf8Resync::kByte);
        const char32_t code = c.valid ? c.value : static_cast<unsigned char>(s[start]);
        // Codes 43..57 ("+", ",", "-", ".", "/" and the digits) stop the skip, as do codes below
        // 19 and code points above 255; "x=-2.5" is read from "-".
        if ((code >= 19 && code <= 42) || (code >= 58 && code <= 255)) {
            start += c.length;
        } else {
            break;
        }
    }
    s.erase(0, start);
    // value is reset here, so from this point on it is set even when the read fails.
    value = 0;
    if (decimalSeparator != '.') {
        std::replace(s.begin(), s.end(), decimalSeparator, '.');
    }
    // The number is the longest numeric-shaped prefix, and only the first character after it
    // matters: "2.2k" gives number "2.2", suffix "k" and 2200.
    const std::size_t k = NumberLength(s);
    const std::string_view number(s.data(), k);
    const std::string_view suffix(s.data() + k, s.size() - k);
    double parsed = 0;
    // An incomplete number leaves value at 0, and scaling that by a prefix keeps it 0; "+k"
    // returns false with value 0.
    const bool complete = ReadDecimal(number, parsed);
    if (complete) {
        value = parsed;
    }
    if (suffix.empty()) {
        return complete;
    }
    // Small prefixes divide by an exact power of ten, so "10u" is the double nearest 1E-5.
    switch (suffix.front()) {
    case 'f':
        value /= 1e15;
        break;
    case 'p':
        value /= 1e12;
        break;
    case 'n':
        value /= 1e9;
        break;
    case 'u':
        value /= 1e6;
        break;
    case 'm':
        value /= 1e3;
        break;
    case 'k':
        value *= 1e3;
        break;
    case 'M':
        value *= 1e6;
        break;
    case 'G':
        value *= 1e9;
        break;
    // Any other suffix, such as "V" in "5V", leaves the value as read and the result unchanged.
    default:
        break;
    }
    return complete;
}

bool StrToFloatUnit(std::string_view text, double& value, std::string_view unit,
                    char decimalSeparator) {
    // Only the last occurrence is removed: for "2.2kOhm" and "Ohm", p is 5 and erasing from index
    // 4 leaves "2.2k", which reads as 2200; an empty or absent unit reads the text unchanged.
    const int p = LastPos(unit, text);
    if (p == 0) {
        return StrToFloatSI(text, value, decimalSeparator);
    }
    std::string rest(text);
    rest.erase(static_cast<std::size_t>(p - 1), unit.size());
    return StrToFloatSI(rest, value, decimalSeparator);
}

int LastPos(std::string_view sub, std::string_view text) {
    if (sub.empty()) {
        return 0;
    }
    const std::size_t at = text.rfind(sub);
    // rfind gives a 0-based index, shifted by one to the 1-based convention with 0 for "not
    // found".
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

char32_t UpCaseDos(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - U'a' + U'A';
    }
    switch (c) {
    case 0x0081:
        return 0x0161;
    case 0x201A:
    case 0x02C6:
    case 0x0160:
        return U'E';
    case 0x201E:
        return 0x017D;
    case 0x2026:
        return U'A';
    case 0x201D:
        return 0x2122;
    // Every other code point, including other non-ASCII letters, is returned as it is.
    default:
        return c;
    }
}

std::string UpperCaseDos(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // A byte that does not start a well-formed sequence stands for itself, so that
        // arbitrary bytes pass through the folding unchanged.
        const Utf8Char c = DecodeUtf8(text, i, Utf8Resync::kByte);
        // Re-encoding can change the byte length: U+201A (three bytes) becomes "E" (one byte).
        if (c.valid) {
            AppendUtf8(out, UpCaseDos(c.value));
        } else {
            // With kByte the broken length is 1, so exactly one raw byte is copied and decoding
            // resumes at the next byte.
            out.push_back(text[i]);
        }
        i += c.length;
    }
    return out;
}

std::string StripTrailingZeros(std::string_view text) {
    // Without a point the zeros are significant, as in "100", so the text is kept whole.
    if (text.find('.') == std::string_view::npos) {
        return std::string(text);
    }
    while (!text.empty() && text.back() == '0') {
        text.remove_suffix(1);
    }
    // A bare trailing point is dropped too, so "." or ".000" becomes an empty text.
    if (!text.empty() && text.back() == '.') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

void TrimLeadingBlanks(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // An all-blank text has no first non-blank character, so all of it is erased.
    text.erase(0, first == std::string::npos ? text.size() : first);
}

bool NextInt(std::string& text, char delimiter, int& value) {
    TrimLeadingBlanks(text);
    if (text.empty()) {
        return false;
    }
    // The delimiter is consumed with the item, so repeated calls walk the list: "3, 4" with ','
    // yields 3, then 4, then leaves an empty text.
    const std::size_t p = text.find(delimiter);
    const std::size_t itemLength = p == std::string::npos ? text.size() : p;
    std::string item(Trim(std::string_view(text).substr(0, itemLength)));
    text.erase(0, p == std::string::npos ? text.size() : p + 1);
    std::string_view digits = item;
    // from_chars takes no "+", so one is removed by hand; "+-5" would then read as -5 and is
    // refused instead.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return false;
        }
    }
    int parsed = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    // An empty item, a value outside int, or trailing characters as in "5x" or "1.5" fail, and the
    // item is already gone from text.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        return false;
    }
    value = parsed;
    return true;
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

int PosOfAny(std::string_view text, std::span<const std::string_view> list) {
    std::string upperText(text);
    // Only ASCII letters are upper-cased, so byte positions stay the same and non-ASCII bytes
    // compare exactly.
    std::transform(upperText.begin(), upperText.end(), upperText.begin(), AsciiUpper);
    std::string upperSub;
    for (const std::string_view sub : list) {
        if (sub.empty()) {
            continue;
        }
        upperSub.assign(sub);
        std::transform(upperSub.begin(), upperSub.end(), upperSub.begin(), AsciiUpper);
        const std::size_t at = upperText.find(upperSub);
        if (at != std::string::npos) {
            return static_cast<int>(at) + 1;
        }
    }
    return 0;
}

int PosOfAny(std::string_view text, std::initializer_list<std::string_view> list) {
    return PosOfAny(text, std::span<const std::string_view>(list.begin(), list.size()));
}

} // namespace zul
