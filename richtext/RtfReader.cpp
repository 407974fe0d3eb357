#include "richtext/RtfReader.h"

#include "richtext/CodePage.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfKeywords.h"
#include "richtext/RtfPicture.h"
#include "richtext/RtfTokenizer.h"

#include <QHash>
#include <QTextDocument>
#include <QTextFrame>

#include <vector>

namespace zul {

namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch
constexpr int kMaxTwips = 31680;        // 22 inches: bound of indents, spacing and cells
constexpr int kListIndentTwips = 600;   // one list level: QTextDocument's indent width, 40 px
constexpr int kBulletHangTwips = 360;   // the hanging first line that holds the bullet
constexpr int kMaxShapeText = 4096;     // bound of a field instruction or shape property
constexpr char16_t kReplacement = 0xFFFD;

// Where the text of a group goes.
enum Dest : quint8 {
    dsText,      // the document
    dsSkip,      // nowhere; control words inside are ignored as well
    dsFontTable, // font names
    dsColorTable,
    dsPict,    // picture data
    dsFldInst, // a field's instruction
    dsListTable,
    dsList,
    dsListLevel,
    dsListOverrideTable,
    dsListOverride,
    dsPn,    // old-style paragraph numbering, applied to the enclosing paragraph
    dsShape, // shapes and their property groups: text dropped, \sp collected
    dsSp,    // one shape property {\sp{\sn name}{\sv value}}
    dsSn,
    dsSv,
    dsUpr,   // the ANSI half of \upr; its \ud half is the real text
    dsObject // an OLE object: only its \result is shown
};

enum Underline : quint8 { unNone, unSingle, unDotted, unDash, unDashDot, unDashDotDot, unWave };
enum Vertical : quint8 { vaNormal, vaSuper, vaSub };
enum ListKind : quint8 { lkNone, lkPnBullet, lkPnNumber, lkLs };
enum ShapeContext : quint8 { scNone, scBackground, scPicture };

struct CharProps {
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    int fg = 0; // colour table indexes; 0 is "auto"
    int bg = 0;
    int ulColor = 0;
    Underline underline = unNone;
    Vertical vertical = vaNormal;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool operator==(const CharProps&) const = default;
};

struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    bool inTable = false;
    ListKind list = lkNone;
    QTextListFormat::Style pnStyle = QTextListFormat::ListDecimal;
    int level = 0;
    int ls = 0;
};

// Trivially copyable on purpose: a group open copies it.
struct State {
    Dest dest = dsText;
    bool destOwner = false; // this group chose dest, so its end finishes the destination
    Dest uprOuter = dsText;
    ShapeContext shape = scNone;
    int uc = 1;
    int link = -1; // index of the hyperlink whose result this group is
    CharProps chr;
    ParaProps para;
};

struct Font {
    QString name;
    int charset = -1; // -1: none given
    int codePage = 0;
};

struct Picture {
    RtfPictureKind kind = pkUnknown;
    QByteArray data;
    int pendingNibble = -1;
    int picw = 0, pich = 0, wgoal = 0, hgoal = 0, scalex = 100, scaley = 100;
    QString tag;
};

int clampTwips(int v) {
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

QTextListFormat::Style styleForNfc(int nfc) {
    switch (nfc) {
    case 0:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    default:
        return QTextListFormat::ListDisc;
    }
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

// The target of a HYPERLINK field instruction: HYPERLINK "url" [\l "anchor"] [\o "tip"].
QString hyperlinkTarget(const QString& instruction) {
    QString inst = instruction.trimmed();
    if (!inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString url, anchor;
    qsizetype i = 9;
    const qsizetype n = inst.size();
    auto argument = [&]() {
        while (i < n && inst[i].isSpace())
            ++i;
        QString arg;
        if (i < n && inst[i] == u'"') {
            ++i;
            while (i < n && inst[i] != u'"')
                arg += inst[i++];
            ++i;
        } else {
            while (i < n && !inst[i].isSpace())
                arg += inst[i++];
        }
        return arg;
    };
    while (i < n) {
        while (i < n && inst[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (inst[i] == u'\\' && i + 1 < n) {
            const QChar sw = inst[i + 1].toLower();
            i += 2;
            if (sw == u'l')
                anchor = argument();
            else if (sw == u'o' || sw == u't')
                argument();
        } else {
            const QString arg = argument();
            if (url.isEmpty())
                url = arg;
        }
    }
    if (!anchor.isEmpty())
        url += u'#' + anchor;
    return url;
}

class RtfParser {
public:
    RtfParser(QByteArrayView data, QTextDocument& doc) : FTokens(data), FDoc(doc), FBuilder(doc) {
        FStack.reserve(64);
        // Bytes outside the document's group (a BOM, blanks before "{\rtf") are no text.
        State outside;
        outside.dest = dsSkip;
        FStack.push_back(outside);
    }

    void run();

private:
    State& top() { return FStack.back(); }
    void setDest(Dest d) {
        top().dest = d;
        top().destOwner = true;
    }

    void groupOpen();
    bool groupClose(); // false when the document's own group ended
    void endGroup(const State& s);
    void controlWord(const RtfToken& t);
    void charWord(RtfKeyword kw, const RtfToken& t);
    bool paraWord(RtfKeyword kw, const RtfToken& t);
    void controlSymbol(char c);
    void text(QByteArrayView bytes);
    void hexByte(unsigned char b);
    void binary(int count);

    void emitChar(char16_t c);
    void emitString(const QString& s);
    void prepareRun();
    void flushRun();
    void flushBytes();
    void unicode(int value);
    void paragraphEnd();
    void finish();

    int codePage();
    QTextCharFormat charFormat(const State& s);
    QTextBlockFormat blockFormat(const ParaProps& p) const;
    RtfListSpec listSpec(const ParaProps& p) const;
    QColor color(int index) const;
    void commitFont();
    void finishPicture(const State& s);
    void shapeProperty(const State& s);

    RtfTokenizer FTokens;
    QTextDocument& FDoc;
    RtfDocumentBuilder FBuilder;
    std::vector<State> FStack;
    int FOverflow = 0; // groups opened beyond kMaxDepth, sharing the deepest state
    bool FStar = false;
    int FSkip = 0; // characters still to skip after \uN
    char16_t FPendingHigh = 0;
    bool FStarted = false;

    int FAnsiCodePage = CodePage::kWindows1252;
    int FDefaultFont = 0;
    QHash<int, Font> FFonts;
    int FFontIndex = -1;
    Font FFont;
    std::vector<QColor> FColors;
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorGiven = false;

    // Lists: \listtable levels by \listid, \listoverridetable \ls -> \listid.
    QHash<int, std::vector<int>> FListLevels;
    QHash<int, int> FOverrides;
    std::vector<int> FCurLevels;
    int FCurListId = 0, FCurNfc = 0, FOverrideListId = 0, FOverrideLs = 0;
    int FPnRun = 0;     // consecutive \pn paragraphs form one list
    int FPnTarget = -1; // stack index of the paragraph group a \pn group describes

    QList<int> FRowCells;
    QString FFieldInst;
    std::vector<QString> FLinks;
    QString FSn, FSv;
    Picture FPict;
    QColor FBackground;

    // Pending text and bytes.
    CodePageDecoder FDecoder;
    QByteArray FBytes;
    int FBytesCodePage = 0;
    QString FRun;
    State FRunState;
    // The character format of the last state asked for.
    bool FFormatValid = false;
    CharProps FFormatProps;
    int FFormatLink = -1;
    QTextCharFormat FFormat;
};

void RtfParser::run() {
    for (;;) {
        const RtfToken& t = FTokens.next();
        switch (t.FKind) {
        case rtEof:
            finish();
            return;
        case rtGroupOpen:
            groupOpen();
            break;
        case rtGroupClose:
            if (!groupClose()) {
                finish();
                return;
            }
            break;
        case rtControlWord:
            controlWord(t);
            break;
        case rtControlSymbol:
            controlSymbol(t.FSymbol);
            break;
        case rtText:
            text(t.FText);
            break;
        case rtHexByte:
            hexByte(t.FByte);
            break;
        }
    }
}

void RtfParser::groupOpen() {
    flushBytes();
    FSkip = 0;
    FStar = false;
    FStarted = true;
    if (FStack.size() >= size_t(RtfReader::kMaxDepth)) {
        ++FOverflow;
        return;
    }
    State s = FStack.size() == 1 ? State{} : FStack.back();
    s.destOwner = false;
    FStack.push_back(s);
}

bool RtfParser::groupClose() {
    flushBytes();
    FSkip = 0;
    FStar = false;
    if (FOverflow > 0) {
        --FOverflow;
        return true;
    }
    if (FStack.size() <= 2) // the {\rtf1 ...} group itself: the document ends here
        return false;
    const State s = FStack.back();
    endGroup(s);
    FStack.pop_back();
    return true;
}

void RtfParser::endGroup(const State& s) {
    if (s.dest == dsFontTable)
        commitFont();
    if (!s.destOwner)
        return;
    switch (s.dest) {
    case dsPict:
        finishPicture(s);
        break;
    case dsListLevel:
        if (FCurLevels.size() < 9)
            FCurLevels.push_back(FCurNfc);
        break;
    case dsList:
        FListLevels.insert(FCurListId, FCurLevels);
        break;
    case dsListOverride:
        FOverrides.insert(FOverrideLs, FOverrideListId);
        break;
    case dsSp:
        shapeProperty(s);
        break;
    default:
        break;
    }
}

void RtfParser::controlWord(const RtfToken& t) {
    flushBytes();
    const bool star = FStar;
    FStar = false;
    const RtfKeyword kw = rtfKeyword(t.FName);
    if (kw == kwBin) {
        binary(t.FHasParam ? t.FParam : 0);
        return;
    }
    if (FSkip > 0) {
        --FSkip;
        return;
    }
    State& s = top();
    if (s.dest == dsSkip)
        return;
    const int param = t.FParam;
    switch (kw) {
    case kwUnknown:
        if (star)
            setDest(dsSkip);
        return;
    case kwSkipDest:
        setDest(dsSkip);
        return;
    case kwRtf:
        return;
    case kwFontTable:
        setDest(dsFontTable);
        return;
    case kwColorTable:
        setDest(dsColorTable);
        return;
    case kwPict:
        setDest(dsPict);
        FPict = Picture{};
        return;
    case kwField:
        FFieldInst.clear();
        return;
    case kwFldInst:
        setDest(dsFldInst);
        return;
    case kwFldRslt: {
        setDest(dsText);
        const QString href = hyperlinkTarget(FFieldInst);
        if (!href.isEmpty()) {
            FLinks.push_back(href);
            top().link = int(FLinks.size()) - 1;
        }
        return;
    }
    case kwListTable:
        setDest(dsListTable);
        return;
    case kwList:
        if (s.dest == dsListTable) {
            setDest(dsList);
            FCurLevels.clear();
            FCurListId = 0;
        }
        return;
    case kwListLevel:
        if (s.dest == dsList) {
            setDest(dsListLevel);
            FCurNfc = 0;
        }
        return;
    case kwListOverrideTable:
        setDest(dsListOverrideTable);
        return;
    case kwListOverride:
        if (s.dest == dsListOverrideTable) {
            setDest(dsListOverride);
            FOverrideListId = FOverrideLs = 0;
        }
        return;
    case kwListId:
        if (s.dest == dsList)
            FCurListId = param;
        else if (s.dest == dsListOverride)
            FOverrideListId = param;
        return;
    case kwLevelNfc:
        if (s.dest == dsListLevel)
            FCurNfc = param;
        return;
    case kwPn:
        FPnTarget = int(FStack.size()) - 2;
        setDest(dsPn);
        return;
    case kwShpPict:
        return;
    case kwShp:
    case kwShpInst:
        setDest(dsShape);
        return;
    case kwShpTxt:
        setDest(dsText);
        return;
    case kwSp:
        setDest(dsSp);
        FSn.clear();
        FSv.clear();
        return;
    case kwSn:
        setDest(dsSn);
        return;
    case kwSv:
        setDest(dsSv);
        return;
    case kwPicProp:
        setDest(dsShape);
        top().shape = scPicture;
        return;
    case kwBackground:
        setDest(dsShape);
        top().shape = scBackground;
        return;
    case kwUpr:
        s.uprOuter = s.dest;
        setDest(dsUpr);
        return;
    case kwUd:
        if (s.dest == dsUpr)
            setDest(s.uprOuter);
        return;
    case kwObject:
        setDest(dsObject);
        return;
    case kwResult:
        setDest(dsText);
        return;
    case kwAnsi:
        FAnsiCodePage = CodePage::kWindows1252;
        return;
    case kwMac:
        FAnsiCodePage = 10000;
        return;
    case kwPc:
        FAnsiCodePage = 437;
        return;
    case kwPca:
        FAnsiCodePage = 850;
        return;
    case kwAnsiCpg:
        if (param > 0 && param < 65536)
            FAnsiCodePage = param;
        return;
    case kwDeff:
        FDefaultFont = param;
        return;
    case kwUc:
        s.uc = std::clamp(t.FHasParam ? param : 1, 0, 16);
        return;
    case kwU:
        unicode(param);
        FSkip = s.uc;
        return;
    case kwF:
        if (s.dest == dsFontTable) {
            commitFont();
            FFontIndex = param;
        } else {
            s.chr.font = param;
        }
        return;
    case kwFCharset:
        if (s.dest == dsFontTable)
            FFont.charset = std::clamp(param, 0, 255);
        return;
    case kwCpg:
        if (s.dest == dsFontTable && param > 0 && param < 65536)
            FFont.codePage = param;
        return;
    case kwRed:
    case kwGreen:
    case kwBlue:
        if (s.dest == dsColorTable) {
            (kw == kwRed ? FRed : kw == kwGreen ? FGreen : FBlue) = std::clamp(param, 0, 255);
            FColorGiven = true;
        }
        return;
    case kwPnLvlBlt:
    case kwPnLvlBody:
    case kwPnLvl:
    case kwPnDec:
    case kwPnUcLtr:
    case kwPnLcLtr:
    case kwPnUcRm:
    case kwPnLcRm:
        if (s.dest == dsPn && FPnTarget >= 0 && FPnTarget < int(FStack.size())) {
            ParaProps& p = FStack[size_t(FPnTarget)].para;
            switch (kw) {
            case kwPnLvlBlt:
                p.list = lkPnBullet;
                p.level = 0;
                break;
            case kwPnLvlBody:
                p.list = lkPnNumber;
                p.level = 0;
                break;
            case kwPnLvl:
                p.list = lkPnNumber;
                p.level = std::clamp(param - 1, 0, 8);
                break;
            case kwPnDec:
                p.pnStyle = QTextListFormat::ListDecimal;
                break;
            case kwPnUcLtr:
                p.pnStyle = QTextListFormat::ListUpperAlpha;
                break;
            case kwPnLcLtr:
                p.pnStyle = QTextListFormat::ListLowerAlpha;
                break;
            case kwPnUcRm:
                p.pnStyle = QTextListFormat::ListUpperRoman;
                break;
            case kwPnLcRm:
                p.pnStyle = QTextListFormat::ListLowerRoman;
                break;
            default:
                break;
            }
        }
        return;
    case kwPngBlip:
        FPict.kind = pkPng;
        return;
    case kwJpegBlip:
        FPict.kind = pkJpeg;
        return;
    case kwDibitmap:
        FPict.kind = pkDib;
        return;
    case kwWBitmap:
        FPict.kind = pkBitmap;
        return;
    case kwMetafile:
        FPict.kind = pkMetafile;
        return;
    case kwPicW:
        FPict.picw = std::clamp(param, 0, 1 << 20);
        return;
    case kwPicH:
        FPict.pich = std::clamp(param, 0, 1 << 20);
        return;
    case kwPicWGoal:
        FPict.wgoal = std::clamp(param, 0, 1 << 20);
        return;
    case kwPicHGoal:
        FPict.hgoal = std::clamp(param, 0, 1 << 20);
        return;
    case kwPicScaleX:
        FPict.scalex = std::clamp(param, 1, 1000);
        return;
    case kwPicScaleY:
        FPict.scaley = std::clamp(param, 1, 1000);
        return;
    default:
        break;
    }
    if (!paraWord(kw, t))
        charWord(kw, t);
}

void RtfParser::charWord(RtfKeyword kw, const RtfToken& t) {
    CharProps& c = top().chr;
    const int param = t.FParam;
    const bool on = !t.FHasParam || param != 0;
    switch (kw) {
    case kwPlain:
        c = CharProps{};
        break;
    case kwB:
        c.bold = on;
        break;
    case kwI:
        c.italic = on;
        break;
    case kwStrike:
        c.strike = on;
        break;
    case kwUl:
        c.underline = on ? unSingle : unNone;
        break;
    case kwUlNone:
        c.underline = unNone;
        break;
    case kwUlDotted:
        c.underline = on ? unDotted : unNone;
        break;
    case kwUlDash:
        c.underline = on ? unDash : unNone;
        break;
    case kwUlDashDot:
        c.underline = on ? unDashDot : unNone;
        break;
    case kwUlDashDotDot:
        c.underline = on ? unDashDotDot : unNone;
        break;
    case kwUlWave:
        c.underline = on ? unWave : unNone;
        break;
    case kwUlc:
        c.ulColor = param;
        break;
    case kwSub:
        c.vertical = on ? vaSub : vaNormal;
        break;
    case kwSuper:
        c.vertical = on ? vaSuper : vaNormal;
        break;
    case kwNoSuperSub:
        c.vertical = vaNormal;
        break;
    case kwUp:
        c.vertical = !t.FHasParam || param > 0 ? vaSuper : vaNormal;
        break; // LibreOffice
    case kwDn:
        c.vertical = !t.FHasParam || param > 0 ? vaSub : vaNormal;
        break;
    case kwCf:
        c.fg = param;
        break;
    case kwHighlight:
        c.bg = param;
        break;
    case kwFs:
        c.halfPoints = t.FHasParam && param > 0 ? std::min(param, 3200) : 24;
        break;
    case kwPar:
        if (top().dest == dsText)
            paragraphEnd();
        break;
    case kwLine:
        emitChar(QChar::LineSeparator);
        break;
    case kwTab:
        emitChar(u'\t');
        break;
    case kwEmDash:
        emitChar(0x2014);
        break;
    case kwEnDash:
        emitChar(0x2013);
        break;
    case kwBullet:
        emitChar(0x2022);
        break;
    case kwLQuote:
        emitChar(0x2018);
        break;
    case kwRQuote:
        emitChar(0x2019);
        break;
    case kwLDblQuote:
        emitChar(0x201C);
        break;
    case kwRDblQuote:
        emitChar(0x201D);
        break;
    case kwEmSpace:
        emitChar(0x2003);
        break;
    case kwEnSpace:
        emitChar(0x2002);
        break;
    case kwQmSpace:
        emitChar(0x2005);
        break;
    case kwZwj:
        emitChar(0x200D);
        break;
    case kwZwnj:
        emitChar(0x200C);
        break;
    default:
        break;
    }
}

bool RtfParser::paraWord(RtfKeyword kw, const RtfToken& t) {
    State& s = top();
    ParaProps& p = s.para;
    const int param = t.FParam;
    switch (kw) {
    case kwPard:
        p = ParaProps{};
        return true;
    case kwQl:
        p.align = Qt::AlignLeft;
        return true;
    case kwQr:
        p.align = Qt::AlignRight;
        return true;
    case kwQc:
        p.align = Qt::AlignHCenter;
        return true;
    case kwQj:
        p.align = Qt::AlignJustify;
        return true;
    case kwLi:
        p.li = clampTwips(param);
        return true;
    case kwRi:
        p.ri = clampTwips(param);
        return true;
    case kwFi:
        p.fi = clampTwips(param);
        return true;
    case kwSb:
        p.sb = std::clamp(param, 0, kMaxTwips);
        return true;
    case kwSa:
        p.sa = std::clamp(param, 0, kMaxTwips);
        return true;
    case kwInTbl:
        p.inTable = !t.FHasParam || param != 0;
        return true;
    case kwItap:
        p.inTable = param >= 1;
        return true;
    case kwLs:
        if (s.dest == dsListOverride) {
            FOverrideLs = param;
        } else {
            p.list = lkLs;
            p.ls = param;
        }
        return true;
    case kwIlvl:
        p.level = std::clamp(param, 0, 8);
        return true;
    case kwTRowD:
        FRowCells.clear();
        FBuilder.setRowCells(FRowCells);
        return true;
    case kwCellX:
        if (FRowCells.size() < RtfDocumentBuilder::kMaxColumns) {
            const int left = FRowCells.isEmpty() ? 0 : FRowCells.back();
            FRowCells.append(std::clamp(param, left, kMaxTwips));
            FBuilder.setRowCells(FRowCells);
        }
        return true;
    case kwCell:
        if (s.dest != dsText)
            return true;
        if (!p.inTable) { // a cell mark outside any table row ends a paragraph, no more
            paragraphEnd();
            return true;
        }
        flushRun();
        FBuilder.endCell(blockFormat(p), listSpec(p));
        return true;
    case kwRow:
        if (s.dest == dsText) {
            flushRun();
            FBuilder.endRow();
        }
        return true;
    case kwNestCell:
        emitChar(u'\t');
        return true;
    case kwNestRow:
        if (s.dest == dsText)
            paragraphEnd();
        return true;
    default:
        return false;
    }
}

void RtfParser::controlSymbol(char c) {
    flushBytes();
    if (c == '*') {
        FStar = true;
        return;
    }
    FStar = false;
    if (FSkip > 0) {
        --FSkip;
        return;
    }
    switch (c) {
    case '~':
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    case '\n':
        if (top().dest == dsText)
            paragraphEnd();
        break;
    case '\t':
        emitChar(u'\t');
        break;
    default:
        break;
    }
}

int RtfParser::codePage() {
    const State& s = top();
    const int index = s.chr.font >= 0 ? s.chr.font : FDefaultFont;
    const auto it = FFonts.constFind(index);
    if (it != FFonts.constEnd()) {
        if (it->codePage > 0)
            return it->codePage;
        if (const int cp = CodePage::forCharset(it->charset); cp > 0)
            return cp;
    }
    return FAnsiCodePage;
}

void RtfParser::text(QByteArrayView bytes) {
    FStar = false;
    if (FSkip > 0) {
        const qsizetype k = std::min<qsizetype>(FSkip, bytes.size());
        bytes = bytes.sliced(k);
        FSkip -= int(k);
        if (bytes.isEmpty())
            return;
    }
    const Dest dest = top().dest;
    if (dest == dsSkip || dest == dsShape || dest == dsSp || dest == dsUpr || dest == dsObject ||
        dest == dsPn || dest == dsListTable || dest == dsList || dest == dsListLevel ||
        dest == dsListOverride || dest == dsListOverrideTable)
        return;
    if (dest == dsPict) {
        for (char ch : bytes) {
            const int h = hexValue(ch);
            if (h < 0)
                continue; // bad hex digits and blanks are skipped, not fatal
            if (FPict.pendingNibble < 0) {
                FPict.pendingNibble = h;
            } else {
                FPict.data.append(char(FPict.pendingNibble << 4 | h));
                FPict.pendingNibble = -1;
            }
        }
        return;
    }
    const int cp = codePage();
    if (!FBytes.isEmpty() || CodePage::isMultiByte(cp)) {
        if (FBytes.isEmpty())
            FBytesCodePage = cp;
        FBytes.append(bytes.data(), bytes.size());
        return;
    }
    if (dest == dsText && FPendingHigh == 0) {
        prepareRun();
        FDecoder.decode(cp, bytes, FRun);
        return;
    }
    QString decoded;
    FDecoder.decode(cp, bytes, decoded);
    emitString(decoded);
}

void RtfParser::hexByte(unsigned char b) {
    FStar = false;
    if (FSkip > 0) {
        --FSkip;
        return;
    }
    const Dest dest = top().dest;
    if (dest == dsPict) { // a \'hh in picture data is one byte of it
        FPict.data.append(char(b));
        return;
    }
    const int cp = codePage();
    if (!FBytes.isEmpty() || CodePage::isMultiByte(cp)) {
        if (FBytes.isEmpty())
            FBytesCodePage = cp;
        FBytes.append(char(b));
        return;
    }
    if (cp == CodePage::kWindows1252) {
        emitChar(CodePage::fromWindows1252(b));
        return;
    }
    QString decoded;
    const char byte = char(b);
    FDecoder.decode(cp, QByteArrayView(&byte, 1), decoded);
    emitString(decoded);
}

void RtfParser::binary(int count) {
    const QByteArrayView data = FTokens.readBinary(count);
    if (FSkip > 0) {
        --FSkip;
        return;
    }
    if (top().dest == dsPict)
        FPict.data.append(data.data(), data.size());
}

void RtfParser::flushBytes() {
    if (FBytes.isEmpty())
        return;
    QString decoded;
    FDecoder.decode(FBytesCodePage, FBytes, decoded);
    FBytes.clear();
    emitString(decoded);
}

void RtfParser::unicode(int value) {
    const int code = value < 0 ? value + 65536 : value;
    if (code < 0 || code > 0xFFFF) {
        emitChar(kReplacement);
        return;
    }
    const char16_t c = char16_t(code);
    if (QChar::isHighSurrogate(c)) {
        if (FPendingHigh) {
            FPendingHigh = 0;
            emitChar(kReplacement);
        }
        FPendingHigh = c;
        return;
    }
    if (QChar::isLowSurrogate(c)) {
        if (!FPendingHigh) {
            emitChar(kReplacement);
            return;
        }
        const char16_t pair[2] = {FPendingHigh, c};
        FPendingHigh = 0;
        emitString(QString::fromUtf16(pair, 2));
        return;
    }
    emitChar(c);
}

void RtfParser::emitChar(char16_t c) {
    emitString(QString(QChar(c)));
}

void RtfParser::emitString(const QString& s) {
    if (FPendingHigh) { // a high surrogate that no low one followed
        FPendingHigh = 0;
        emitChar(kReplacement);
    }
    State& st = top();
    switch (st.dest) {
    case dsText:
        prepareRun();
        FRun += s;
        return;
    case dsFontTable:
        for (QChar c : s) {
            if (c == u';')
                commitFont();
            else
                FFont.name += c;
        }
        return;
    case dsColorTable:
        for (QChar c : s) {
            if (c != u';')
                continue;
            FColors.push_back(FColorGiven ? QColor(FRed, FGreen, FBlue) : QColor());
            FRed = FGreen = FBlue = 0;
            FColorGiven = false;
        }
        return;
    case dsFldInst:
        if (FFieldInst.size() < kMaxShapeText)
            FFieldInst += s;
        return;
    case dsSn:
        if (FSn.size() < kMaxShapeText)
            FSn += s;
        return;
    case dsSv:
        if (FSv.size() < kMaxShapeText)
            FSv += s;
        return;
    default:
        return;
    }
}

// Makes FRun the run of the current state, flushing a run of other properties first.
void RtfParser::prepareRun() {
    const State& s = top();
    if (!FRun.isEmpty() && (!(FRunState.chr == s.chr) || FRunState.link != s.link ||
                            FRunState.para.inTable != s.para.inTable))
        flushRun();
    if (FRun.isEmpty())
        FRunState = s;
}

void RtfParser::flushRun() {
    if (FRun.isEmpty())
        return;
    FBuilder.insertText(FRun, charFormat(FRunState), FRunState.para.inTable);
    FRun.clear();
}

void RtfParser::paragraphEnd() {
    flushRun();
    const ParaProps& p = top().para;
    if (p.list != lkPnBullet && p.list != lkPnNumber)
        ++FPnRun;
    FBuilder.endParagraph(blockFormat(p), listSpec(p), p.inTable);
}

void RtfParser::finish() {
    flushBytes();
    if (FPendingHigh) {
        FPendingHigh = 0;
        emitChar(kReplacement);
    }
    flushRun();
    const ParaProps& p = top().para;
    FBuilder.finish(blockFormat(p), listSpec(p), p.inTable);
    if (FBackground.isValid()) {
        QTextFrameFormat root = FDoc.rootFrame()->frameFormat();
        root.setBackground(FBackground);
        FDoc.rootFrame()->setFrameFormat(root);
    }
}

QColor RtfParser::color(int index) const {
    if (index <= 0 || size_t(index) >= FColors.size())
        return {};
    return FColors[size_t(index)];
}

QTextCharFormat RtfParser::charFormat(const State& s) {
    if (FFormatValid && FFormatProps == s.chr && FFormatLink == s.link)
        return FFormat;
    const CharProps& c = s.chr;
    QTextCharFormat f;
    const auto font = FFonts.constFind(c.font >= 0 ? c.font : FDefaultFont);
    if (font != FFonts.constEnd()) {
        if (!font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        if (font->charset >= 0)
            f.setProperty(rpCharset, font->charset);
    }
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.bold)
        f.setFontWeight(QFont::Bold);
    if (c.italic)
        f.setFontItalic(true);
    if (c.strike)
        f.setFontStrikeOut(true);
    switch (c.underline) {
    case unNone:
        break;
    case unSingle:
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case unDotted:
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case unDash:
        f.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case unDashDot:
        f.setUnderlineStyle(QTextCharFormat::DashDotLine);
        break;
    case unDashDotDot:
        f.setUnderlineStyle(QTextCharFormat::DashDotDotLine);
        break;
    case unWave:
        f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    }
    if (const QColor ul = color(c.ulColor); ul.isValid() && c.underline != unNone)
        f.setUnderlineColor(ul);
    if (c.vertical == vaSuper)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == vaSub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (const QColor fg = color(c.fg); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = color(c.bg); bg.isValid())
        f.setBackground(bg);
    if (s.link >= 0 && size_t(s.link) < FLinks.size()) {
        f.setAnchor(true);
        f.setAnchorHref(FLinks[size_t(s.link)]);
    }
    FFormatValid = true;
    FFormatProps = c;
    FFormatLink = s.link;
    FFormat = f;
    return f;
}

QTextBlockFormat RtfParser::blockFormat(const ParaProps& p) const {
    QTextBlockFormat f;
    if (p.align != Qt::AlignLeft)
        f.setAlignment(p.align);
    int li = p.li;
    int fi = p.fi;
    if (const RtfListSpec list = listSpec(p); !list.FKey.isEmpty()) {
        // The list's own indent holds the bullet; only what goes beyond it is the block's.
        li = std::max(0, li - (list.FLevel + 1) * kListIndentTwips);
        fi = fi + kBulletHangTwips;
    }
    if (li > 0)
        f.setLeftMargin(li / kTwipsPerPixel);
    if (fi != 0)
        f.setTextIndent(fi / kTwipsPerPixel);
    if (p.ri > 0)
        f.setRightMargin(p.ri / kTwipsPerPixel);
    if (p.sb > 0)
        f.setTopMargin(p.sb / kTwipsPerPixel);
    if (p.sa > 0)
        f.setBottomMargin(p.sa / kTwipsPerPixel);
    return f;
}

RtfListSpec RtfParser::listSpec(const ParaProps& p) const {
    RtfListSpec spec;
    spec.FLevel = p.level;
    // Old-style numbering has no nesting level of its own; the indent tells it.
    if (p.list == lkPnBullet || p.list == lkPnNumber)
        spec.FLevel = std::clamp(p.li / kListIndentTwips - 1, 0, 8);
    switch (p.list) {
    case lkNone:
        return spec;
    case lkPnBullet:
        spec.FKey = QStringLiteral("pn:%1:%2:b").arg(FPnRun).arg(spec.FLevel);
        spec.FStyle = QTextListFormat::ListDisc;
        return spec;
    case lkPnNumber:
        spec.FKey = QStringLiteral("pn:%1:%2:%3").arg(FPnRun).arg(spec.FLevel).arg(int(p.pnStyle));
        spec.FStyle = p.pnStyle;
        return spec;
    case lkLs: {
        if (p.ls <= 0)
            return spec;
        int nfc = 23; // a list the tables do not describe is shown with bullets
        const auto listId = FOverrides.constFind(p.ls);
        if (listId != FOverrides.constEnd()) {
            const auto levels = FListLevels.constFind(*listId);
            if (levels != FListLevels.constEnd() && size_t(p.level) < levels->size())
                nfc = (*levels)[size_t(p.level)];
        }
        if (nfc == 255) // "no number": a plain paragraph
            return spec;
        spec.FKey = QStringLiteral("ls:%1:%2").arg(p.ls).arg(p.level);
        spec.FStyle = styleForNfc(nfc);
        return spec;
    }
    }
    return spec;
}

void RtfParser::commitFont() {
    if (FFontIndex >= 0) {
        FFont.name = FFont.name.trimmed();
        if (!FFonts.contains(FFontIndex) || !FFont.name.isEmpty())
            FFonts.insert(FFontIndex, FFont);
    }
    FFontIndex = -1;
    FFont = Font{};
}

void RtfParser::finishPicture(const State& s) {
    const QImage decoded = RtfPicture::decode(FPict.kind, FPict.data);
    const double sx = FPict.scalex / 100.0;
    const double sy = FPict.scaley / 100.0;
    double w = 0, h = 0;
    if (FPict.wgoal > 0 && FPict.hgoal > 0) {
        w = FPict.wgoal * sx / kTwipsPerPixel;
        h = FPict.hgoal * sy / kTwipsPerPixel;
    } else if (!decoded.isNull()) {
        w = decoded.width() * sx;
        h = decoded.height() * sy;
    } else if (FPict.kind == pkMetafile) { // \picw/\pich of a metafile are in 0.01 mm
        w = FPict.picw * sx * 96 / 2540;
        h = FPict.pich * sy * 96 / 2540;
    } else {
        w = FPict.picw * sx;
        h = FPict.pich * sy;
    }
    if (w < 1 || h < 1)
        w = h = 64;
    w = std::min<double>(w, RtfPicture::kMaxSide);
    h = std::min<double>(h, RtfPicture::kMaxSide);
    QString toolTip;
    QImage image = decoded;
    if (image.isNull()) {
        image = RtfPicture::placeholder(QSize(int(w), int(h)));
        toolTip = FPict.kind == pkMetafile ? QStringLiteral("Picture in a format not shown here")
                                           : QStringLiteral("Damaged picture");
    }
    flushRun();
    FBuilder.insertImage(image, QSizeF(w, h), charFormat(s), FPict.tag, toolTip, s.para.inTable);
    FPict = Picture{};
}

void RtfParser::shapeProperty(const State& s) {
    const QString name = FSn.trimmed();
    if (s.shape == scBackground && name == QLatin1String("fillColor")) {
        bool ok = false;
        const qlonglong bgr = FSv.trimmed().toLongLong(&ok);
        if (ok && bgr >= 0 && bgr <= 0xFFFFFF)
            FBackground = QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
    } else if (s.shape == scPicture &&
               (name == QLatin1String("wzDescription") || name == QLatin1String("wzName"))) {
        if (FPict.tag.isEmpty() || name == QLatin1String("wzDescription"))
            FPict.tag = FSv;
    }
}

} // namespace

bool RtfReader::isRtf(QByteArrayView data) {
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

void RtfReader::read(QByteArrayView data, QTextDocument& doc) {
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.clearBackground();
    doc.rootFrame()->setFrameFormat(root);
    if (isRtf(data)) {
        RtfParser parser(data, doc);
        parser.run();
    } else {
        if (data.startsWith("\xEF\xBB\xBF"))
            data = data.sliced(3);
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8.decode(data);
        if (utf8.hasError()) {
            text.clear();
            CodePageDecoder decoder;
            decoder.decode(CodePage::kWindows1252, data, text);
        }
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
        doc.setPlainText(text);
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
}

} // namespace zul
