#pragma once
// Byte-to-text decoding for the code pages that RTF files name (\ansicpg, \cpg, \fcharset).
//
// Windows-1252 is decoded by our own table (it is the default of every RTF writer we meet
// and the hot path of the reader); other code pages go through QStringDecoder (ICU), and a
// code page that neither knows decodes every byte above 0x7F as U+FFFD.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace zul {

class CodePage {
public:
    static constexpr int kWindows1252 = 1252;

    // The code page of an RTF \fcharset value; 0 when the charset means "the document's
    // code page" (ANSI, DEFAULT) or is unknown to us.
    static int forCharset(int charset);

    // Windows-1252 byte to UTF-16; bytes the code page leaves undefined give U+FFFD.
    static char16_t fromWindows1252(unsigned char byte) { return kTable1252[byte]; }

    // Unicode to a Windows-1252 byte, or 0 when the character has none.
    static unsigned char toWindows1252(char16_t ch);

    // True for code pages whose characters take one or two bytes (932, 936, 949, 950, 1361):
    // their bytes must be decoded as a run, never byte by byte.
    static bool isMultiByte(int codePage);

private:
    static const char16_t kTable1252[256];
};

// Decodes runs of bytes of one code page. Cheap to keep: the decoder of the last code page
// is reused while the code page stays the same.
class CodePageDecoder {
public:
    // Appends the decoded bytes to out.
    void decode(int codePage, QByteArrayView bytes, QString& out);

private:
    int FCodePage = 0;
    bool FValid = false;
    QStringDecoder FDecoder;
};

} // namespace zul
