#include "numeric/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zul {

namespace {

constexpr int kMaxScale = 330;

// Room for every digit string RoundAt can make: 309 integer digits, a scale down to
// -kMaxScale and kMaxNumberDigits decimals, plus a carry.
constexpr int kDigitCapacity = 309 + kMaxScale + kMaxNumberDigits + 8;

// The integer N of |x| ~ N * 10^q as decimal digits, most significant first, no leading zeros
// ("0" for zero).
struct Digits {
    char text[kDigitCapacity];
    int count = 0;
};

// Parses "d.ddde+XX" as written by std::to_chars in scientific form, copying the digits.
int ParseScientific(const char* first, const char* last, char* digits) {
    int count = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') {
            digits[count++] = *p;
        }
    }
    return count;
}

int ScientificExponent(const char* first, const char* last) {
    const char* e = std::find(first, last, 'e');
    int exponent = 0;
    const char* p = e + 1;
    const bool negative = *p == '-';
    ++p;
    std::from_chars(p, last, exponent);
    return negative ? -exponent : exponent;
}

// The exact decimal exponent floor(log10(ax)) of a positive finite double, and its first
// digit. Seventeen significant digits tell every double from the power of ten above it, so
// this rounding never carries into the next decade.
int DecimalExponent(double ax, int* firstDigit) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 16);
    *firstDigit = buf[0] - '0';
    return ScientificExponent(buf, r.ptr);
}

constexpr std::uint64_t kPow5[] = {
    1ULL,
    5ULL,
    25ULL,
    125ULL,
    625ULL,
    3125ULL,
    15625ULL,
    78125ULL,
    390625ULL,
    1953125ULL,
    9765625ULL,
    48828125ULL,
    244140625ULL,
    1220703125ULL,
    6103515625ULL,
    30517578125ULL,
    152587890625ULL,
    762939453125ULL,
    3814697265625ULL,
    19073486328125ULL,
    95367431640625ULL,
    476837158203125ULL,
    2384185791015625ULL,
};

// True when ax lies exactly halfway between two multiples of 10^q, that is when
// ax = (2N + 1) * 5 * 10^(q - 1). With ax = m * 2^k, m odd, that needs k = q - 1 (the power
// of two of the right side) and, for q > 0, 5^q dividing m. For q <= 0 the condition k = q - 1
// alone suffices: the exact expansion of m * 2^k then ends in a 5 at the place 10^(q - 1).
bool IsTieAt(double ax, int q) {
    const auto bits = std::bit_cast<std::uint64_t>(ax);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int k = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        k = biased - 1075;
    }
    if (m == 0) {
        return false;
    }
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    k += zeros;
    if (k != q - 1) {
        return false;
    }
    if (q <= 0) {
        return true;
    }
    return q < static_cast<int>(std::size(kPow5)) && m % kPow5[q] == 0;
}

void Increment(Digits& d) {
    for (int i = d.count - 1; i >= 0; --i) {
        if (d.text[i] != '9') {
            ++d.text[i];
            return;
        }
        d.text[i] = '0';
    }
    std::memmove(d.text + 1, d.text, static_cast<std::size_t>(d.count));
    d.text[0] = '1';
    ++d.count;
}

// N := |x| / 10^q rounded to an integer, an exact tie away from zero. ax is positive and
// finite.
void RoundAt(double ax, int q, Digits& d) {
    int first = 0;
    const int e = DecimalExponent(ax, &first);
    const int significant = e - q + 1;
    if (significant <= 0) {
        // ax < 10^q: only the rounding of the first digit (for 10^(q-1) <= ax) can give 1.
        d.count = 1;
        d.text[0] = (significant == 0 && first >= 5) ? '1' : '0';
        return;
    }
    char buf[kDigitCapacity + 16];
    if (IsTieAt(ax, q)) {
        // The exact expansion ends with a 5 just after the kept digits: take it whole.
        const auto r =
            std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, significant);
        ParseScientific(buf, r.ptr, d.text);
        d.count = significant;
        Increment(d);
        return;
    }
    const auto r =
        std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, significant - 1);
    d.count = ParseScientific(buf, r.ptr, d.text);
    if (ScientificExponent(buf, r.ptr) != e) {
        // Rounded up into the next decade: "1.000e+03" for 999.96 means N = 1000 * 10.
        d.text[d.count++] = '0';
    }
}

bool AppendNonFinite(std::string& out, double x) {
    if (std::isnan(x)) {
        out += "NAN";
        return true;
    }
    if (std::isinf(x)) {
        out += x < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

bool IsZeroDigits(const Digits& d) {
    return d.count == 1 && d.text[0] == '0';
}

void AppendExponentDigits(std::string& out, int exponent, int minimumDigits) {
    char buf[8];
    const auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
    for (auto n = r.ptr - buf; n < minimumDigits; ++n) {
        out.push_back('0');
    }
    out.append(buf, r.ptr);
}

// Rounds ax to `significant` digits: the digits (exactly `significant` of them) and the
// decimal exponent of the first one.
int RoundSignificant(double ax, int significant, Digits& d) {
    int first = 0;
    int e = DecimalExponent(ax, &first);
    RoundAt(ax, e - significant + 1, d);
    if (d.count > significant) {
        ++e;
        d.count = significant;
    }
    return e;
}

} // namespace

void AppendExponentForm(std::string& out, double x, int digits, char separator) {
    if (AppendNonFinite(out, x)) {
        return;
    }
    digits = std::clamp(digits, 1, kMaxNumberDigits);
    Digits d;
    int e = 0;
    if (x == 0) {
        d.count = digits;
        std::fill_n(d.text, digits, '0');
    } else {
        e = RoundSignificant(std::fabs(x), digits, d);
        if (x < 0) {
            out.push_back('-');
        }
    }
    out.push_back(d.text[0]);
    if (digits > 1) {
        out.push_back(separator);
        out.append(d.text + 1, static_cast<std::size_t>(digits - 1));
    }
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    AppendExponentDigits(out, e, 3);
}

std::string ExponentForm(double x, int digits, char separator) {
    std::string out;
    AppendExponentForm(out, x, digits, separator);
    return out;
}

void AppendScaledFixedForm(std::string& out, double x, int scale, int decimals, char separator) {
    if (AppendNonFinite(out, x)) {
        return;
    }
    decimals = std::clamp(decimals, 0, kMaxNumberDigits);
    scale = std::clamp(scale, -kMaxScale, kMaxScale);
    Digits d;
    if (x == 0) {
        d.count = 1;
        d.text[0] = '0';
    } else {
        RoundAt(std::fabs(x), scale - decimals, d);
    }
    if (x < 0 && !IsZeroDigits(d)) {
        out.push_back('-');
    }
    // N has at least decimals + 1 digits once leading zeros are added in front.
    const int integerDigits = std::max(d.count - decimals, 1);
    const int padding = integerDigits + decimals - d.count;
    int i = 0;
    for (int k = 0; k < integerDigits; ++k) {
        out.push_back(k < padding ? '0' : d.text[i++]);
    }
    if (decimals > 0) {
        out.push_back(separator);
        for (int k = integerDigits; k < integerDigits + decimals; ++k) {
            out.push_back(k < padding ? '0' : d.text[i++]);
        }
    }
}

void AppendFixedForm(std::string& out, double x, int decimals, char separator) {
    AppendScaledFixedForm(out, x, 0, decimals, separator);
}

std::string FixedForm(double x, int decimals, char separator) {
    std::string out;
    AppendFixedForm(out, x, decimals, separator);
    return out;
}

void AppendGeneralForm(std::string& out, double x, char separator) {
    if (AppendNonFinite(out, x)) {
        return;
    }
    if (x == 0) {
        out.push_back('0');
        return;
    }
    constexpr int kSignificant = 15;
    Digits d;
    const int e = RoundSignificant(std::fabs(x), kSignificant, d);
    while (d.count > 1 && d.text[d.count - 1] == '0') {
        --d.count;
    }
    if (x < 0) {
        out.push_back('-');
    }
    if (e >= -4 && e < kSignificant) {
        if (e < 0) {
            out.push_back('0');
            out.push_back(separator);
            out.append(static_cast<std::size_t>(-e - 1), '0');
            out.append(d.text, static_cast<std::size_t>(d.count));
            return;
        }
        const int integerDigits = e + 1;
        for (int k = 0; k < integerDigits; ++k) {
            out.push_back(k < d.count ? d.text[k] : '0');
        }
        if (d.count > integerDigits) {
            out.push_back(separator);
            out.append(d.text + integerDigits, static_cast<std::size_t>(d.count - integerDigits));
        }
        return;
    }
    out.push_back(d.text[0]);
    if (d.count > 1) {
        out.push_back(separator);
        out.append(d.text + 1, static_cast<std::size_t>(d.count - 1));
    }
    out.push_back('E');
    if (e < 0) {
        out.push_back('-');
    }
    AppendExponentDigits(out, e, 1);
}

std::string GeneralForm(double x, char separator) {
    std::string out;
    AppendGeneralForm(out, x, separator);
    return out;
}

} // namespace zul
