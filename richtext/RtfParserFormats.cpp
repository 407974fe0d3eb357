/*
 * Turns the parser's stored properties into Qt formats: colour indexes into table colours, a
 * group's character properties into a QTextCharFormat, paragraph properties into a
 * QTextBlockFormat, and list membership into the key and style of an RtfListSpec. blockFormat asks
 * listSpec whether a paragraph is in a list and then removes the list's own indent from the
 * block's, converting twips to pixels at 15 per pixel. charFormat keeps the last format it built
 * and returns it again while the character properties and link stay the same.
 */
#include "richtext/RtfFormat.h"
#include "richtext/RtfParser.h"

namespace zul {

using namespace rtf;

namespace {

// Number formats 0 to 4 map to decimal, Roman and alphabetic styles; every other value, 23
// included, gets a disc bullet.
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

} // namespace

QColor RtfParser::color(int index) const {
    // Index 0 is "auto" and indexes past the table give an invalid colour, which the callers here
    // treat as no colour.
    if (index <= 0 || size_t(index) >= FColors.size())
        return {};
    return FColors[size_t(index)];
}

QTextCharFormat RtfParser::charFormat(const State& s) {
    // Only the character properties and the link index are compared against the last call.
    if (FFormatValid && FFormatProps == s.chr && FFormatLink == s.link)
        return FFormat;
    const CharProps& c = s.chr;
    QTextCharFormat f;
    // Font -1 means the \deff font; a font missing from the table leaves family and charset unset.
    const auto font = FFonts.constFind(c.font >= 0 ? c.font : FDefaultFont);
    if (font != FFonts.constEnd()) {
        if (!font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        if (font->charset >= 0)
            f.setProperty(rpCharset, font->charset);
    }
    // 24 half-points gives 12 pt.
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
    // An underline colour is set only when the text is underlined.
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
    // \sl1000 is Word's "single" and means no line spacing of its own.
    if (p.sl != 0 && p.sl != 1000) {
        // \sl360\slmult1 gives 150 percent; a positive \sl without \slmult is a minimum height in
        // pixels, a negative one a fixed height of its magnitude.
        if (p.slMult && p.sl > 0)
            f.setLineHeight(p.sl * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
        else if (p.sl > 0)
            f.setLineHeight(p.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
        else
            f.setLineHeight(-p.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    }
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
        // FPnRun in the key keeps separate runs of \pn paragraphs apart; numbered keys also carry
        // the style, so a style change gives another key.
        spec.FKey = QStringLiteral("pn:%1:%2:b").arg(FPnRun).arg(spec.FLevel);
        spec.FStyle = QTextListFormat::ListDisc;
        return spec;
    case lkPnNumber:
        spec.FKey = QStringLiteral("pn:%1:%2:%3").arg(FPnRun).arg(spec.FLevel).arg(int(p.pnStyle));
        spec.FStyle = p.pnStyle;
        return spec;
    case lkLs: {
        // A non-positive \ls means no list.
        if (p.ls <= 0)
            return spec;
        int nfc = 23; // a list the tables do not describe is shown with bullets
        const auto listId = FOverrides.constFind(p.ls);
        if (listId != FOverrides.constEnd()) {
            const auto levels = FListLevels.constFind(*listId);
            // \ls leads to the override's \listid and then to that list's format at this level; a
            // missing link anywhere keeps nfc 23.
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

} // namespace zul
