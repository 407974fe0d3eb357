#pragma once
// The middle stage of the RTF reader (used by RtfReader only): the stack of group states,
// the destinations, the font, colour and list tables; it turns tokens into calls of
// RtfDocumentBuilder.
//
// Invariants: the stack holds at most RtfReader::kMaxDepth states (deeper groups are
// counted in FOverflow and share the deepest state); FStack[0] is the state outside the
// document's group, whose text is dropped; FRun holds text of FRunState only; FBytes holds
// undecoded bytes of FBytesCodePage only (multi-byte code pages), flushed before any other
// token is handled.

#include "richtext/CodePage.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfKeywords.h"
#include "richtext/RtfPicture.h"
#include "richtext/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QTextCharFormat>

#include <vector>

class QTextDocument;

namespace zul {

namespace rtf {

inline constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch
inline constexpr int kMaxTwips = 31680;        // 22 inches: bound of indents, spacing and cells
inline constexpr int kListIndentTwips = 600; // one list level: QTextDocument's indent width, 40 px
inline constexpr int kBulletHangTwips = 360; // the hanging first line that holds the bullet
inline constexpr int kMaxShapeText = 4096;   // bound of a field instruction or shape property
inline constexpr char16_t kReplacement = 0xFFFD;

// Characters that are no text: control characters (a NUL from \'00 or a raw byte), which
// RTF readers drop, and the object replacement character, which only an embedded picture may
// stand for. The writer could not give them back. A tab is text; CR and LF end paragraphs.
inline bool isNoText(QChar c) {
    return (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') ||
           c == QChar::ObjectReplacementCharacter;
}

inline constexpr qint64 kImageBudget = 512ll << 20;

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
    int sl = 0;          // line spacing: twips (> 0 at least, < 0 exactly) or 240ths of a line
    bool slMult = false; // sl is in 240ths of a line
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
    QByteArray keyword; // the kind as written, with its parameter
    QByteArray data;
    int pendingNibble = -1;
    int picw = 0, pich = 0, wgoal = 0, hgoal = 0, scalex = 100, scaley = 100;
    QString tag;
};

} // namespace rtf

class RtfParser {
    using State = rtf::State;
    using ParaProps = rtf::ParaProps;
    using CharProps = rtf::CharProps;
    using Font = rtf::Font;
    using Picture = rtf::Picture;
    using Dest = rtf::Dest;

public:
    RtfParser(QByteArrayView data, QTextDocument& doc) : FTokens(data), FDoc(doc), FBuilder(doc) {
        // Every real cell costs at least "\cell" in the file; more than that can only come
        // from rows padded to the table's width.
        FBuilder.setCellBudget(data.size() / 5 + 4096);
        FStack.reserve(64);
        // Bytes outside the document's group (a BOM, blanks before "{\rtf") are no text.
        State outside;
        outside.dest = rtf::dsSkip;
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
    // Each handles its group of words and says whether kw was one of them.
    bool destinationWord(RtfKeyword kw, const RtfToken& t);
    bool documentWord(RtfKeyword kw, const RtfToken& t);
    bool numberingWord(RtfKeyword kw, const RtfToken& t);
    bool pictureWord(RtfKeyword kw, const RtfToken& t);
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
    QHash<QString, int> FLinkIndex;
    QString FSn, FSv;
    Picture FPict;
    // Pixels all decoded pictures may take; pictures beyond it are shown as placeholders
    // (and saved as they came), so a few small files cannot claim gigabytes.
    qint64 FImageBudget = rtf::kImageBudget;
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

} // namespace zul
