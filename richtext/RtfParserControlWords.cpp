#include "richtext/RtfFormat.h"
#include "richtext/RtfParser.h"

namespace zul {

using namespace rtf;

namespace {

// Keeps indents and line spacing within plus or minus 22 inches, whatever the sign or size of the
// parameter.
int clampTwips(int v) {
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

// Returns the target of a HYPERLINK field instruction, or an empty string for any other field. The
// first bare or quoted argument is the target, \l adds its argument as a fragment, and \o and \t
// arguments are read and dropped. Example: HYPERLINK "a" \o "tip" \l "b" gives "a#b".
QString hyperlinkTarget(const QString& instruction) {
    QString inst = instruction.trimmed();
    if (!inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString url, anchor;
    // Starts just after the nine letters of "HYPERLINK".
    qsizetype i = 9;
    const qsizetype n = inst.size();
    // Reads one argument: a quoted one runs to the closing quote, which is then stepped over (or
    // to the end if there is none); a bare one runs to the next white space.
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
        // A backslash followed by a character is a switch; switches other than \l, \o and \t take
        // no argument here, so a word after them is read as an ordinary argument.
        if (inst[i] == u'\\' && i + 1 < n) {
            const QChar sw = inst[i + 1].toLower();
            i += 2;
            if (sw == u'l')
                anchor = argument();
            else if (sw == u'o' || sw == u't')
                argument();
        } else {
            const QString arg = argument();
            // Only the first plain argument becomes the target; later ones are read and ignored.
            if (url.isEmpty())
                url = arg;
        }
    }
    // An instruction with only \l yields a bare fragment such as "#b".
    if (!anchor.isEmpty())
        url += u'#' + anchor;
    return url;
}

} // namespace

void RtfParser::controlWord(const RtfToken& t) {
    // Pending bytes of a multi-byte code page are decoded before this word can change the state
    // they belong to.
    flushBytes();
    // \* applies to the next control word only, so it is cleared whatever this word turns out to
    // be.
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
    if (top().dest == dsSkip)
        return;
    // Unknown words are ignored; after \* they mark an optional destination, so the whole group is
    // skipped.
    if (kw == kwUnknown) {
        if (star) // an optional destination this reader does not know
            setDest(dsSkip);
        return;
    }
    // The handlers are tried in this order and the first that claims the word stops the search;
    // charWord takes whatever is left and ignores words it does not know.
    if (destinationWord(kw, t) || documentWord(kw, t) || numberingWord(kw, t) ||
        pictureWord(kw, t) || paraWord(kw, t))
        return;
    charWord(kw, t);
}

// Words that open a destination or act only inside one.
bool RtfParser::destinationWord(RtfKeyword kw, const RtfToken& t) {
    State& s = top();
    const int param = t.FParam;
    switch (kw) {
    case kwSkipDest:
        setDest(dsSkip);
        return true;
    case kwRtf:
        return true;
    case kwFontTable:
        setDest(dsFontTable);
        return true;
    case kwColorTable:
        setDest(dsColorTable);
        return true;
    case kwPict:
        setDest(dsPict);
        // A fresh Picture, so the kind, size and hex data of an earlier picture do not carry over.
        FPict = Picture{};
        return true;
    case kwField:
        // Cleared at each field start so a field without \fldinst gets no link from an earlier
        // field's instruction.
        FFieldInst.clear();
        return true;
    case kwFldInst:
        setDest(dsFldInst);
        return true;
    case kwFldRslt: {
        // The result is document text; if the instruction collected so far is a hyperlink, this
        // group and the groups it opens carry the link index that charFormat turns into an anchor.
        setDest(dsText);
        const QString href = hyperlinkTarget(FFieldInst);
        if (!href.isEmpty()) {
            // One entry per distinct target: results repeated without new instructions
            // must not copy the target each time.
            auto known = FLinkIndex.constFind(href);
            if (known == FLinkIndex.constEnd()) {
                FLinks.push_back(href);
                known = FLinkIndex.insert(href, int(FLinks.size()) - 1);
            }
            top().link = *known;
        }
        return true;
    }
    case kwListTable:
        setDest(dsListTable);
        return true;
    case kwList:
        // \list, \listlevel and \listoverride count only inside their tables; elsewhere they are
        // consumed and change nothing.
        if (s.dest == dsListTable) {
            setDest(dsList);
            FCurLevels.clear();
            FCurListId = 0;
        }
        return true;
    case kwListLevel:
        if (s.dest == dsList) {
            setDest(dsListLevel);
            FCurNfc = 0;
        }
        return true;
    case kwListOverrideTable:
        setDest(dsListOverrideTable);
        return true;
    case kwListOverride:
        if (s.dest == dsListOverrideTable) {
            setDest(dsListOverride);
            FOverrideListId = FOverrideLs = 0;
        }
        return true;
    // \listid is the list's own id inside \list and the list an override points to inside
    // \listoverride.
    case kwListId:
        if (s.dest == dsList)
            FCurListId = param;
        else if (s.dest == dsListOverride)
            FOverrideListId = param;
        return true;
    case kwLevelNfc:
        if (s.dest == dsListLevel)
            FCurNfc = param;
        return true;
    case kwPn:
        // The \pn group is already on the stack, so the group just below it is the paragraph's.
        // Example: with the outside state, the document group and the \pn group on the stack, size
        // 3 gives index 1.
        FPnTarget = int(FStack.size()) - 2;
        setDest(dsPn);
        return true;
    // \shppict leaves the destination as it is, so the \pict inside is read like any other
    // picture.
    case kwShpPict:
        return true;
    case kwShp:
    case kwShpInst:
        setDest(dsShape);
        return true;
    case kwShpTxt:
        // Text of a shape's text box goes to the document even though the surrounding shape group
        // drops its own text.
        setDest(dsText);
        return true;
    case kwSp:
        setDest(dsSp);
        FSn.clear();
        FSv.clear();
        return true;
    case kwSn:
        setDest(dsSn);
        return true;
    case kwSv:
        setDest(dsSv);
        return true;
    case kwPicProp:
        setDest(dsShape);
        top().shape = scPicture;
        return true;
    case kwBackground:
        setDest(dsShape);
        top().shape = scBackground;
        return true;
    case kwUpr:
        s.uprOuter = s.dest;
        setDest(dsUpr);
        return true;
    case kwUd:
        if (s.dest == dsUpr)
            setDest(s.uprOuter);
        return true;
    case kwObject:
        setDest(dsObject);
        return true;
    case kwResult:
        // Only the object's result reaches the document; the rest of the object group stays
        // dsObject.
        setDest(dsText);
        return true;
    default:
        return false;
    }
}

// Code pages, Unicode, the font and colour tables.
bool RtfParser::documentWord(RtfKeyword kw, const RtfToken& t) {
    State& s = top();
    const int param = t.FParam;
    switch (kw) {
    case kwAnsi:
        FAnsiCodePage = CodePage::kWindows1252;
        return true;
    case kwMac:
        FAnsiCodePage = 10000;
        return true;
    case kwPc:
        FAnsiCodePage = 437;
        return true;
    case kwPca:
        FAnsiCodePage = 850;
        return true;
    case kwAnsiCpg:
        // Code pages outside 1..65535 are ignored and the previous one stays.
        if (param > 0 && param < 65536)
            FAnsiCodePage = param;
        return true;
    case kwDeff:
        FDefaultFont = param;
        return true;
    case kwUc:
        s.uc = std::clamp(t.FHasParam ? param : 1, 0, 16);
        return true;
    case kwU:
        unicode(param);
        FSkip = s.uc;
        return true;
    case kwF:
        // In the font table \f starts a new entry, so the entry being filled is committed first;
        // elsewhere it selects the group's font.
        if (s.dest == dsFontTable) {
            commitFont();
            FFontIndex = param;
        } else {
            s.chr.font = param;
        }
        return true;
    case kwFCharset:
        if (s.dest == dsFontTable)
            FFont.charset = std::clamp(param, 0, 255);
        return true;
    case kwCpg:
        if (s.dest == dsFontTable && param > 0 && param < 65536)
            FFont.codePage = param;
        return true;
    case kwRed:
    case kwGreen:
    case kwBlue:
        // Components count only inside the colour table, each held to 0..255.
        if (s.dest == dsColorTable) {
            (kw == kwRed ? FRed : kw == kwGreen ? FGreen : FBlue) = std::clamp(param, 0, 255);
            FColorGiven = true;
        }
        return true;
    default:
        return false;
    }
}

// Old-style numbering (\\pn): describes the paragraph that holds the \\pn group.
bool RtfParser::numberingWord(RtfKeyword kw, const RtfToken& t) {
    State& s = top();
    const int param = t.FParam;
    switch (kw) {
    case kwPnLvlBlt:
    case kwPnLvlBody:
    case kwPnLvl:
    case kwPnDec:
    case kwPnUcLtr:
    case kwPnLcLtr:
    case kwPnUcRm:
    case kwPnLcRm:
        // Every \pn word is claimed, but it changes something only inside a \pn group whose target
        // index is still on the stack.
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
            // \pnlvl1 to \pnlvl9 become levels 0 to 8; \pnlvl3 gives 2.
            case kwPnLvl:
                p.list = lkPnNumber;
                p.level = std::clamp(param, 1, 9) - 1; // \pnlvl-2147483648 must not wrap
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
        return true;
    default:
        return false;
    }
}

// The kind and size of a picture.
bool RtfParser::pictureWord(RtfKeyword kw, const RtfToken& t) {
    const int param = t.FParam;
    switch (kw) {
    case kwPngBlip:
    case kwJpegBlip:
    case kwDibitmap:
    case kwWBitmap:
    case kwMetafile:
        // These words set FPict in whatever destination they appear.
        FPict.kind = kw == kwPngBlip    ? pkPng
                     : kw == kwJpegBlip ? pkJpeg
                     : kw == kwDibitmap ? pkDib
                     : kw == kwWBitmap  ? pkBitmap
                                        : pkMetafile;
        // The keyword keeps the name as written plus its parameter, so \wmetafile8 keeps the name
        // followed by 8.
        FPict.keyword = t.FName.toByteArray();
        if (t.FHasParam)
            FPict.keyword += QByteArray::number(param);
        return true;
    case kwPicW:
        // Sizes are held to 0..1048576 and scale factors to 1..1000 percent.
        FPict.picw = std::clamp(param, 0, 1 << 20);
        return true;
    case kwPicH:
        FPict.pich = std::clamp(param, 0, 1 << 20);
        return true;
    case kwPicWGoal:
        FPict.wgoal = std::clamp(param, 0, 1 << 20);
        return true;
    case kwPicHGoal:
        FPict.hgoal = std::clamp(param, 0, 1 << 20);
        return true;
    case kwPicScaleX:
        FPict.scalex = std::clamp(param, 1, 1000);
        return true;
    case kwPicScaleY:
        FPict.scaley = std::clamp(param, 1, 1000);
        return true;
    default:
        return false;
    }
}

void RtfParser::charWord(RtfKeyword kw, const RtfToken& t) {
    CharProps& c = top().chr;
    const int param = t.FParam;
    // A toggle with no parameter or a nonzero one switches on; \b0 switches off.
    const bool on = !t.FHasParam || param != 0;
    switch (kw) {
    case kwPlain:
        // \plain restores every character default, including font -1 (the \deff font) and 24
        // half-points.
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
        // A missing or non-positive size falls back to 24 half-points (12 pt); sizes are capped at
        // 3200 (1600 pt).
        c.halfPoints = t.FHasParam && param > 0 ? std::min(param, 3200) : 24;
        break;
    case kwPar:
        // Paragraph ends count only in document text; inside tables such as the font table \par is
        // ignored.
        if (top().dest == dsText)
            paragraphEnd();
        break;
    case kwLine:
        // \line breaks the line inside the paragraph with U+2028 instead of ending the paragraph.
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
        // \pard also clears table membership and list membership.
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
        // Space before and after is never negative.
        p.sb = std::clamp(param, 0, kMaxTwips);
        return true;
    case kwSa:
        p.sa = std::clamp(param, 0, kMaxTwips);
        return true;
    case kwSl:
        p.sl = clampTwips(param);
        return true;
    case kwSlMult:
        p.slMult = !t.FHasParam || param != 0;
        return true;
    case kwInTbl:
        p.inTable = !t.FHasParam || param != 0;
        return true;
    case kwItap:
        // \itapN is a nesting depth; any depth from 1 puts the paragraph in a table, 0 takes it
        // out.
        p.inTable = param >= 1;
        return true;
    case kwLs:
        // Inside \listoverride, \ls names the override being defined; elsewhere it puts the
        // paragraph in that list.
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
        // A new row definition starts with no cell boundaries, and the builder is told at once.
        FRowCells.clear();
        FBuilder.setRowCells(FRowCells);
        return true;
    case kwCellX:
        // Boundaries beyond kMaxColumns are dropped; each one is clamped to at least the previous
        // one, so \cellx2000\cellx1000 records 2000 twice.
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
        // Pending text is flushed first so it lands in this cell, which gets the paragraph's block
        // and list formats.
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
        // Nested tables are flattened: a nested cell becomes a tab and a nested row a paragraph
        // end.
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
    // \~ is a no-break space, \- a soft hyphen and \_ a non-breaking hyphen.
    case '~':
        emitChar(0x00A0);
        break;
    case '-':
        emitChar(0x00AD);
        break;
    case '_':
        emitChar(0x2011);
        break;
    // A backslash before a line end acts as \par.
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

} // namespace zul
