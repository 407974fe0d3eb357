// Calc and Clear Results of long notes on the Qt editor, without a widget (as the command
// line and a hidden note use it) and in a shown note window, with the in-memory note as
// the peer that shows what the document costs. Each note line is one of: an assignment, a result,
// prose, a function.
//   bench_note_editor --benchmark_min_time=0.2
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "richtext/NoteTextEdit.h"
#include "richtext/QtNoteEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace zul;

void EnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives to the end of the process
}

std::u16string Note(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i / 4);
        switch (i % 4) {
        case 0:
            text += "a" + n + " := " + n + " * 1.5\n";
            break;
        case 1:
            text += "a" + n + " + 1 =\n";
            break;
        case 2:
            text += "(a" + n + " - 2) * 3 =\n";
            break;
        default:
            text += "sqrt(a" + n + " + 4) =\n";
            break;
        }
    }
    return std::u16string(text.begin(), text.end());
}

struct QtNote {
    explicit QtNote(const std::u16string& text, bool undo) : editor(doc) {
        doc.setUndoRedoEnabled(false);
        editor.InsertText(0, text, TMemoryNote::DefaultFormat());
        doc.setUndoRedoEnabled(undo);
    }
    QTextDocument doc;
    QtNoteEditor editor;
};

void Check(const TStrParser& parser, benchmark::State& state) {
    if (parser.Stopped())
        state.SkipWithError(("the note stopped: " + parser.StopMessage()).c_str());
}

// Calc of a note without results. Argument: lines, undo on (1) or off (0).
void BM_QtCalc(benchmark::State& state) {
    EnsureApplication();
    const std::u16string text = Note(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto note = std::make_unique<QtNote>(text, state.range(1) != 0);
        TStrParser parser(&note->editor);
        state.ResumeTiming();
        parser.Parse();
        state.PauseTiming();
        Check(parser, state);
        note.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Clear Results of a calculated note.
void BM_QtClearResults(benchmark::State& state) {
    EnsureApplication();
    const std::u16string text = Note(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto note = std::make_unique<QtNote>(text, state.range(1) != 0);
        TStrParser parser(&note->editor);
        parser.Parse();
        Check(parser, state);
        state.ResumeTiming();
        parser.ClearResults();
        state.PauseTiming();
        note.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Lets the editor finish what a user would never wait for: the background layout of the
// whole note and the paint events.
void Settle(NoteTextEdit& edit) {
    edit.document()->documentLayout()->documentSize();
    QApplication::processEvents();
}

// A shown note window's editor holding text, laid out, the cursor at the start of the note
// (the timed calculation starts as it does when the user presses Calc on an open note).
std::unique_ptr<NoteTextEdit> ShownEditor(const std::u16string& text) {
    auto edit = std::make_unique<NoteTextEdit>();
    edit->resize(600, 400);
    edit->NoteEditor().InsertText(0, text, TMemoryNote::DefaultFormat());
    edit->moveCursor(QTextCursor::Start);
    edit->show();
    Settle(*edit);
    return edit;
}

// Where the view of a shown editor is (argument "end": scrolled to the end of the note, or
// at its top), and whether the timing ends when the whole note is laid out again (argument
// "full"; else once the visible part is painted and the rest is left to the background
// layout, which is when the user sees the outcome).
void PlaceView(NoteTextEdit& edit, const benchmark::State& state) {
    if (state.range(1) != 0) {
        edit.moveCursor(QTextCursor::End);
        edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
}

void Finish(NoteTextEdit& edit, const benchmark::State& state) {
    if (state.range(2) != 0)
        edit.document()->documentLayout()->documentSize();
    QApplication::processEvents(); // the repaint
}

// Calc in a note window's editor: the widget is shown (offscreen), so the document is laid
// out again after the calculation.
void BM_WidgetCalc(benchmark::State& state) {
    EnsureApplication();
    const std::u16string text = Note(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = ShownEditor(text);
        PlaceView(*edit, state);
        TStrParser parser(&edit->NoteEditor());
        state.ResumeTiming();
        parser.Parse();
        Finish(*edit, state);
        state.PauseTiming();
        Check(parser, state);
        edit.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Clear Results of a calculated note in a shown note window's editor.
void BM_WidgetClearResults(benchmark::State& state) {
    EnsureApplication();
    const std::u16string text = Note(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = ShownEditor(text);
        TStrParser parser(&edit->NoteEditor());
        parser.Parse();
        Check(parser, state);
        Settle(*edit);
        PlaceView(*edit, state);
        state.ResumeTiming();
        parser.ClearResults();
        Finish(*edit, state);
        state.PauseTiming();
        edit.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The same Calc on the in-memory note: the price of the engine and the parser alone.
void BM_MemoryCalc(benchmark::State& state) {
    const std::u16string text = Note(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TMemoryNote note(text);
        TStrParser parser(&note);
        state.ResumeTiming();
        parser.Parse();
        state.PauseTiming();
        Check(parser, state);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_QtCalc)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"lines", "undo"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtClearResults)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"lines", "undo"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidgetCalc)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {0, 1}})
    ->ArgNames({"lines", "end", "full"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidgetClearResults)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {0, 1}})
    ->ArgNames({"lines", "end", "full"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCalc)->Arg(1000)->Arg(10000)->ArgName("lines")->Unit(benchmark::kMillisecond);

} // namespace
