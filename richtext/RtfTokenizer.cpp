/*
 * Implements the tokenizer. One call to next() reads one token from FData at FPos and overwrites
 * FToken, whose views point into the data, so a token is valid only until the next call. Braces
 * and text runs are handled inline. After a backslash, readControl picks between a \'hh byte, an
 * escaped character, a control symbol and a control word with its optional parameter. readBinary
 * lets the caller take raw \bin bytes from the same position.
 */
#include "richtext/RtfTokenizer.h"

#include <algorithm>
#include <climits>

namespace zul {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

const RtfToken& RtfTokenizer::next() {
    const qsizetype n = FData.size();
    // Line ends carry no meaning in RTF text; skip them here so that they never split a run.
    while (FPos < n && (FData[FPos] == '\r' || FData[FPos] == '\n'))
        ++FPos;
    FToken.FHasParam = false;
    // Trailing line ends are consumed before this test, so input that ends in a line break still
    // yields rtEof.
    if (FPos >= n) {
        FToken.FKind = rtEof;
        return FToken;
    }
    const char c = FData[FPos];
    if (c == '{') {
        ++FPos;
        FToken.FKind = rtGroupOpen;
    } else if (c == '}') {
        ++FPos;
        FToken.FKind = rtGroupClose;
    } else if (c == '\\') {
        ++FPos;
        readControl();
    } else {
        // A run stops at CR or LF as well, so the next call can drop the line end.
        const qsizetype start = FPos;
        while (FPos < n) {
            const char d = FData[FPos];
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n')
                break;
            ++FPos;
        }
        FToken.FKind = rtText;
        FToken.FText = FData.sliced(start, FPos - start);
    }
    return FToken;
}

// Called after the backslash.
void RtfTokenizer::readControl() {
    const qsizetype n = FData.size();
    if (FPos >= n) {
        FToken.FKind = rtEof;
        return;
    }
    const char c = FData[FPos];
    if (!isLetter(c)) {
        ++FPos;
        // At most two hex digits are read. "\'e9x" gives the byte 0xE9 and then the text "x". "\'"
        // followed by no hex digit falls through and becomes the control symbol '\''.
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            while (digits < 2 && FPos < n) {
                const int h = hexValue(FData[FPos]);
                if (h < 0)
                    break;
                value = value * 16 + h;
                ++digits;
                ++FPos;
            }
            if (digits > 0) {
                FToken.FKind = rtHexByte;
                FToken.FByte = static_cast<unsigned char>(value);
                return;
            }
        }
        // \\ \{ \} come back as text of their own character; a backslash before a line end
        // is a paragraph mark, reported as the symbol '\n'.
        if (c == '\\' || c == '{' || c == '}') {
            FToken.FKind = rtText;
            FToken.FText = FData.sliced(FPos - 1, 1);
            return;
        }
        FToken.FKind = rtControlSymbol;
        // Only CR is mapped to '\n'. After "\\\r\n", the LF is skipped by the next call to next().
        FToken.FSymbol = (c == '\r') ? '\n' : c;
        return;
    }
    const qsizetype start = FPos;
    while (FPos < n && isLetter(FData[FPos]))
        ++FPos;
    FToken.FKind = rtControlWord;
    // The whole name is consumed, but only its first kMaxNameLength letters are kept.
    FToken.FName = FData.sliced(start, std::min<qsizetype>(FPos - start, kMaxNameLength));
    bool negative = false;
    // A '-' counts as a sign only when a digit follows it. Otherwise it stays in the data as text.
    if (FPos + 1 < n && FData[FPos] == '-' && isDigit(FData[FPos + 1])) {
        negative = true;
        ++FPos;
    }
    if (FPos < n && isDigit(FData[FPos])) {
        long long value = 0;
        while (FPos < n && isDigit(FData[FPos])) {
            // Once the value passes INT_MAX it stops growing, but the remaining digits are still
            // consumed. The long long value stays below INT_MAX * 10 + 10, so it cannot overflow
            // before it is clamped.
            if (value <= INT_MAX)
                value = value * 10 + (FData[FPos] - '0');
            ++FPos;
        }
        if (negative)
            value = -value;
        if (value > INT_MAX)
            value = INT_MAX;
        if (value < INT_MIN)
            value = INT_MIN;
        FToken.FHasParam = true;
        FToken.FParam = static_cast<int>(value);
    }
    // One space delimits the control word and belongs to it.
    if (FPos < n && FData[FPos] == ' ')
        ++FPos;
}

// The view is taken from FPos, and FPos moves past it, so the next token starts after the binary
// bytes.
QByteArrayView RtfTokenizer::readBinary(qint64 count) {
    if (count <= 0)
        return {};
    const qsizetype available = FData.size() - FPos;
    const qsizetype take = count < available ? static_cast<qsizetype>(count) : available;
    QByteArrayView bytes = FData.sliced(FPos, take);
    FPos += take;
    return bytes;
}

} // namespace zul
