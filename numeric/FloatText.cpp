/*
 * Formats a binary64 as general text with at most 15 significant digits and reads the leading
 * decimal number of a text. FormatGeneral lets snprintf do the single rounding and then rearranges
 * its digits into fixed or exponent form with the requested separator. ReadLeadingNumber scans the
 * sign, digits, separator and exponent by hand, then builds a canonical text that std::from_chars
 * converts.
 */
#include "numeric/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace zul {

std::string FormatGeneral(double v, int minExponentDigits, char decimalSeparator) {
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    if (v == 0)
        return "0";

    // "%.14e" rounds to 15 significant digits once; everything after is text surgery.
    char buf[40];
    // "%.14e" yields d.dddddddddddddde±XX, so the leading digit is s[0], the 14 fraction digits
    // run from index 2 up to the 'e', and the exponent follows it.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string_view s(buf);
    const bool negative = s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    std::string digits;
    digits += s[0];
    std::size_t e = s.find('e');
    digits.append(s.substr(2, e - 2));
    // e was found in s after the sign was removed, so the sign's byte is added back when indexing
    // buf.
    const int exponent = std::atoi(buf + (negative ? 1 : 0) + e + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (negative)
        out += '-';
    // Exponent form is used for exponents below -4 or from 15 up: 1.5e-5 (exponent -5) goes here,
    // while 123.45 (exponent 2) takes the fixed branch.
    if (exponent < -4 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        if (exponent < 0)
            out += '-';
        std::string expText = std::to_string(std::abs(exponent));
        if (static_cast<int>(expText.size()) < minExponentDigits)
            out.append(minExponentDigits - expText.size(), '0');
        out += expText;
    } else if (exponent >= 0) {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        // Fewer kept digits than integer places are padded with zeros: 1.2e3 has digits "12" and
        // intDigits 4, giving "1200".
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += decimalSeparator;
            out.append(digits, intDigits);
        }
    } else {
        out += '0';
        out += decimalSeparator;
        // Exponent -3 with digits "25" gives "0", the separator, two zeros and "25", that is
        // 0.0025.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool ReadLeadingNumber(std::string_view text, char decimalSeparator, double& value,
                       std::size_t& used) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    const std::string_view intDigits = text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < n && text[i] == decimalSeparator) {
        const std::size_t fracStart = ++i;
        while (i < n && IsDigit(text[i]))
            ++i;
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    // A lone sign, a lone separator or an empty text is no number, and used is then left
    // unchanged.
    if (intDigits.empty() && fracDigits.empty())
        return false;

    // Exponent: the scan stops inside an incomplete exponent ("1e", "1e+"), which is then no
    // number at all, as the reader we follow refuses it too.
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        if (i >= n || !IsDigit(text[i]))
            return false;
        while (i < n && IsDigit(text[i])) {
            // Digits past the cap are still consumed but no longer accumulated, so the exponent
            // cannot overflow; such a value ends in the ±400 checks below.
            if (exponent < 1000000000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (expNegative)
            exponent = -exponent;
    }
    used = i;

    // Normalise into a short canonical text for from_chars: significant digits only, the
    // decimal point moved into the exponent. Leading and (beyond 800) trailing zeros cannot
    // change a binary64 that is correctly rounded from the first 800 significant digits.
    std::string mantissa;
    long long pointShift = 0; // value = 0.mantissa * 10^(pointShift + exponent)
    bool seenNonZero = false;
    bool sticky = false; // a non-zero digit was dropped beyond the kept ones
    // Leading zeros only move the point: each one in the fraction lowers pointShift, and each
    // significant integer digit raises it. "0.00123" gives mantissa "123" and pointShift -2, that
    // is 0.123e-2.
    auto take = [&](std::string_view digits, bool integerPart) {
        for (char c : digits) {
            if (!seenNonZero && c == '0') {
                if (!integerPart)
                    --pointShift;
                continue;
            }
            seenNonZero = true;
            if (integerPart)
                ++pointShift;
            if (mantissa.size() < 800)
                mantissa += c;
            else if (c != '0')
                sticky = true;
        }
    };
    take(intDigits, true);
    take(fracDigits, false);
    if (mantissa.empty()) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (sticky)
        mantissa += '1'; // keeps a tie from rounding the wrong way
    const long long decimalExponent = pointShift + exponent;
    // A decimal exponent above 400 exceeds any binary64 and fails; one below -400 becomes a zero
    // that keeps the sign.
    if (decimalExponent > 400)
        return false;
    if (decimalExponent < -400) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    std::string canonical = "0." + mantissa + "e" + std::to_string(decimalExponent);
    double v = 0;
    auto [ptr, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), v);
    // An out-of-range result fails when it is too large and becomes zero (signed below) when it is
    // too small.
    if (ec == std::errc::result_out_of_range) {
        if (decimalExponent > 0)
            return false;
        v = 0;
    } else if (ec != std::errc() || std::isinf(v)) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

} // namespace zul
