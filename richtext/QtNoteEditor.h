#pragma once
// QtNoteEditor: the calculation's editor interface over a QTextDocument, with a widget
// showing it (the note window) or without one (the command line, tests, benchmarks).
//
// Position model: QTextDocument counts one position per character and one per paragraph
// separator, exactly the model TNoteEditor asks for, so positions pass through unchanged.
// Text() shows a paragraph separator, a line separator (Shift+Enter) and a table's frame
// boundaries as CR LF: each is one position and a line end to the scanner.
//
// Decisions:
// - Colours stay 0x00BBGGRR in TCharFormat; QColor appears only in ToQt/FromQt.
// - The character set of a format travels as the rpCharset property, so the RTF writer
//   keeps it.
// - Inserted text gets exactly the given format (nothing inherited from its neighbours,
//   so a result written after a link does not become part of the link), and the
//   paragraphs it touches get space before and after 0.
// - A paragraph separator carries a character format of its own (Qt keeps it as the
//   following block's char format); FormatRuns and CharFormatAt report it, so a result
//   that spans lines is cleared with its line breaks.
// - The wavy underline is drawn in the text's colour: the error font is red and so is
//   its wave.
// - Pictures made by a calculation carry rpPictureTag = kCalculatedPictureTag on their
//   QTextImageFormat; the RTF writer stores the tag, so a note read back from its file
//   still knows which picture the next Calc may replace.
// - Undo: the outermost BeginUpdate/EndUpdate pair is one edit block of the document, so
//   one Calc (or one Clear Results) is one undo step.
// - SetSelection does not scroll the view: the calculation restores the selection and the
//   scroll position separately.
// - While updates are suspended the widget is not touched: the selection and the scroll
//   position live here and reach the view once, at the outermost EndUpdate (setting the
//   view's cursor makes it lay the note out down to the cursor). At that EndUpdate a shown
//   view lays the note out as it does a note it opens: down to what it shows at once, the
//   rest in the background, instead of every changed paragraph before EndUpdate returns.
// - Without a widget the scroll position is a stored number and the size is SetSize's.

#include "calc/NoteEditor.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include <optional>

class QColor;
class QFont;
class QImage;
class QTextDocument;
class QTextEdit;

namespace zul {

class QtNoteEditor final : public TNoteEditor {
public:
    // The tag of a picture a calculation inserted.
    static inline const QString kCalculatedPictureTag = QStringLiteral("ZulMaths plot");

    // doc (and view, when given) must outlive the editor.
    explicit QtNoteEditor(QTextDocument& doc, QTextEdit* view = nullptr);

    std::u16string Text() const override;
    int Length() const override;
    int SelStart() const override;
    int SelLength() const override;
    void SetSelection(int start, int length) override;
    TCharFormat CharFormatAt(int pos) const override;
    std::vector<TFormatRun> FormatRuns() const override;
    int InsertText(int pos, std::u16string_view text, const TCharFormat& format) override;
    void DeleteRange(int pos, int count) override;
    void SetUnderline(int pos, int count, TUnderlineKind kind) override;
    void InsertPicture(int pos, const TNotePicture& picture) override;
    bool IsObjectAt(int pos) const override;
    bool IsCalculatedPictureAt(int pos) const override;
    char16_t CharAt(int pos) const override;
    void BeginUpdate() override;
    void EndUpdate() override;
    int ScrollPos() const override;
    void SetScrollPos(int pos) override;
    int Width() const override;
    int Height() const override;

    // The size plots are made for when no widget shows the document.
    void SetSize(int width, int height);
    QTextDocument& Document() const { return FDoc; }
    int UpdateDepth() const { return FUpdateDepth; }

    static QColor ToQColor(std::uint32_t bgr);
    static std::uint32_t FromQColor(const QColor& c);
    static QTextCharFormat ToQt(const TCharFormat& f);
    // Properties the format leaves unset are taken from the document's default font.
    static TCharFormat FromQt(const QTextCharFormat& f, const QFont& documentFont);

    // The image a picture is shown as: a plot is rendered, other kinds are refused
    // (std::invalid_argument).
    static QImage PictureImage(const TNotePicture& picture);

private:
    void CheckRange(int pos, int count, const char* what) const;
    QTextCursor CursorAt(int pos) const;
    void ZeroParagraphSpacing(int from, int to);
    // The widget shows the selection and scroll position (no update is in progress).
    bool ViewIsLive() const;

    QTextDocument& FDoc;
    QTextEdit* FView = nullptr;
    QTextCursor FSelection;                 // without a view, or while updates are suspended
    QTextCursor FEditBlock;                 // holds the edit block while updates are suspended
    std::optional<TCharFormat> FLastFormat; // the last format inserted, and as Qt has it
    QTextCharFormat FLastQtFormat;
    int FUpdateDepth = 0;
    int FScroll = 0;                // without a view, or while updates are suspended
    bool FSelectionPending = false; // the view has yet to get FSelection
    bool FScrollPending = false;    // ... and FScroll
    int FWidth = 600;
    int FHeight = 400;
};

} // namespace zul
