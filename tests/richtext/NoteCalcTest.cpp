// Calc and Clear Results on the Qt editor: the same text as on the in-memory note, the
// same format runs (so results are blue and errors red with a wave in the document), one
// undo step per command, and plot pictures that the next Calc replaces in place, also
// after the note went through its RTF file.
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "richtext/QtNoteEditor.h"
#include "richtext/RtfFormat.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "tests/richtext/QtTestApp.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace zul {
namespace {

std::u16string U(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s)
        out += c == 0xFFFC ? '#' : c < 0x80 ? char(c) : '?';
    return out;
}

// Runs as the editor reports them, neighbours of one format joined: an editor may split a
// run where it likes (the in-memory note does at pictures).
std::vector<TFormatRun> JoinedRuns(const TNoteEditor& e) {
    std::vector<TFormatRun> out;
    for (const TFormatRun& r : e.FormatRuns()) {
        if (!out.empty() && out.back().Format == r.Format &&
            out.back().Start + out.back().Length == r.Start)
            out.back().Length += r.Length;
        else
            out.push_back(r);
    }
    return out;
}

void ExpectSameRuns(const TNoteEditor& qt, const TNoteEditor& memory) {
    const auto a = JoinedRuns(qt);
    const auto b = JoinedRuns(memory);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].Start, b[k].Start) << k;
        EXPECT_EQ(a[k].Length, b[k].Length) << k;
        EXPECT_EQ(a[k].Format, b[k].Format) << k;
    }
}

// A note in a QTextDocument, as a file or the user would have made it: the default format
// of the in-memory note.
struct QtNote {
    explicit QtNote(std::u16string_view text) : editor(doc) {
        test::TestApp();
        doc.setDefaultFont(QFont("Tahoma", 8));
        doc.setUndoRedoEnabled(false);
        editor.InsertText(0, text, TMemoryNote::DefaultFormat());
        doc.setUndoRedoEnabled(true);
    }
    QTextDocument doc;
    QtNoteEditor editor;
};

struct NoteCase {
    const char* name;
    const char* note;
};

const NoteCase kNotes[] = {
    {"results after equals", "1+2=\nx := 2*3\nx + 1 =\n"},
    {"number typed after equals", "2*3 = 6\n"},
    {"engine error goes on", "1/0=\n2+2=\n"},
    {"assignment error stops", "x := 1/0\n1+1=\n"},
    {"canceled by a minus", "-2*3=\n"},
    {"prose with equals", "Price = 3 Euro\n1+1=\n"},
    {"vector on the next line", "v := (1, 2, 3)\nv =\nend\n"},
    {"long vector breaks its line", "v := (1, 2, 3, 4, 5, 6, 7)\nv =\nafter\n"},
    {"matrix over several lines", "m := ((1, 2), (3, 4))\nm + m =\nnext =\n"},
    {"range shown", "t := 0, 0.5 .. 2\nt =\n"},
    {"wrong name", "1 + nothing =\n"},
    {"no line end at the end", "3*3="},
    {"empty note", ""},
    {"plot and the line after it", "x := 0, 1 .. 4\ny[x] := x*x\nplot([x, y])\nx + 1 =\n"},
    {"plot on the last line", "v := (1, 4, 9)\nplot(v)"},
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

class NoteCalcTest : public testing::TestWithParam<NoteCase> {};

TEST_P(NoteCalcTest, QtEditorGivesTheMemoryNotesText) {
    const std::u16string text = U(GetParam().note);
    TMemoryNote memory(text);
    QtNote qt(text);
    TStrParser onMemory(&memory);
    TStrParser onQt(&qt.editor);

    // Each command that changes the note is one undo step: undo gives the note as it was
    // before the command, redo as it was after.
    const auto checkUndo = [&](const std::u16string& before, int steps, const char* what) {
        const std::u16string after = qt.editor.Text();
        if (qt.doc.availableUndoSteps() == steps) { // the command had nothing to do
            EXPECT_EQ(Narrow(after), Narrow(before)) << what;
            return;
        }
        qt.doc.undo();
        EXPECT_EQ(Narrow(qt.editor.Text()), Narrow(before)) << what;
        qt.doc.redo();
        EXPECT_EQ(Narrow(qt.editor.Text()), Narrow(after)) << what;
    };

    for (int pass = 1; pass <= 2; ++pass) {
        const std::u16string before = qt.editor.Text();
        const int steps = qt.doc.availableUndoSteps();
        onMemory.Parse();
        onQt.Parse();
        EXPECT_EQ(Narrow(qt.editor.Text()), Narrow(memory.Text())) << "Calc " << pass;
        ExpectSameRuns(qt.editor, memory);
        EXPECT_EQ(onQt.Stopped(), onMemory.Stopped());
        EXPECT_EQ(onQt.StopMessage(), onMemory.StopMessage());
        checkUndo(before, steps, "Calc");
    }

    const std::u16string before = qt.editor.Text();
    const int steps = qt.doc.availableUndoSteps();
    onMemory.ClearResults();
    onQt.ClearResults();
    EXPECT_EQ(Narrow(qt.editor.Text()), Narrow(memory.Text())) << "Clear Results";
    ExpectSameRuns(qt.editor, memory);
    checkUndo(before, steps, "Clear Results");
}

INSTANTIATE_TEST_SUITE_P(QtNoteEditor, NoteCalcTest, testing::ValuesIn(kNotes),
                         [](const auto& info) {
                             std::string s = info.param.name;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

QTextCharFormat FormatAt(const QTextDocument& doc, int pos) {
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(pos + 1);
    return c.charFormat();
}

TEST(NoteCalc, ResultsAndErrorsWearTheirFontsInTheDocument) {
    QtNote qt(u"1+2=\n1/0=\n");
    TStrParser parser(&qt.editor);
    parser.Parse();
    const std::string text = Narrow(qt.editor.Text());
    ASSERT_EQ(text.substr(0, 6), "1+2= 3");
    const QTextCharFormat result = FormatAt(qt.doc, 5);
    EXPECT_EQ(result.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(result.underlineStyle(), QTextCharFormat::NoUnderline);
    EXPECT_EQ(FormatAt(qt.doc, 3).foreground().color(), QColor(0, 0, 0));
    const int error = int(text.find("1/0=")) + 5;
    const QTextCharFormat e = FormatAt(qt.doc, error);
    EXPECT_EQ(e.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(e.underlineStyle(), QTextCharFormat::WaveUnderline);
}

TEST(NoteCalc, ResultsAreRecognisedByColourFontAndSizeOnly) {
    // Blue text in the result font's face and size is taken for a result; the same blue
    // in another size, or blue and underlined like a link, is the user's.
    QtNote qt(u"keep ");
    TCharFormat blue;
    blue.Color = 0xFF0000;
    qt.editor.InsertText(5, u"gone", blue);
    TCharFormat bigger = blue;
    bigger.Size = 12;
    qt.editor.InsertText(9, u" stays", bigger);
    TCharFormat link = blue;
    link.Style = fsUnderline;
    qt.editor.InsertText(15, u" link", link);
    TStrParser parser(&qt.editor);
    parser.ClearResults();
    EXPECT_EQ(Narrow(qt.editor.Text()), "keep  stays link");
}

TEST(NoteCalc, CalcIsOneUndoStepAfterTyping) {
    QtNote qt(u"");
    QTextCursor typing(&qt.doc);
    typing.insertText("x := 4");
    typing.insertBlock();
    typing.insertText("x*x =");
    const QString typed = qt.doc.toPlainText();
    TStrParser parser(&qt.editor);
    parser.Parse();
    ASSERT_EQ(qt.doc.toPlainText(), typed + " 16.000000000");
    qt.doc.undo();
    EXPECT_EQ(qt.doc.toPlainText(), typed);
    qt.doc.undo();
    EXPECT_NE(qt.doc.toPlainText(), typed) << "typing is undone separately";
}

int Pictures(const QtNoteEditor& e, bool calculatedOnly) {
    int n = 0;
    for (int pos = 0; pos < e.Length(); ++pos)
        if (calculatedOnly ? e.IsCalculatedPictureAt(pos) : e.IsObjectAt(pos))
            ++n;
    return n;
}

TEST(NoteCalc, PlotPictureIsReplacedInPlaceAndSurvivesTheFile) {
    const std::u16string text = u"x := 0, 1 .. 4\ny[x] := x*x\nplot([x, y])\nx + 1 =\n";
    QtNote qt(text);
    qt.editor.SetSize(400, 300);
    TStrParser parser(&qt.editor);
    parser.Parse();
    const std::string first = Narrow(qt.editor.Text());
    EXPECT_NE(first.find("plot([x, y])\r\n#\r\nx + 1 = "), std::string::npos) << first;
    ASSERT_EQ(Pictures(qt.editor, true), 1);

    // The picture is the plot, 9/10 of the editor wide and half as high.
    const std::size_t index = first.find('#');
    const int at = int(index) - int(std::count(first.begin(), first.begin() + long(index), '\r'));
    const QTextImageFormat image = FormatAt(qt.doc, at).toImageFormat();
    ASSERT_TRUE(image.isValid()) << at;
    const QImage picture =
        qt.doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    EXPECT_EQ(picture.size(), QSize(360, 150));

    parser.Parse();
    EXPECT_EQ(Narrow(qt.editor.Text()), first);
    EXPECT_EQ(Pictures(qt.editor, false), 1);

    // Saved and read back, the picture is still known as the calculation's.
    QTextDocument reread;
    RtfReader::read(RtfWriter::write(qt.doc), reread);
    QtNoteEditor back(reread);
    back.SetSize(400, 300);
    ASSERT_EQ(Pictures(back, true), 1);
    TStrParser again(&back);
    again.Parse();
    EXPECT_EQ(Narrow(back.Text()), first);
    EXPECT_EQ(Pictures(back, false), 1);
    again.ClearResults();
    EXPECT_EQ(Pictures(back, false), 1) << "Clear Results leaves pictures alone";
}

TEST(NoteCalc, UsersPictureAfterAPlotStays) {
    QtNote qt(u"v := (1, 2)\nplot(v)\nmine\n");
    QImage user(8, 8, QImage::Format_RGB32);
    user.fill(Qt::red);
    qt.doc.addResource(QTextDocument::ImageResource, QUrl("user-picture"), user);
    QTextImageFormat f;
    f.setName("user-picture");
    QTextCursor c(&qt.doc);
    c.setPosition(int(Narrow(qt.editor.Text()).find("mine")) - 2); // two CR before it
    c.insertImage(f);
    TStrParser parser(&qt.editor);
    parser.Parse();
    parser.Parse();
    const std::string text = Narrow(qt.editor.Text());
    EXPECT_NE(text.find("plot(v)\r\n#\r\n#mine"), std::string::npos) << text;
    EXPECT_EQ(Pictures(qt.editor, false), 2);
    EXPECT_EQ(Pictures(qt.editor, true), 1);
}

} // namespace
} // namespace zul

namespace zul {
namespace {

TEST(NoteCalc, TablesKeepOnePositionPerCharacter) {
    // A table's frame boundaries are positions of the document too: the text shows them as
    // line ends, and results land behind their "=" in the cells and after the table.
    QtNote qt(u"y := 1\n");
    QTextCursor c(&qt.doc);
    c.movePosition(QTextCursor::End);
    QTextTable* table = c.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText("1+2=");
    table->cellAt(0, 1).firstCursorPosition().insertText("x := 4");
    table->cellAt(1, 1).firstCursorPosition().insertText("x*x =");
    c.movePosition(QTextCursor::End);
    c.insertText("x - 1 =");

    const auto consistent = [&] {
        const std::u16string text = qt.editor.Text();
        std::size_t pairs = 0;
        for (std::size_t k = 0; k + 1 < text.size(); ++k)
            pairs += text[k] == u'\r' && text[k + 1] == u'\n' ? 1 : 0;
        EXPECT_EQ(int(text.size() - pairs), qt.editor.Length());
        int next = 0;
        for (const TFormatRun& r : qt.editor.FormatRuns()) {
            EXPECT_EQ(r.Start, next);
            next = r.Start + r.Length;
        }
        EXPECT_EQ(next, qt.editor.Length());
    };
    consistent();
    TMemoryNote memory(qt.editor.Text());
    TStrParser onMemory(&memory);
    onMemory.Parse();
    TStrParser parser(&qt.editor);
    parser.Parse();
    consistent();
    EXPECT_EQ(Narrow(qt.editor.Text()), Narrow(memory.Text()));
    const QString plain = qt.doc.toPlainText();
    EXPECT_TRUE(plain.contains("1+2= 3.0")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("x*x = 16.0")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("x - 1 = 3.0")) << plain.toStdString();
    parser.ClearResults();
    consistent();
    EXPECT_FALSE(qt.doc.toPlainText().contains(".0"));
}

} // namespace
} // namespace zul
