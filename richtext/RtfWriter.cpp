/*
 * Serializes a QTextDocument to RTF. RtfWriter::write builds one Writer, whose run() first writes
 * the body into FOut while frame, table and block walk the document. On the way, fragment and
 * charProps register fonts and colours, so the font and colour tables are complete only at the
 * end, and run() then puts the header in front. Character properties are cached per format index.
 * A hyperlink is an open field that block closes at every paragraph end. A picture is written as
 * PNG hex, or as its kept source bytes when it was read as a placeholder.
 */
#include "richtext/RtfWriter.h"

#include "richtext/CodePage.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfPicture.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace zul {

namespace {

// 1440 twips per inch divided by 96 pixels per inch.
constexpr double kTwipsPerPixel = 15.0;
constexpr int kListIndentTwips = 600; // one list level: QTextDocument's indent width, 40 px
// Written as a negative first-line indent, so the marker hangs left of the text by this much.
constexpr int kBulletHangTwips = 360;
constexpr int kDefaultTableTwips = 9360; // 6.5 inches, the text width of a Letter/A4 page

// Rounds to the nearest twip: 40 px gives 600, and 0.7 px gives 11.
int twips(double pixels) {
    return int(std::lround(pixels * kTwipsPerPixel));
}

// Meant for one run() per document. The tables and caches fill as the body is written and are
// never reset.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : FDoc(doc) {}
    QByteArray run();

private:
    void frame(const QTextFrame* frame, bool inTable);
    void table(const QTextTable* table);
    void block(const QTextBlock& block, bool inTable, const char* end);
    void paragraphProps(const QTextBlock& block, bool inTable);
    void fragment(const QTextFragment& fragment);
    void charProps(const QTextCharFormat& format); // into FNewProps
    void picture(const QTextImageFormat& format);
    void pictureSource(const QTextImageFormat& format);
    void pictureTag(const QTextImageFormat& format);
    void hex(const QByteArray& data);
    void text(QStringView text);
    void openLink(const QString& href);
    void closeLink();

    int fontIndex(const QString& family, int charset);
    int colorIndex(const QColor& color);
    void number(const char* word, long long value);

    const QTextDocument& FDoc;
    QByteArray FOut;
    // The order of this list is the \fN numbering. Entry 0 is the document's default font,
    // registered first in run(), which matches \deff0.
    QList<QPair<QString, int>> FFonts;
    QHash<QString, int> FFontIndex;
    // Entry i is colour number i + 1, because number 0 in \colortbl is the empty "auto" entry.
    QList<QRgb> FColors;
    QHash<QRgb, int> FColorIndex;
    // Fragments that share a format reuse the bytes that charProps built the first time.
    QHash<int, QByteArray> FPropsOfFormat; // by the fragment's format index
    QByteArray FNewProps;                  // scratch
    QString FLink;                         // href of the open hyperlink field, empty if none
    // The Symbol font gets its index from the first bullet paragraph. Documents without bullets do
    // not list it.
    int FSymbolFont = -1;
};

// No delimiter is added. Every caller follows it with another control word, a space or a line end.
// Example: number("li", 600) appends "\li600".
void Writer::number(const char* word, long long value) {
    FOut.append('\\').append(word).append(QByteArray::number(value));
}

int Writer::fontIndex(const QString& family, int charset) {
    // The 0x1F separator keeps family and charset apart, so ("Arial", 0) and ("Arial", -1) get
    // separate entries.
    const QString key = family + QChar(0x1F) + QString::number(charset);
    const auto it = FFontIndex.constFind(key);
    if (it != FFontIndex.constEnd())
        return *it;
    const int index = int(FFonts.size());
    FFonts.append({family, charset});
    FFontIndex.insert(key, index);
    return index;
}

int Writer::colorIndex(const QColor& color) {
    // Alpha is forced to opaque, so colours that differ only in transparency share one entry.
    const QRgb rgb = color.rgb() | 0xFF000000u;
    const auto it = FColorIndex.constFind(rgb);
    if (it != FColorIndex.constEnd())
        return *it;
    FColors.append(rgb);
    // The size after the append is the 1-based number. The first colour registered is 1.
    const int index = int(FColors.size()); // 0 is "auto"
    FColorIndex.insert(rgb, index);
    return index;
}

void appendEscaped(QByteArray& out, QStringView text) {
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.append('\\').append(char(c));
        } else if (c >= 0x20 && c < 0x7F) {
            out.append(char(c));
        } else if (c == u'\t') {
            out.append("\\tab ");
        } else if (c == QChar::LineSeparator || c == u'\n' || c == QChar::ParagraphSeparator) {
            // All three become a line break inside the paragraph. Paragraph ends come only from
            // block's end marker.
            out.append("\\line ");
        } else if (c == 0x00A0) {
            out.append("\\~");
        } else if (c == 0x00AD) {
            out.append("\\-");
        } else if (c == 0x2011) {
            out.append("\\_");
        } else if (c < 0x20 || c == QChar::ObjectReplacementCharacter) {
            continue; // control characters and stray object marks carry no text
        } else {
            out.append("\\u").append(QByteArray::number(int(qint16(c))));
            static const char hex[] = "0123456789abcdef";
            if (const unsigned char b = CodePage::toWindows1252(c); b >= 0x80)
                out.append("\\'").append(hex[b >> 4]).append(hex[b & 15]);
            else
                out.append('?');
        }
    }
}

void Writer::text(QStringView text) {
    appendEscaped(FOut, text);
}

QByteArray Writer::run() {
    const QFont defaultFont = FDoc.defaultFont();
    // Charset -1 means that no \fcharset is written for this font.
    fontIndex(defaultFont.family(), -1);
    // A rough first guess for the size of the body, which avoids most regrowth.
    FOut.reserve(FDoc.characterCount() * 2 + 4096);
    frame(FDoc.rootFrame(), false);
    // Closes a hyperlink field in case one is still open after the last block.
    closeLink();

    QByteArray head;
    head.reserve(1024 + FOut.size());
    // \ansicpg1252 matches the Windows-1252 fallback bytes that appendEscaped writes.
    head.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl");
    for (int i = 0; i < FFonts.size(); ++i) {
        head.append("{\\f").append(QByteArray::number(i)).append("\\fnil");
        if (FFonts[i].second >= 0)
            head.append("\\fcharset").append(QByteArray::number(FFonts[i].second));
        head.append(' ');
        appendEscaped(head, FFonts[i].first);
        head.append(";}");
    }
    // The leading ";" is colour 0, the "auto" entry that colorIndex numbers around.
    head.append("}\r\n{\\colortbl ;");
    for (const QRgb rgb : FColors)
        head.append("\\red")
            .append(QByteArray::number(qRed(rgb)))
            .append("\\green")
            .append(QByteArray::number(qGreen(rgb)))
            .append("\\blue")
            .append(QByteArray::number(qBlue(rgb)))
            .append(';');
    head.append("}\r\n{\\*\\generator ZulMaths;}\\viewkind4\\uc1");
    const QBrush background = FDoc.rootFrame()->frameFormat().background();
    if (background.style() != Qt::NoBrush) {
        const QColor c = background.color();
        // fillColor takes blue in the high byte: red (255, 0, 0) gives 255, and blue (0, 0, 255)
        // gives 16711680.
        const int bgr = c.red() | c.green() << 8 | c.blue() << 16;
        head.append("\\viewbksp1\r\n{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv "
                    "1}}{\\sp{\\sn fillColor}{\\sv ")
            .append(QByteArray::number(bgr))
            .append("}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fBackground}{\\sv 1}}}}}");
    }
    head.append("\r\n");
    head.append(FOut);
    head.append("}\r\n");
    return head;
}

// Children are visited in document order. A table becomes an RTF table only when it is not already
// inside one. Nested tables and other frames are flattened into their paragraphs, with inTable
// passed down unchanged.
void Writer::frame(const QTextFrame* frame, bool inTable) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* t = qobject_cast<const QTextTable*>(child); t && !inTable)
                table(t);
            else
                this->frame(child, inTable);
        } else {
            block(it.currentBlock(), inTable, "\\par\r\n");
        }
    }
}

// One row definition is built from the table format and repeated before every row. Each \cellx is
// the running right edge. Example: three columns without constraints get 3120 twips each, which
// gives \cellx3120, \cellx6240 and \cellx9360.
void Writer::table(const QTextTable* t) {
    const QTextTableFormat format = t->format();
    const int columns = t->columns();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QByteArray rowHead("\\trowd\\trgaph108\\trleft0");
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        // std::max keeps a table with no columns from dividing by zero.
        int width = kDefaultTableTwips / std::max(columns, 1);
        if (c < constraints.size()) {
            const QTextLength& l = constraints[c];
            if (l.type() == QTextLength::FixedLength)
                width = twips(l.rawValue());
            else if (l.type() == QTextLength::PercentageLength)
                width = int(kDefaultTableTwips * l.rawValue() / 100);
        }
        // Each cell is at least 1 twip wide, so the \cellx values always increase.
        right += std::max(width, 1);
        // A bordered table gets single 10-twip borders on all four sides of every cell. Tables
        // without a border get none.
        if (format.border() > 0)
            rowHead.append("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                           "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10");
        rowHead.append("\\cellx").append(QByteArray::number(right));
    }
    rowHead.append("\r\n");
    for (int r = 0; r < t->rows(); ++r) {
        FOut.append(rowHead);
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // A covered cell still gets an empty \cell, so each row has as many cells as there are
            // \cellx values.
            if (cell.row() != r || cell.column() != c) { // covered by a merged cell
                FOut.append("\\pard\\intbl\\cell ");
                continue;
            }
            // The cell's blocks, nested frames flattened; the last one ends the cell.
            QList<QTextBlock> blocks;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                if (it.currentFrame()) {
                    const QTextFrame* f = it.currentFrame();
                    // The blocks of a nested frame are collected by position range, so frames
                    // nested more deeply are flattened too.
                    for (QTextBlock b = FDoc.findBlock(f->firstPosition());
                         b.isValid() && b.position() <= f->lastPosition(); b = b.next())
                        blocks.append(b);
                } else {
                    blocks.append(it.currentBlock());
                }
            }
            for (int i = 0; i < blocks.size(); ++i)
                block(blocks[i], true, i + 1 == blocks.size() ? "\\cell " : "\\par\r\n");
            // An empty cell still needs its \cell mark, or the cells of the row would shift.
            if (blocks.isEmpty())
                FOut.append("\\pard\\intbl\\cell ");
        }
        FOut.append("\\row\r\n");
    }
}

// A hyperlink is closed at the end of each block, so a field never spans a paragraph mark. A null
// end writes the block without a closing mark.
void Writer::block(const QTextBlock& b, bool inTable, const char* end) {
    paragraphProps(b, inTable);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.isValid())
            fragment(f);
    }
    closeLink();
    if (end)
        FOut.append(end);
}

void Writer::paragraphProps(const QTextBlock& b, bool inTable) {
    const QTextBlockFormat f = b.blockFormat();
    // \pard resets every paragraph property, so only values that differ from zero or from the
    // default need to be written after it.
    FOut.append("\\pard");
    if (inTable)
        FOut.append("\\intbl");
    const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
    // Left alignment writes nothing, because it is the default after \pard.
    if (align & Qt::AlignHCenter)
        FOut.append("\\qc");
    else if (align & Qt::AlignJustify)
        FOut.append("\\qj");
    else if (align & Qt::AlignRight)
        FOut.append("\\qr");
    // Margin in pixels plus 600 twips per indent level. A 20 px margin with indent 1 gives 300 +
    // 600 = 900.
    int li = twips(f.leftMargin()) + f.indent() * kListIndentTwips;
    int fi = twips(f.textIndent());
    const QTextList* list = b.textList();
    if (list) {
        const QTextListFormat lf = list->format();
        // A list adds at least one level and hangs the marker. With list indent 1 and no margins,
        // \li600\fi-360 puts the marker at 240 twips and the text at 600.
        li += std::max(lf.indent(), 1) * kListIndentTwips;
        fi -= kBulletHangTwips;
        const QTextListFormat::Style style = lf.style();
        const bool bullet = style == QTextListFormat::ListDisc ||
                            style == QTextListFormat::ListCircle ||
                            style == QTextListFormat::ListSquare;
        if (bullet) {
            // Charset 2 is registered together with the family, so this font gets its own entry in
            // the font table.
            if (FSymbolFont < 0)
                FSymbolFont = fontIndex(QStringLiteral("Symbol"), 2);
            const QByteArray sym = QByteArray::number(FSymbolFont);
            // \pntext holds the marker as plain text, and the \* \pn group describes the list.
            FOut.append("{\\pntext\\f" + sym + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + sym +
                        "\\pnindent0{\\pntxtb\\'B7}}");
        } else {
            const char* kind = style == QTextListFormat::ListLowerAlpha   ? "\\pnlcltr"
                               : style == QTextListFormat::ListUpperAlpha ? "\\pnucltr"
                               : style == QTextListFormat::ListLowerRoman ? "\\pnlcrm"
                               : style == QTextListFormat::ListUpperRoman ? "\\pnucrm"
                                                                          : "\\pndec";
            // The item text that Qt shows is written literally, so the number in \pntext matches
            // the document's numbering.
            FOut.append("{\\pntext ");
            text(list->itemText(b));
            FOut.append("\\tab}{\\*\\pn\\pnlvlbody")
                .append(kind)
                .append("\\pnstart1\\pnindent0{\\pntxta .}}");
        }
    }
    if (li != 0)
        number("li", li);
    if (fi != 0)
        number("fi", fi);
    if (const int ri = twips(f.rightMargin()); ri != 0)
        number("ri", ri);
    if (const int sb = twips(f.topMargin()); sb != 0)
        number("sb", sb);
    if (const int sa = twips(f.bottomMargin()); sa != 0)
        number("sa", sa);
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A proportional height in percent becomes 240ths of a line with \slmult1: 150% gives
        // \sl360. At 100%, which is 240, nothing is written.
        if (const int sl = int(std::lround(f.lineHeight() * 240 / 100)); sl > 0 && sl != 240) {
            number("sl", sl);
            FOut.append("\\slmult1");
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        if (const int sl = twips(f.lineHeight()); sl > 0) {
            number("sl", sl);
            FOut.append("\\slmult0");
        }
        break;
    case QTextBlockFormat::FixedHeight:
        if (const int sl = twips(f.lineHeight()); sl > 0) {
            // A negative \sl means an exact line height, while a positive one is a minimum. Fixed
            // 20 px gives \sl-300.
            number("sl", -sl);
            FOut.append("\\slmult0");
        }
        break;
    default: // single spacing, and spacing Qt alone knows (line distance)
        break;
    }
    // The space ends the last control word, so the text that follows cannot run into it.
    FOut.append(' ');
}

void Writer::fragment(const QTextFragment& f) {
    const QTextCharFormat format = f.charFormat();
    const QString href = format.isAnchor() ? format.anchorHref() : QString();
    // Consecutive fragments with the same href stay in one field. A change closes the open field
    // before another is opened.
    if (href != FLink) {
        closeLink();
        if (!href.isEmpty())
            openLink(href);
    }
    auto props = FPropsOfFormat.constFind(f.charFormatIndex());
    if (props == FPropsOfFormat.constEnd()) {
        charProps(format);
        // The cache is keyed by the document's format index, so the same index always maps to the
        // same bytes.
        props = FPropsOfFormat.insert(f.charFormatIndex(), FNewProps);
    }
    // Each run is a group of its own: LibreOffice loses text and paragraph marks when a
    // \super that was switched on outside a group meets a \par.
    FOut.append('{').append(*props);
    if (format.isImageFormat()) {
        const QTextImageFormat image = format.toImageFormat();
        const QString t = f.text();
        // Each object replacement character in the fragment is one picture, and all of them share
        // this format.
        for (const QChar c : t) {
            if (c == QChar::ObjectReplacementCharacter)
                picture(image);
        }
    } else {
        text(f.text());
    }
    FOut.append('}');
}

void Writer::openLink(const QString& href) {
    FOut.append("{\\field{\\*\\fldinst{HYPERLINK \"");
    QString target = href;
    // A '"' in the target would end the quoted HYPERLINK argument, so it is percent-encoded.
    target.replace(u'"', QLatin1String("%22"));
    text(target);
    // Three groups are still open here: the field, \fldrslt and the inner run group. closeLink's
    // "}}}" closes all three.
    FOut.append("\"}}{\\fldrslt{");
    FLink = href;
}

void Writer::closeLink() {
    if (FLink.isEmpty())
        return;
    FOut.append("}}}");
    FLink.clear();
}

// \plain first, then the full property set, so each run's group stands alone and does not depend
// on the run before it.
void Writer::charProps(const QTextCharFormat& f) {
    const QFont base = FDoc.defaultFont();
    QByteArray& p = FNewProps;
    p.clear();
    // Qt 6 keeps the face in FontFamilies; formats made with the older setFontFamily carry
    // FontFamily instead.
    QString family = base.family();
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty())
        family = families.constFirst();
    else if (f.hasProperty(QTextFormat::FontFamily))
        family = f.stringProperty(QTextFormat::FontFamily);
    // ';' is the terminator of an entry in the font table.
    family.remove(u';'); // it would end the font table entry
    const int charset =
        f.hasProperty(rpCharset) ? std::clamp(f.intProperty(rpCharset), 0, 255) : -1;
    p.append("\\plain\\f").append(QByteArray::number(fontIndex(family, charset)));
    // Sizes are in points, with pixels converted at 0.75. A 16 px font gives 12 pt, written as
    // \fs24 because \fs counts half points.
    double points = base.pointSizeF() > 0 ? base.pointSizeF() : base.pixelSize() * 0.75;
    if (f.hasProperty(QTextFormat::FontPointSize))
        points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize)) // 96 pixels per inch
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (points <= 0)
        points = 12;
    p.append("\\fs").append(QByteArray::number(std::lround(points * 2)));
    const bool bold =
        f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : base.bold();
    if (bold)
        p.append("\\b");
    if (f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base.italic())
        p.append("\\i");
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::DotLine:
        p.append("\\uld");
        break;
    case QTextCharFormat::DashUnderline:
        p.append("\\uldash");
        break;
    case QTextCharFormat::DashDotLine:
        p.append("\\uldashd");
        break;
    case QTextCharFormat::DashDotDotLine:
        p.append("\\uldashdd");
        break;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        p.append("\\ulwave");
        break;
    default:
        p.append("\\ul");
        break;
    }
    // An underline colour is written only when the format sets one. Otherwise the underline
    // follows the text colour.
    if (f.underlineStyle() != QTextCharFormat::NoUnderline && f.underlineColor().isValid() &&
        f.hasProperty(QTextFormat::TextUnderlineColor))
        p.append("\\ulc").append(QByteArray::number(colorIndex(f.underlineColor())));
    if (f.fontStrikeOut())
        p.append("\\strike");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p.append("\\super");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p.append("\\sub");
    if (f.foreground().style() != Qt::NoBrush)
        p.append("\\cf").append(QByteArray::number(colorIndex(f.foreground().color())));
    if (f.background().style() != Qt::NoBrush) {
        const QByteArray index = QByteArray::number(colorIndex(f.background().color()));
        // The same colour index is written under both \highlight and \chcbpat.
        p.append("\\highlight").append(index).append("\\chcbpat").append(index);
    }
    p.append(' ');
}

void Writer::picture(const QTextImageFormat& format) {
    // A picture read as a placeholder keeps its original bytes, and they are written back instead
    // of the placeholder image.
    if (format.hasProperty(rpPictureSourceData)) {
        pictureSource(format);
        return;
    }
    const QVariant resource = FDoc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray png;
    QImage image;
    // Resource bytes that are already PNG are written unchanged. Other bytes are decoded here, and
    // the image is then encoded by encodePng.
    if (resource.userType() == QMetaType::QByteArray) {
        png = resource.toByteArray();
        if (!png.startsWith("\x89PNG\r\n\x1a\n")) {
            image = QImage::fromData(png);
            png.clear();
        } else {
            image.loadFromData(png, "PNG");
        }
    } else if (resource.userType() == QMetaType::QImage) {
        image = resource.value<QImage>();
    } else if (resource.userType() == QMetaType::QPixmap) {
        image = resource.value<QPixmap>().toImage();
    }
    if (image.isNull())
        return; // nothing to write: a picture whose data is gone
    if (png.isEmpty())
        png = RtfPicture::encodePng(image);
    if (png.isEmpty())
        return;
    // When only one side is given, the other follows the image's aspect ratio. A 200 x 100 image
    // with width 50 gives height 25, written as \picwgoal750\pichgoal375.
    double w = format.width() > 0 ? format.width() : image.width();
    double h = format.height() > 0 ? format.height() : image.height();
    if (format.width() > 0 && format.height() <= 0 && image.width() > 0)
        h = image.height() * w / image.width();
    if (format.height() > 0 && format.width() <= 0 && image.height() > 0)
        w = image.width() * h / image.height();
    FOut.append("{\\pict");
    pictureTag(format);
    FOut.append("\\picscalex100\\picscaley100");
    number("picw", image.width());
    number("pich", image.height());
    number("picwgoal", twips(w));
    number("pichgoal", twips(h));
    FOut.append("\\pngblip\r\n");
    hex(png);
    FOut.append('}');
}

// A picture shown as a placeholder goes back into the file as it came.
void Writer::pictureSource(const QTextImageFormat& format) {
    // The extent comes from the picture as it was read. The goal size is written only when the
    // format has both sides.
    const QSize extent = format.property(rpPictureSourceExtent).toSize();
    FOut.append("{\\pict");
    pictureTag(format);
    number("picw", extent.width());
    number("pich", extent.height());
    if (format.width() > 0 && format.height() > 0) {
        number("picwgoal", twips(format.width()));
        number("pichgoal", twips(format.height()));
    }
    // The kind came from a control word, so it holds only letters and digits.
    FOut.append('\\').append(format.property(rpPictureSourceKind).toByteArray()).append("\r\n");
    hex(format.property(rpPictureSourceData).toByteArray());
    FOut.append('}');
}

void Writer::pictureTag(const QTextImageFormat& format) {
    const QString tag = format.stringProperty(rpPictureTag);
    if (tag.isEmpty())
        return;
    // The tag goes into the picture properties as its wzDescription shape property.
    FOut.append("{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv ");
    text(tag);
    FOut.append("}}}");
}

void Writer::hex(const QByteArray& data) {
    static const char digits[] = "0123456789abcdef";
    const qsizetype at = FOut.size();
    // Two hex digits per byte, plus CRLF after every 64 bytes and after the last byte. 100 bytes
    // give 2 lines, so 204 bytes in all. Empty data adds nothing.
    const qsizetype lines = (data.size() + 63) / 64;
    // The output is resized once to the exact length and then filled through a raw pointer.
    FOut.resize(at + data.size() * 2 + lines * 2);
    char* out = FOut.data() + at;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        *out++ = digits[b >> 4];
        *out++ = digits[b & 15];
        if (i % 64 == 63 || i + 1 == data.size()) {
            *out++ = '\r';
            *out++ = '\n';
        }
    }
}

} // namespace

// A fresh Writer for each call, so no font, colour or format cache is carried from one document to
// the next.
QByteArray RtfWriter::write(const QTextDocument& doc) {
    return Writer(doc).run();
}

} // namespace zul
