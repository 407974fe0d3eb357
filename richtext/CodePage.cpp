/*
 * Maps RTF charset numbers to code pages and turns bytes of a code page into UTF-16. Windows-1252
 * and code page 0 are decoded through the built-in kTable1252, one char16_t per byte. Other code
 * pages are looked up by codePageName and decoded by a QStringDecoder that CodePageDecoder keeps
 * between calls and rebuilds only when the code page changes. A code page without a name, or whose
 * decoder Qt cannot create, keeps ASCII bytes and replaces every other byte with kBad.
 * toWindows1252 runs the table in reverse.
 */
#include "richtext/CodePage.h"

namespace zul {

namespace {

// U+FFFD, the Unicode replacement character, stands for every byte or character that cannot be
// mapped.
constexpr char16_t kBad = 0xFFFD;

// Names ICU knows for the code pages of RTF's charsets and \ansicpg values.
const char* codePageName(int codePage) {
    // A code page outside this list gives nullptr, which decode treats as undecodable. 1252 needs
    // no entry because decode handles it before asking.
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 1361:
        return "johab";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

} // namespace

// clang-format off
const char16_t CodePage::kTable1252[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x20AC, kBad,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kBad,   0x017D, kBad,
    kBad,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kBad,   0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
// clang-format on

int CodePage::forCharset(int charset) {
    // Unlisted charsets give 0; a caller that passes that 0 on to decode gets Windows-1252
    // decoding.
    switch (charset) {
    case 2:
        return kWindows1252; // Symbol fonts: their bytes are glyph numbers, shown as 1252
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

unsigned char CodePage::toWindows1252(char16_t ch) {
    // Below 0x80 and from 0xA0 to 0xFF the code point equals the byte, so no lookup is needed.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    // Only the 32 slots 0x80 to 0x9F can hold other characters. The ch != kBad test keeps U+FFFD
    // from matching an undefined slot, so it gives 0.
    for (int b = 0x80; b < 0xA0; ++b)
        if (kTable1252[b] == ch && ch != kBad)
            return static_cast<unsigned char>(b);
    return 0;
}

bool CodePage::isMultiByte(int codePage) {
    // UTF-8 (65001) counts too, since its characters also span several bytes.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361 || codePage == 65001;
}

void CodePageDecoder::decode(int codePage, QByteArrayView bytes, QString& out) {
    if (codePage == CodePage::kWindows1252 || codePage == 0) {
        // The output is grown once and written through its buffer, one UTF-16 unit per input byte;
        // an empty view appends nothing.
        const qsizetype at = out.size();
        out.resize(at + bytes.size());
        char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + at;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            dst[i] = CodePage::fromWindows1252(static_cast<unsigned char>(bytes[i]));
        return;
    }
    // FCodePage starts at 0, which never reaches this test, so the first call for any other code
    // page builds a decoder. Later calls with the same code page reuse it, including a cached
    // failure.
    if (codePage != FCodePage) {
        FCodePage = codePage;
        const char* name = codePageName(codePage);
        // With the Stateless flag each decode call starts fresh, so a multi-byte character split
        // across two calls is not joined; runs of such code pages must be passed whole.
        FDecoder =
            name ? QStringDecoder(name, QStringConverter::Flag::Stateless) : QStringDecoder();
        // FValid is false both for an unnamed code page and for a name that QStringDecoder cannot
        // open.
        FValid = name && FDecoder.isValid();
    }
    if (!FValid) {
        // ASCII bytes are kept as they are; every byte from 0x80 up becomes U+FFFD.
        for (char b : bytes)
            out += static_cast<unsigned char>(b) < 0x80 ? QChar(b) : QChar(kBad);
        return;
    }
    // ICU marks bytes it cannot map with SUB (0x1A); show them as the replacement character.
    QString text = FDecoder.decode(bytes);
    // A SUB that was already in the input is replaced as well.
    for (QChar& c : text)
        if (c.unicode() == 0x1A)
            c = QChar(kBad);
    out += text;
}

} // namespace zul
