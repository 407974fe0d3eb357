#include "richtext/QtNoteEditor.h"

#include "calc/PlotDescription.h"
#include "richtext/PlotRenderer.h"
#include "richtext/RtfFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QAtomicInteger>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace zul {

namespace {

constexpr char16_t kObjectChar = 0xFFFC;

// Characters of the document that end a line: each is one position.
bool IsLineEnd(char16_t c) {
    return c == 0x2029 || c == 0x2028 || c == 0xFDD0 || c == 0xFDD1;
}

QString UniquePictureName() {
    static QAtomicInteger<quint32> counter;
    return QStringLiteral("zulmaths-picture:%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

QtNoteEditor::QtNoteEditor(QTextDocument& doc, QTextEdit* view)
    : FDoc(doc), FView(view), FSelection(&doc) {}

// ---- formats --------------------------------------------------------------------------

QColor QtNoteEditor::ToQColor(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t QtNoteEditor::FromQColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return std::uint32_t(rgb.red()) | std::uint32_t(rgb.green()) << 8 |
           std::uint32_t(rgb.blue()) << 16;
}

QTextCharFormat QtNoteEditor::ToQt(const TCharFormat& f) {
    QTextCharFormat q;
    q.setFontFamilies(QStringList{QString::fromStdString(f.Name)});
    q.setFontPointSize(f.Size);
    q.setForeground(ToQColor(f.Color));
    q.setFontWeight((f.Style & fsBold) != 0 ? QFont::Bold : QFont::Normal);
    q.setFontItalic((f.Style & fsItalic) != 0);
    q.setFontStrikeOut((f.Style & fsStrikeOut) != 0);
    if (f.Underline == TUnderlineKind::Wave)
        q.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    else if (f.Underline == TUnderlineKind::Single || (f.Style & fsUnderline) != 0)
        q.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    else
        q.setUnderlineStyle(QTextCharFormat::NoUnderline);
    q.setProperty(rpCharset, int(f.Charset));
    return q;
}

TCharFormat QtNoteEditor::FromQt(const QTextCharFormat& q, const QFont& documentFont) {
    TCharFormat f;
    QString family;
    if (q.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = q.property(QTextFormat::FontFamilies).toStringList();
        if (!families.isEmpty())
            family = families.first();
    }
    if (family.isEmpty() && q.hasProperty(QTextFormat::FontFamily))
        family = q.stringProperty(QTextFormat::FontFamily);
    if (family.isEmpty())
        family = documentFont.family();
    f.Name = family.toStdString();

    double points = q.hasProperty(QTextFormat::FontPointSize) ? q.fontPointSize() : 0;
    if (points <= 0)
        points = documentFont.pointSizeF();
    f.Size = points > 0 ? int(std::lround(points)) : f.Size;

    const QBrush fg = q.foreground();
    f.Color = fg.style() != Qt::NoBrush ? FromQColor(fg.color()) : 0x000000;

    std::uint8_t style = 0;
    const int weight =
        q.hasProperty(QTextFormat::FontWeight) ? q.fontWeight() : documentFont.weight();
    if (weight >= QFont::DemiBold)
        style |= fsBold;
    if (q.fontItalic())
        style |= fsItalic;
    if (q.fontStrikeOut())
        style |= fsStrikeOut;
    switch (q.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        f.Underline = TUnderlineKind::None;
        break;
    case QTextCharFormat::WaveUnderline:
        f.Underline = TUnderlineKind::Wave;
        break;
    default:
        f.Underline = TUnderlineKind::Single;
        style |= fsUnderline;
        break;
    }
    f.Style = style;
    if (q.hasProperty(rpCharset))
        f.Charset = std::uint8_t(q.intProperty(rpCharset));
    return f;
}

// ---- text and positions -----------------------------------------------------------------

std::u16string QtNoteEditor::Text() const {
    const QString raw = FDoc.toRawText();
    std::u16string out;
    out.reserve(std::size_t(raw.size()) + std::size_t(FDoc.blockCount()));
    for (const QChar qc : raw) {
        const char16_t c = qc.unicode();
        if (IsLineEnd(c))
            out += u"\r\n";
        else
            out.push_back(c);
    }
    return out;
}

int QtNoteEditor::Length() const {
    return FDoc.characterCount() - 1; // the document's last paragraph end is not a position
}

char16_t QtNoteEditor::CharAt(int pos) const {
    CheckRange(pos, 1, "QtNoteEditor::CharAt");
    const char16_t c = FDoc.characterAt(pos).unicode();
    return IsLineEnd(c) ? u'\n' : c;
}

void QtNoteEditor::CheckRange(int pos, int count, const char* what) const {
    if (pos < 0 || count < 0 || pos > Length() - count)
        throw std::out_of_range(what);
}

QTextCursor QtNoteEditor::CursorAt(int pos) const {
    QTextCursor c(&FDoc);
    c.setPosition(pos);
    return c;
}

bool QtNoteEditor::ViewIsLive() const {
    return FView != nullptr && FUpdateDepth == 0;
}

int QtNoteEditor::SelStart() const {
    return ViewIsLive() ? FView->textCursor().selectionStart() : FSelection.selectionStart();
}

int QtNoteEditor::SelLength() const {
    const QTextCursor c = ViewIsLive() ? FView->textCursor() : FSelection;
    return c.selectionEnd() - c.selectionStart();
}

void QtNoteEditor::SetSelection(int start, int length) {
    const int n = Length();
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    QTextCursor c(&FDoc);
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    if (!ViewIsLive()) {
        // While updates are suspended the view gets the selection once, at the end: setting
        // it makes the view lay out the document up to the cursor, after every insertion.
        FSelection = c;
        FSelectionPending = FView != nullptr;
        return;
    }
    QScrollBar* bar = FView->verticalScrollBar();
    const int scroll = bar->value();
    FView->setTextCursor(c);
    bar->setValue(scroll);
}

// ---- formats of the text ----------------------------------------------------------------

TCharFormat QtNoteEditor::CharFormatAt(int pos) const {
    CheckRange(pos, 1, "QtNoteEditor::CharFormatAt");
    const QTextBlock block = FDoc.findBlock(pos);
    const QFont font = FDoc.defaultFont();
    if (pos == block.position() + block.length() - 1) // the paragraph end
        return FromQt(block.next().charFormat(), font);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (pos < frag.position() + frag.length())
            return FromQt(frag.charFormat(), font);
    }
    return FromQt(block.charFormat(), font);
}

std::vector<TFormatRun> QtNoteEditor::FormatRuns() const {
    std::vector<TFormatRun> runs;
    const QFont font = FDoc.defaultFont();
    // Documents use few distinct formats: convert each once.
    std::unordered_map<int, TCharFormat> converted;
    const auto formatOf = [&](int index, const QTextCharFormat& q) -> const TCharFormat& {
        auto it = converted.find(index);
        if (it == converted.end())
            it = converted.emplace(index, FromQt(q, font)).first;
        return it->second;
    };
    const auto add = [&](int start, int length, const TCharFormat& f) {
        if (length <= 0)
            return;
        if (!runs.empty() && runs.back().Format == f &&
            runs.back().Start + runs.back().Length == start)
            runs.back().Length += length;
        else
            runs.push_back({start, length, f});
    };
    for (QTextBlock block = FDoc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            add(frag.position(), frag.length(),
                formatOf(frag.charFormatIndex(), frag.charFormat()));
        }
        const QTextBlock next = block.next();
        if (next.isValid())
            add(block.position() + block.length() - 1, 1,
                formatOf(next.charFormatIndex(), next.charFormat()));
    }
    return runs;
}

// ---- editing ------------------------------------------------------------------------------

int QtNoteEditor::InsertText(int pos, std::u16string_view text, const TCharFormat& format) {
    CheckRange(pos, 0, "QtNoteEditor::InsertText");
    if (text.empty())
        return 0;
    const int before = Length();
    // A calculation inserts in two formats over and over: convert each once.
    if (!FLastFormat || !(*FLastFormat == format)) {
        FLastFormat = format;
        FLastQtFormat = ToQt(format);
    }
    const QTextCharFormat& q = FLastQtFormat;
    QTextCursor c = CursorAt(pos);
    // QTextCursor::insertText keeps a CR as a character: break the text at CR LF, LF and a
    // lone CR ourselves and make each a paragraph end.
    std::size_t start = 0;
    for (std::size_t k = 0; k <= text.size(); ++k) {
        const bool end = k == text.size();
        if (!end && text[k] != u'\r' && text[k] != u'\n')
            continue;
        if (k > start) {
            const std::u16string_view piece = text.substr(start, k - start);
            c.insertText(QString::fromUtf16(piece.data(), qsizetype(piece.size())), q);
        }
        if (end)
            break;
        c.insertBlock(c.blockFormat(), q);
        if (text[k] == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
            ++k;
        start = k + 1;
    }
    const int inserted = Length() - before;
    ZeroParagraphSpacing(pos, pos + inserted);
    return inserted;
}

void QtNoteEditor::ZeroParagraphSpacing(int from, int to) {
    for (QTextBlock block = FDoc.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        if (bf.topMargin() == 0 && bf.bottomMargin() == 0)
            continue;
        QTextBlockFormat zero;
        zero.setTopMargin(0);
        zero.setBottomMargin(0);
        QTextCursor(block).mergeBlockFormat(zero);
    }
}

void QtNoteEditor::DeleteRange(int pos, int count) {
    CheckRange(pos, count, "QtNoteEditor::DeleteRange");
    if (count == 0)
        return;
    QTextCursor c = CursorAt(pos);
    c.setPosition(pos + count, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void QtNoteEditor::SetUnderline(int pos, int count, TUnderlineKind kind) {
    CheckRange(pos, count, "QtNoteEditor::SetUnderline");
    if (count == 0)
        return;
    QTextCharFormat q;
    switch (kind) {
    case TUnderlineKind::None:
        q.setUnderlineStyle(QTextCharFormat::NoUnderline);
        break;
    case TUnderlineKind::Single:
        q.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case TUnderlineKind::Wave:
        q.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    }
    QTextCursor c = CursorAt(pos);
    c.setPosition(pos + count, QTextCursor::KeepAnchor);
    c.mergeCharFormat(q);
}

// ---- pictures -------------------------------------------------------------------------------

QImage QtNoteEditor::PictureImage(const TNotePicture& picture) {
    if (picture.Kind == TPlotDescription::kPictureKind && picture.Data)
        return PlotRenderer::Render(
            *std::static_pointer_cast<const TPlotDescription>(picture.Data));
    throw std::invalid_argument("a picture of kind '" + picture.Kind + "' cannot be shown");
}

void QtNoteEditor::InsertPicture(int pos, const TNotePicture& picture) {
    CheckRange(pos, 0, "QtNoteEditor::InsertPicture");
    const QImage image = PictureImage(picture);
    const QString name = UniquePictureName();
    FDoc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(image.width());
    f.setHeight(image.height());
    if (picture.Calculated)
        f.setProperty(rpPictureTag, kCalculatedPictureTag);
    CursorAt(pos).insertImage(f);
}

bool QtNoteEditor::IsObjectAt(int pos) const {
    return pos >= 0 && pos < Length() && FDoc.characterAt(pos).unicode() == kObjectChar;
}

bool QtNoteEditor::IsCalculatedPictureAt(int pos) const {
    if (!IsObjectAt(pos))
        return false;
    const QTextBlock block = FDoc.findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (pos < frag.position() + frag.length()) {
            const QTextCharFormat f = frag.charFormat();
            return f.isImageFormat() && f.stringProperty(rpPictureTag) == kCalculatedPictureTag;
        }
    }
    return false;
}

// ---- updates, scrolling, size ---------------------------------------------------------------

void QtNoteEditor::BeginUpdate() {
    if (FUpdateDepth > 0) {
        ++FUpdateDepth;
        return;
    }
    if (FView != nullptr) {
        // From here to the outermost EndUpdate the view is left alone: its selection and
        // scroll position are kept here and handed back once.
        FSelection = FView->textCursor();
        FScroll = FView->verticalScrollBar()->value();
        FSelectionPending = FScrollPending = false;
        FView->setUpdatesEnabled(false);
    }
    ++FUpdateDepth;
    FEditBlock = QTextCursor(&FDoc);
    FEditBlock.beginEditBlock();
}

void QtNoteEditor::EndUpdate() {
    if (FUpdateDepth == 0 || --FUpdateDepth > 0)
        return;
    // Closing the edit block makes the document's layout redo every paragraph the update
    // touched before it returns: for a Calc of a long note that is most of the note and
    // most of the time. A shown view instead lays the note out anew the way it does a note
    // it opens: at once down to what it shows, the rest in the background. The layout
    // waits for that while the page size is null.
    const QSizeF pageSize = FDoc.pageSize();
    const bool relayoutInView =
        FView != nullptr && FView->document() == &FDoc && !pageSize.isNull();
    if (relayoutInView)
        FDoc.setPageSize(QSizeF(0, 0));
    FEditBlock.endEditBlock();
    FEditBlock = QTextCursor();
    if (FView == nullptr)
        return;
    QScrollBar* bar = FView->verticalScrollBar();
    const int scroll = FScrollPending ? FScroll : bar->value();
    if (relayoutInView) {
        // The view lays out down to its scroll position: put it where the update ends.
        bar->setMaximum(std::max(bar->maximum(), scroll));
        bar->setValue(scroll);
        // Makes the view set its page size again, lay the document out down to what it
        // shows and fit its scroll bars. Should a Qt not do so for an unchanged width, the
        // page size is put back here and the layout catches up on its own.
        FView->setLineWrapColumnOrWidth(FView->lineWrapColumnOrWidth());
        if (FDoc.pageSize().isNull())
            FDoc.setPageSize(pageSize);
    }
    if (FSelectionPending)
        FView->setTextCursor(FSelection); // may scroll to the cursor: undone below
    FSelection = QTextCursor(&FDoc);
    if (relayoutInView)
        bar->setValue(scroll);
    else if (FSelectionPending || FScrollPending)
        SetScrollPos(scroll);
    FSelectionPending = FScrollPending = false;
    FView->setUpdatesEnabled(true);
}

int QtNoteEditor::ScrollPos() const {
    return ViewIsLive() ? FView->verticalScrollBar()->value() : FScroll;
}

void QtNoteEditor::SetScrollPos(int pos) {
    if (!ViewIsLive()) {
        FScroll = pos;
        FScrollPending = FView != nullptr;
        return;
    }
    // The view may not have laid out the grown text yet; its range must reach pos.
    FDoc.documentLayout()->documentSize();
    FView->verticalScrollBar()->setValue(pos);
}

int QtNoteEditor::Width() const {
    return FView != nullptr ? FView->viewport()->width() : FWidth;
}

int QtNoteEditor::Height() const {
    return FView != nullptr ? FView->viewport()->height() : FHeight;
}

void QtNoteEditor::SetSize(int width, int height) {
    FWidth = std::max(width, 1);
    FHeight = std::max(height, 1);
}

} // namespace zul
