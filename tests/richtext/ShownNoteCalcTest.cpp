// Calc and Clear Results in a shown note window: the view lays the note out again after
// the command (not while it runs), and the user must still find the results on screen,
// the cursor and the scroll position where they were, and one Ctrl+Z to take it back.
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "richtext/NoteTextEdit.h"
#include "tests/richtext/QtTestApp.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace zul {
namespace {

// Several screens of assignments and results, so that scrolling matters.
std::u16string LongNote() {
    std::string text;
    for (int k = 0; k < 150; ++k) {
        const std::string n = std::to_string(k);
        text += "a" + n + " := " + n + "\na" + n + " * 2 =\n";
    }
    return std::u16string(text.begin(), text.end());
}

// Pixels of the viewport in the result colour (blue), and dark ones (typed text).
struct Ink {
    int Blue = 0;
    int Dark = 0;
};

Ink InkOf(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 110 && c.green() < 110)
                ++ink.Blue;
            else if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                ++ink.Dark;
        }
    return ink;
}

void LayOutAndPaint(NoteTextEdit& edit) {
    edit.document()->documentLayout()->documentSize();
    QApplication::processEvents();
}

struct ShownCase {
    const char* Name;
    bool Clear;         // Clear Results of a calculated note, else Calc
    double Scroll;      // where the view is, as a fraction of the scroll range
    double CursorBlock; // where the cursor is, as a fraction of the note's paragraphs
};

class ShownNoteTest : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownNoteTest, ViewShowsTheOutcomeWhereTheUserWas) {
    const ShownCase& param = GetParam();
    test::TestApp();
    const std::u16string note = LongNote();
    TMemoryNote memory(note);
    TStrParser memoryParser(&memory);
    memoryParser.Parse();
    if (param.Clear)
        memoryParser.ClearResults();

    NoteTextEdit edit;
    edit.resize(400, 300);
    QtNoteEditor& e = edit.NoteEditor();
    QTextDocument& doc = *edit.document();
    e.InsertText(0, note, TMemoryNote::DefaultFormat());
    TStrParser parser(&e);
    if (param.Clear)
        parser.Parse();
    doc.clearUndoRedoStacks();
    edit.show();
    LayOutAndPaint(edit);

    QTextCursor cursor(doc.findBlockByNumber(int(param.CursorBlock * (doc.blockCount() - 1))));
    cursor.movePosition(QTextCursor::NextCharacter);
    edit.setTextCursor(cursor);
    QScrollBar* bar = edit.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 4 * edit.viewport()->height());
    const int scroll = int(param.Scroll * bar->maximum());
    bar->setValue(scroll);
    const QString before = doc.toPlainText();
    // The driver puts the cursor back by number (at the end if the note became shorter).
    const int cursorPos = cursor.position();

    if (param.Clear)
        parser.ClearResults();
    else
        parser.Parse();

    ASSERT_FALSE(parser.Stopped()) << parser.StopMessage();
    const int cursorAfter = std::min(cursorPos, e.Length());
    EXPECT_EQ(e.Text(), memory.Text());
    EXPECT_EQ(e.UpdateDepth(), 0);
    EXPECT_TRUE(edit.updatesEnabled());
    EXPECT_EQ(bar->value(), scroll);
    EXPECT_EQ(edit.textCursor().position(), cursorAfter);
    EXPECT_FALSE(edit.textCursor().hasSelection());

    // What the first paint shows: results on screen after Calc, none after Clear Results,
    // and the typed text in both (never an empty editor).
    QApplication::processEvents();
    const Ink ink = InkOf(edit.viewport()->grab().toImage());
    EXPECT_GT(ink.Dark, 0);
    if (param.Clear)
        EXPECT_EQ(ink.Blue, 0);
    else
        EXPECT_GT(ink.Blue, 0);

    // The rest of the note is laid out later; that does not move the view.
    LayOutAndPaint(edit);
    EXPECT_EQ(bar->value(), scroll);
    EXPECT_EQ(edit.textCursor().position(), cursorAfter);

    edit.undo(); // Ctrl+Z
    EXPECT_EQ(doc.toPlainText(), before);
    EXPECT_FALSE(doc.isUndoAvailable()) << "the command was one undo step";
}

const ShownCase kShownCases[] = {
    {"calc_at_the_top", false, 0.0, 0.01},
    {"calc_in_the_middle", false, 0.5, 0.5},
    {"calc_scrolled_to_the_end", false, 1.0, 1.0},
    {"calc_with_the_cursor_below_the_view", false, 0.0, 0.9},
    {"calc_with_the_cursor_above_the_view", false, 0.8, 0.05},
    {"clear_in_the_middle", true, 0.5, 0.5},
    {"clear_with_the_cursor_below_the_view", true, 0.2, 0.95},
};

INSTANTIATE_TEST_SUITE_P(NoteTextEdit, ShownNoteTest, testing::ValuesIn(kShownCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace zul
