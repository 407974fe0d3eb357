#pragma once
// The lowest layer of the RTF reader: splits the bytes of a file into the tokens of RTF
// (group braces, control words with their parameter, control symbols, runs of plain text,
// \'hh bytes). It has no notion of destinations or formats.
//
// Invariants: next() always consumes at least one byte unless it returns rtEof, so any
// input ends; a control word's name is at most kMaxNameLength letters (longer names are
// consumed and cut); a parameter is clamped to the int range, so "absurd" parameters
// never overflow.

#include <QByteArrayView>

namespace zul {

enum RtfTokenKind {
    rtEof,           // the data is exhausted
    rtGroupOpen,     // {
    rtGroupClose,    // }
    rtControlWord,   // \name or \nameN, FName and (if FHasParam) FParam set
    rtControlSymbol, // \ followed by a non-letter; FSymbol holds that character
    rtText,          // a run of plain bytes (no \ { } CR LF), FText
    rtHexByte,       // \'hh, FByte
};

struct RtfToken {
    RtfTokenKind FKind = rtEof;
    QByteArrayView FName;
    bool FHasParam = false;
    int FParam = 0;
    char FSymbol = 0;
    unsigned char FByte = 0;
    QByteArrayView FText;
};

class RtfTokenizer {
public:
    static constexpr int kMaxNameLength = 32;

    explicit RtfTokenizer(QByteArrayView data) : FData(data) {}

    // Reads the next token; the views in the result point into the data.
    const RtfToken& next();

    // The bytes of \binN that follow the current token: at most count bytes, fewer when the
    // data ends first (a huge or negative count never reads past the end).
    QByteArrayView readBinary(qint64 count);

    qsizetype position() const { return FPos; }
    const RtfToken& token() const { return FToken; }

private:
    void readControl();

    QByteArrayView FData;
    qsizetype FPos = 0;
    RtfToken FToken;
};

} // namespace zul
