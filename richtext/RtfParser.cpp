/*
 * Turns the RTF token stream into calls on the document builder, keeping a stack of group states
 * that each hold the current destination and the character and paragraph properties. run pulls
 * tokens and sends each kind to its handler. Text is routed by destination to the current run, the
 * font table, the colour table, field instructions, shape properties or picture data. Text of one
 * format gathers in FRun and reaches FBuilder when the format changes, a paragraph or picture
 * ends, or the document finishes. Bytes in a multi-byte code page are buffered until a group
 * boundary, so their decoding never splits a character.
 */
#include "richtext/RtfParser.h"

#include "richtext/RtfFormat.h"
#include "richtext/RtfReader.h"

#include <QTextDocument>
#include <QTextFrame>

namespace zul {

using namespace rtf;

namespace {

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

} // namespace

// The loop ends at end of input, or when groupClose reports that the outermost group has closed;
// both paths go through finish.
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
    // Groups nested beyond kMaxDepth are counted instead of pushed. Their closing braces only
    // decrement FOverflow, so the deepest state that was kept stays in force.
    if (FStack.size() >= size_t(RtfReader::kMaxDepth)) {
        ++FOverflow;
        return;
    }
    // A stack of one entry means this brace opens the document group, which starts from a default
    // State; any deeper group copies its parent's state.
    State s = FStack.size() == 1 ? State{} : FStack.back();
    // A child inherits its parent's destination but not its ownership, so closing a group nested
    // inside a \pict or a list does not finish the parent's object; endGroup acts only on owners.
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
    // Two entries are the base state and the document group.
    if (FStack.size() <= 2) // the {\rtf1 ...} group itself: the document ends here
        return false;
    const State s = FStack.back();
    endGroup(s);
    FStack.pop_back();
    return true;
}

void RtfParser::endGroup(const State& s) {
    // Committing at each font-table group close records an entry that lacks a closing ';'. With no
    // entry in progress (FFontIndex -1), commitFont only resets.
    if (s.dest == dsFontTable)
        commitFont();
    if (!s.destOwner)
        return;
    switch (s.dest) {
    case dsPict:
        finishPicture(s);
        break;
    case dsListLevel:
        // At most 9 levels are kept per list.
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

int RtfParser::codePage() {
    const State& s = top();
    // The code page comes from the state's font, or from the default font when none is set: the
    // font's explicit code page first, then its charset mapped, then the document's ANSI code
    // page.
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
        // FSkip drops that many bytes from the front of the text. For example, with FSkip 1 the
        // text "ab" loses "a" and emits "b".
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
        // A pending nibble survives across tokens, so "4" and "1" split by a line break still give
        // byte 0x41.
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
    // Once buffering has started, every byte joins the buffer and is decoded with the code page in
    // force when the buffer started, so a lead byte and its trail byte stay together.
    if (!FBytes.isEmpty() || CodePage::isMultiByte(cp)) {
        if (FBytes.isEmpty())
            FBytesCodePage = cp;
        FBytes.append(bytes.data(), bytes.size());
        return;
    }
    // The fast path decodes straight into the run; with a pending high surrogate the text goes
    // through emitString, which turns that surrogate into a replacement character first.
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
    // Windows-1252 bytes are mapped directly, without the decoder.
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
    // The binary data is read even when it is skipped, so its bytes are consumed from the stream
    // and never parsed as RTF.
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
    // Values above 32767 arrive negative, so adding 65536 recovers them: -4 becomes 65532.
    // Anything still outside 0..0xFFFF, such as -70000, becomes the replacement character.
    const int code = value < 0 ? value + 65536 : value;
    if (code < 0 || code > 0xFFFF) {
        emitChar(kReplacement);
        return;
    }
    const char16_t c = char16_t(code);
    if (QChar::isHighSurrogate(c)) {
        // Two high surrogates in a row: the first becomes a replacement character and the second
        // waits for its low half.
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
            // Each ';' closes one colour entry. An entry with no components is an invalid QColor,
            // which keeps the indexes of the later entries in step.
            FColors.push_back(FColorGiven ? QColor(FRed, FGreen, FBlue) : QColor());
            FRed = FGreen = FBlue = 0;
            FColorGiven = false;
        }
        return;
    case dsFldInst:
        // Field instructions and shape strings stop growing once they reach kMaxShapeText.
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
    // A change of character format, link or table membership starts a new run, so each insertText
    // carries one format.
    if (!FRun.isEmpty() && (!(FRunState.chr == s.chr) || FRunState.link != s.link ||
                            FRunState.para.inTable != s.para.inTable))
        flushRun();
    if (FRun.isEmpty())
        FRunState = s;
}

void RtfParser::flushRun() {
    // Characters that isNoText matches are dropped before insertion, and a run that becomes empty
    // inserts nothing.
    FRun.removeIf(isNoText);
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
    // A background colour set by a background shape is applied to the root frame once the content
    // is built.
    if (FBackground.isValid()) {
        QTextFrameFormat root = FDoc.rootFrame()->frameFormat();
        root.setBackground(FBackground);
        FDoc.rootFrame()->setFrameFormat(root);
    }
}

void RtfParser::commitFont() {
    if (FFontIndex >= 0) {
        FFont.name = FFont.name.trimmed();
        // A repeated index replaces the stored font only when it brings a name.
        if (!FFonts.contains(FFontIndex) || !FFont.name.isEmpty())
            FFonts.insert(FFontIndex, FFont);
    }
    FFontIndex = -1;
    FFont = Font{};
}

void RtfParser::finishPicture(const State& s) {
    const QImage decoded = RtfPicture::decode(FPict.kind, FPict.data, FImageBudget);
    // Each decoded picture reduces the budget that the next pictures may decode into.
    FImageBudget -= decoded.sizeInBytes();
    const double sx = FPict.scalex / 100.0;
    const double sy = FPict.scaley / 100.0;
    double w = 0, h = 0;
    // The display size comes from the goal sizes in twips when both are given: wgoal 1440 at scale
    // 100 gives 96 px. Failing that it comes from the decoded pixels, then from a metafile's picw
    // in 0.01 mm (2540 gives 96 px), then from picw itself.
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
    // A size under 1 px falls back to 64 x 64, and each side is capped at kMaxSide.
    if (w < 1 || h < 1)
        w = h = 64;
    w = std::min<double>(w, RtfPicture::kMaxSide);
    h = std::min<double>(h, RtfPicture::kMaxSide);
    QImage image = decoded;
    QTextCharFormat format = charFormat(s);
    if (image.isNull()) {
        image = RtfPicture::placeholder();
        format.setToolTip(FPict.kind == pkMetafile
                              ? QStringLiteral("Picture in a format not shown here")
                              : QStringLiteral("Damaged picture"));
        // The original bytes are kept only when both the data and its keyword are known.
        if (!FPict.data.isEmpty() && !FPict.keyword.isEmpty()) {
            format.setProperty(rpPictureSourceData, FPict.data);
            format.setProperty(rpPictureSourceKind, FPict.keyword);
            format.setProperty(rpPictureSourceExtent, QSize(FPict.picw, FPict.pich));
        }
    }
    // Pending text is flushed first so the picture follows it in document order.
    flushRun();
    FBuilder.insertImage(image, QSizeF(w, h), format, FPict.tag, s.para.inTable);
    // FPict is reset so the next \pict starts empty.
    FPict = Picture{};
}

void RtfParser::shapeProperty(const State& s) {
    const QString name = FSn.trimmed();
    if (s.shape == scBackground && name == QLatin1String("fillColor")) {
        bool ok = false;
        // fillColor is a BGR integer in 0..0xFFFFFF: for example 255 gives red.
        const qlonglong bgr = FSv.trimmed().toLongLong(&ok);
        if (ok && bgr >= 0 && bgr <= 0xFFFFFF)
            FBackground = QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
    } else if (s.shape == scPicture &&
               (name == QLatin1String("wzDescription") || name == QLatin1String("wzName"))) {
        // The description wins over the name; the name is used only while no tag has been set.
        if (FPict.tag.isEmpty() || name == QLatin1String("wzDescription"))
            FPict.tag = FSv;
    }
}

} // namespace zul
