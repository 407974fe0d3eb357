// The Qt editor against the in-memory note: the same edits give the same text, positions
// and format runs; and what only the Qt editor has (paragraph spacing, pictures in the
// document, undo, the widget's selection and scrolling).
#include "richtext/QtNoteEditor.h"

#include "calc/MemoryNote.h"
#include "calc/PlotDescription.h"
#include "richtext/NoteTextEdit.h"
#include "richtext/RtfFormat.h"
#include "tests/richtext/QtTestApp.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace zul {
namespace {

// Name, size and colour are all set, so each of them makes the way through ToQt and FromQt;
// 0xFF0000 is blue in the 0x00BBGGRR layout that FormatsSurviveTheWayThroughQt checks.
TCharFormat Blue() {
    TCharFormat f;
    f.Name = "Arial";
    f.Size = 10;
    f.Color = 0xFF0000;
    return f;
}

// Sets what Blue leaves alone, a style of two combined flags and a charset, so the round trip also
// covers style and charset; the charset is read back through rpCharset below.
TCharFormat RedBold() {
    TCharFormat f;
    f.Name = "Courier New";
    f.Size = 12;
    f.Color = 0x0000FF;
    f.Style = fsBold | fsItalic;
    f.Charset = 204;
    return f;
}

// A note in both editors, the Qt one without a widget.
struct TwoNotes {
    // Members are built in the order they are declared, memory, doc, qt, so doc exists before qt
    // is bound to it; memory takes the text directly, while the Qt document gets it through
    // InsertText.
    explicit TwoNotes(std::u16string_view text) : memory(text), qt(doc) {
        test::TestApp();
        // FromQt fills the properties a Qt format leaves unset from the document's font, so this
        // default decides what CharFormatAt reports for them.
        doc.setDefaultFont(QFont("Tahoma", 8));
        // The same unformatted text, in the memory note's default format.
        qt.InsertText(0, text, TMemoryNote::DefaultFormat());
    }
    // Applies the same edit to the memory note first and then to the Qt editor, both seen only as
    // TNoteEditor, so one case exercises both implementations of the interface.
    void Each(const std::function<void(TNoteEditor&)>& f) {
        f(memory);
        f(qt);
    }
    TMemoryNote memory;
    QTextDocument doc;
    QtNoteEditor qt;
};

// start is given with bare LF line ends; expected is written with CR LF, the form Text() returns
// for each paragraph end.
struct EditCase {
    const char* name;
    std::u16string start;
    std::function<void(TNoteEditor&)> edit;
    std::u16string expected; // Text() afterwards
};

// A paragraph end is one position: in "ab\ncd\nef", DeleteRange(1, 3) removes b, the line end and
// c, which leaves "ad" and "ef".
const EditCase kEdits[] = {
    {"insert in a line", u"ab\ncd", [](TNoteEditor& e) { e.InsertText(1, u"X", Blue()); },
     u"aXb\r\ncd"},
    {"CR LF in inserted text is one paragraph end", u"ab\ncd",
     [](TNoteEditor& e) { e.InsertText(2, u" (1,\r\n2)", Blue()); }, u"ab (1,\r\n2)\r\ncd"},
    {"lone CR and lone LF end paragraphs too", u"ab",
     [](TNoteEditor& e) { e.InsertText(1, u"1\r2\n3", RedBold()); }, u"a1\r\n2\r\n3b"},
    {"insert at the end", u"1+2=", [](TNoteEditor& e) { e.InsertText(4, u" 3", Blue()); },
     u"1+2= 3"},
    {"delete across a paragraph end", u"ab\ncd\nef", [](TNoteEditor& e) { e.DeleteRange(1, 3); },
     u"ad\r\nef"},
    {"delete a trailing paragraph end", u"ab\n", [](TNoteEditor& e) { e.DeleteRange(2, 1); },
     u"ab"},
    {"underline keeps the text", u"abc",
     [](TNoteEditor& e) { e.SetUnderline(0, 2, TUnderlineKind::Wave); }, u"abc"},
    {"empty text inserts nothing", u"abc", [](TNoteEditor& e) { e.InsertText(1, u"", Blue()); },
     u"abc"},
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class EditTest : public testing::TestWithParam<EditCase> {};

// Compares character by character, format by format and run by run, not only the text, so a
// position or format mismatch that leaves Text() equal still fails.
TEST_P(EditTest, QtEditorMatchesMemoryNote) {
    const EditCase& c = GetParam();
    TwoNotes n(c.start);
    // Equal lengths at the start make an edit's positions name the same place in both editors.
    ASSERT_EQ(n.memory.Length(), n.qt.Length());
    n.Each(c.edit);
    EXPECT_EQ(n.memory.Text(), c.expected);
    EXPECT_EQ(n.qt.Text(), c.expected);
    ASSERT_EQ(n.qt.Length(), n.memory.Length());
    for (int pos = 0; pos < n.qt.Length(); ++pos) {
        EXPECT_EQ(n.qt.CharAt(pos), n.memory.CharAt(pos)) << "at " << pos;
        EXPECT_EQ(n.qt.CharFormatAt(pos), n.memory.CharFormatAt(pos)) << "at " << pos;
    }
    const auto memoryRuns = n.memory.FormatRuns();
    const auto qtRuns = n.qt.FormatRuns();
    // Stops here on a size mismatch, so the indexing below stays in range for both vectors.
    ASSERT_EQ(qtRuns.size(), memoryRuns.size());
    for (std::size_t k = 0; k < qtRuns.size(); ++k) {
        EXPECT_EQ(qtRuns[k].Start, memoryRuns[k].Start);
        EXPECT_EQ(qtRuns[k].Length, memoryRuns[k].Length);
        EXPECT_EQ(qtRuns[k].Format, memoryRuns[k].Format);
    }
}

// Every character of a case name that is not a letter or digit becomes '_', so "insert in a line"
// runs as insert_in_a_line.
INSTANTIATE_TEST_SUITE_P(QtNoteEditor, EditTest, testing::ValuesIn(kEdits), [](const auto& info) {
    std::string s = info.param.name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return s;
});

// The return value counts positions, with CR LF as one: "a\r\nb\r\nc" is 7 characters but 5
// positions.
TEST(QtNoteEditor, InsertReturnsPositionsNotCharacters) {
    TwoNotes n(u"x");
    EXPECT_EQ(n.qt.InsertText(1, u"a\r\nb\r\nc", Blue()), 5);
    EXPECT_EQ(n.memory.InsertText(1, u"a\r\nb\r\nc", Blue()), 5);
}

TEST(QtNoteEditor, FormatsSurviveTheWayThroughQt) {
    test::TestApp();
    TCharFormat wave = Blue();
    wave.Underline = TUnderlineKind::Wave;
    TCharFormat single = Blue();
    single.Style = fsUnderline | fsStrikeOut;
    single.Underline = TUnderlineKind::Single;
    // Each format must come back equal after ToQt and then FromQt, with Tahoma 8 as the font for
    // unset properties.
    for (const TCharFormat& f : {Blue(), RedBold(), wave, single, TMemoryNote::DefaultFormat()}) {
        const QTextCharFormat q = QtNoteEditor::ToQt(f);
        EXPECT_EQ(QtNoteEditor::FromQt(q, QFont("Tahoma", 8)), f) << f.Name;
    }
    // 0x00BBGGRR: blue is 0xFF0000, red 0x0000FF.
    EXPECT_EQ(QtNoteEditor::ToQColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(QtNoteEditor::ToQColor(0x0000FF), QColor(255, 0, 0));
    // Red 0x12, green 0x34 and blue 0x56, packed as 0x00BBGGRR, give 0x563412.
    EXPECT_EQ(QtNoteEditor::FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(QtNoteEditor::ToQt(RedBold()).intProperty(rpCharset), 204);
}

TEST(QtNoteEditor, UnsetPropertiesComeFromTheDocumentFont) {
    test::TestApp();
    // An empty QTextCharFormat sets nothing, so the name and size come from the given font, the
    // colour reads 0 and the underline None.
    const TCharFormat f = QtNoteEditor::FromQt(QTextCharFormat(), QFont("Courier New", 11));
    EXPECT_EQ(f.Name, "Courier New");
    EXPECT_EQ(f.Size, 11);
    EXPECT_EQ(f.Color, 0u);
    EXPECT_EQ(f.Underline, TUnderlineKind::None);
}

// Position 6 lies between "tw" and "o", so the insert splits that paragraph into "twA" and "Bo",
// blocks 1 and 2, which lose both margins, while blocks 0 and 3 keep the 6 and 4 set here.
TEST(QtNoteEditor, InsertedTextHasNoParagraphSpacingOthersKeepTheirs) {
    test::TestApp();
    QTextDocument doc;
    QtNoteEditor e(doc);
    e.InsertText(0, u"one\r\ntwo\r\nthree", TMemoryNote::DefaultFormat());
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextBlockFormat spaced;
    spaced.setTopMargin(6);
    spaced.setBottomMargin(4);
    // Gives every block the margins before the insert, so any that are zero afterwards were
    // cleared by InsertText.
    all.mergeBlockFormat(spaced);

    e.InsertText(6, u"A\r\nB", Blue()); // in "two": two paragraphs touched
    ASSERT_EQ(e.Text(), u"one\r\ntwA\r\nBo\r\nthree");
    const QTextBlock one = doc.findBlockByNumber(0);
    EXPECT_EQ(one.blockFormat().topMargin(), 6);
    for (int k : {1, 2}) {
        const QTextBlockFormat bf = doc.findBlockByNumber(k).blockFormat();
        EXPECT_EQ(bf.topMargin(), 0) << k;
        EXPECT_EQ(bf.bottomMargin(), 0) << k;
    }
    EXPECT_EQ(doc.findBlockByNumber(3).blockFormat().bottomMargin(), 4);
}

// The insert at the link's end must carry none of the anchor or the yellow background of the
// character before it.
TEST(QtNoteEditor, InsertedTextTakesNothingFromItsNeighbours) {
    test::TestApp();
    QTextDocument doc;
    QtNoteEditor e(doc);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref("https://example.org");
    link.setBackground(Qt::yellow);
    QTextCursor(&doc).insertText("site", link);
    e.InsertText(4, u" 3", Blue());
    QTextCursor c(&doc);
    // A cursor reports the format of the character before it, so position 5 reads the inserted
    // space at 4.
    c.setPosition(5);
    EXPECT_FALSE(c.charFormat().isAnchor());
    EXPECT_EQ(c.charFormat().background().style(), Qt::NoBrush);
}

TEST(QtNoteEditor, ErrorUnderlineIsAWave) {
    test::TestApp();
    QTextDocument doc;
    QtNoteEditor e(doc);
    e.InsertText(0, u"1/0= Divide by 0", TMemoryNote::DefaultFormat());
    // The wave covers positions 4 to 15, " Divide by 0"; position 10 reads the character at 9,
    // inside it, and position 3 reads the '0' at 2, outside it.
    e.SetUnderline(4, 12, TUnderlineKind::Wave);
    QTextCursor c(&doc);
    c.setPosition(10);
    EXPECT_EQ(c.charFormat().underlineStyle(), QTextCharFormat::WaveUnderline);
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
}

std::shared_ptr<const TPlotDescription> SmallPlot() {
    auto d = std::make_shared<TPlotDescription>();
    d->Width = 120;
    d->Height = 80;
    d->Series.push_back({TPlotSeriesKind::Line, u"Y", {{0, 0}, {1, 1}, {2, 4}}, {}, 10, 10});
    return d;
}

// The plot goes in at 3, before "c", and the user's picture at 0 moves it to 4: picture, "ab",
// line end, picture, "cd", 7 positions.
TEST(QtNoteEditor, PictureIsOnePositionAndKnowsWhoMadeIt) {
    test::TestApp();
    QTextDocument doc;
    QtNoteEditor e(doc);
    e.InsertText(0, u"ab\r\ncd", TMemoryNote::DefaultFormat());
    TNotePicture plot{120, 80, TPlotDescription::kPictureKind, SmallPlot(), true};
    TNotePicture user = plot;
    user.Calculated = false;
    e.InsertPicture(3, plot);
    e.InsertPicture(0, user);
    EXPECT_EQ(e.Text(), u"\uFFFCab\r\n\uFFFCcd");
    EXPECT_EQ(e.Length(), 7);
    EXPECT_TRUE(e.IsObjectAt(0));
    EXPECT_FALSE(e.IsCalculatedPictureAt(0));
    EXPECT_TRUE(e.IsObjectAt(4));
    EXPECT_TRUE(e.IsCalculatedPictureAt(4));
    EXPECT_FALSE(e.IsObjectAt(5));
    EXPECT_FALSE(e.IsCalculatedPictureAt(5));
    // Position 7 equals Length, one past the last character, and is no object.
    EXPECT_FALSE(e.IsObjectAt(7));

    // The picture is an image of the plot's size in the document's resources.
    QTextCursor c(&doc);
    // Reads the character at 4, the plot.
    c.setPosition(5);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    ASSERT_TRUE(f.isValid());
    EXPECT_EQ(f.width(), 120);
    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    EXPECT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(f.stringProperty(rpPictureTag), QtNoteEditor::kCalculatedPictureTag);

    // An unknown kind throws and Length stays 7, so a refused picture leaves nothing in the
    // document.
    TNotePicture unknown = plot;
    unknown.Kind = "bmp";
    EXPECT_THROW(e.InsertPicture(0, unknown), std::invalid_argument);
    EXPECT_EQ(e.Length(), 7);
}

// An insert may go at Length (3) but not beyond it, DeleteRange(2, 2) would end at 4, CharFormatAt
// needs a position below Length, and a negative start is refused; none of them changes the text.
TEST(QtNoteEditor, OutOfRangeEditsAreRefused) {
    test::TestApp();
    QTextDocument doc;
    QtNoteEditor e(doc);
    e.InsertText(0, u"abc", TMemoryNote::DefaultFormat());
    EXPECT_THROW(e.InsertText(4, u"x", Blue()), std::out_of_range);
    EXPECT_THROW(e.DeleteRange(2, 2), std::out_of_range);
    EXPECT_THROW(e.CharFormatAt(3), std::out_of_range);
    EXPECT_THROW(e.SetUnderline(-1, 1, TUnderlineKind::Wave), std::out_of_range);
    EXPECT_EQ(e.Text(), u"abc");
}

// Update calls nest, and only the outermost EndUpdate closes the group, so the inner pair does not
// split the undo step; the typing before it stays a separate step.
TEST(QtNoteEditor, OneUpdateIsOneUndoStep) {
    test::TestApp();
    QTextDocument doc;
    QtNoteEditor e(doc);
    QTextCursor typing(&doc);
    typing.insertText("1+2=");
    typing.insertBlock();
    typing.insertText("x");
    const QString typed = doc.toPlainText();

    e.BeginUpdate();
    e.BeginUpdate(); // nested, as Parse calls ClearResults
    e.DeleteRange(5, 1);
    e.EndUpdate();
    e.InsertText(4, u" 3", Blue());
    e.InsertText(0, u"e\r\nf", RedBold());
    e.SetUnderline(0, 1, TUnderlineKind::Wave);
    e.EndUpdate();
    EXPECT_EQ(e.UpdateDepth(), 0);
    ASSERT_NE(doc.toPlainText(), typed);

    doc.undo();
    EXPECT_EQ(doc.toPlainText(), typed);
    doc.redo();
    // Redo replays the whole group: the x at 5 deleted, " 3" inserted after "=" at 4, then "e", a
    // line end and "f" at the start.
    EXPECT_EQ(e.Text(), u"e\r\nf1+2= 3\r\n");
}

// With no widget the editor keeps the selection, the scroll position and the size itself; "xy"
// inserted before the selection moves its start from 2 to 4, and SetSelection(7, 5) on 8 positions
// is cut to a length of 1.
TEST(QtNoteEditor, WithoutAWidgetSelectionScrollAndSizeAreKept) {
    test::TestApp();
    QTextDocument doc;
    QtNoteEditor e(doc);
    e.InsertText(0, u"abcdef", TMemoryNote::DefaultFormat());
    e.SetSelection(2, 3);
    e.InsertText(0, u"xy", Blue()); // the selection moves with its text
    EXPECT_EQ(e.SelStart(), 4);
    EXPECT_EQ(e.SelLength(), 3);
    e.SetSelection(7, 5);
    EXPECT_EQ(e.SelStart(), 7);
    EXPECT_EQ(e.SelLength(), 1);
    e.SetScrollPos(42);
    EXPECT_EQ(e.ScrollPos(), 42);
    e.SetSize(300, 200);
    EXPECT_EQ(e.Width(), 300);
    EXPECT_EQ(e.Height(), 200);
}

// While an update is open, widget updates are off and SetSelection only records the selection, so
// the view does not scroll to the last line; EndUpdate gives it to the widget's cursor and turns
// updates back on, still without scrolling.
TEST(NoteTextEdit, SelectionDoesNotScrollAndUpdatesResume) {
    test::TestApp();
    NoteTextEdit edit;
    edit.resize(300, 120);
    std::u16string lines;
    for (int k = 0; k < 200; ++k)
        lines += u"line\r\n";
    QtNoteEditor& e = edit.NoteEditor();
    e.InsertText(0, lines, TMemoryNote::DefaultFormat());
    edit.show();
    // Lets the show and the resize take effect, so the viewport width and the scroll range are set
    // before they are compared.
    QApplication::processEvents();
    EXPECT_EQ(e.Width(), edit.viewport()->width());
    ASSERT_GT(edit.verticalScrollBar()->maximum(), 0);
    e.SetScrollPos(0);
    e.BeginUpdate();
    EXPECT_FALSE(edit.updatesEnabled());
    e.SetSelection(e.Length() - 1, 0);
    EXPECT_EQ(e.ScrollPos(), 0);
    EXPECT_EQ(e.SelStart(), e.Length() - 1);
    e.EndUpdate(); // the view gets the selection now
    EXPECT_TRUE(edit.updatesEnabled());
    EXPECT_EQ(edit.textCursor().position(), e.Length() - 1);
    EXPECT_EQ(e.ScrollPos(), 0);
    e.SetScrollPos(50);
    EXPECT_EQ(edit.verticalScrollBar()->value(), 50);
}

} // namespace
} // namespace zul

namespace zul {
namespace {

// Pastes and drops arrive through insertFromMimeData.
class PastingEdit : public NoteTextEdit {
public:
    using NoteTextEdit::canInsertFromMimeData;
    using NoteTextEdit::insertFromMimeData;
};

// A pasted image goes in at the cursor as one object position and is not marked as calculated.
TEST(NoteTextEdit, PastedImageIsTheUsersPicture) {
    test::TestApp();
    PastingEdit edit;
    edit.NoteEditor().InsertText(0, u"ab", TMemoryNote::DefaultFormat());
    QTextCursor c = edit.textCursor();
    c.setPosition(1);
    edit.setTextCursor(c);
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QMimeData mime;
    mime.setImageData(image);
    // The widget has to accept image data at all before the insert is tried.
    ASSERT_TRUE(edit.canInsertFromMimeData(&mime));
    edit.insertFromMimeData(&mime);
    QtNoteEditor& e = edit.NoteEditor();
    EXPECT_EQ(e.Text(), u"a\uFFFCb");
    EXPECT_TRUE(e.IsObjectAt(1));
    EXPECT_FALSE(e.IsCalculatedPictureAt(1));
}

} // namespace
} // namespace zul
