// Calc and Clear Results of long notes on the Qt editor (no widget, as the command line
// and a hidden note use it), with the in-memory note as the peer that shows what the
// document costs. Each note line is one of: an assignment, a result, prose, a function.
//   bench_note_editor --benchmark_min_time=0.2
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "richtext/NoteTextEdit.h"
#include "richtext/QtNoteEditor.h"

#include <QApplication>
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

// Calc in a note window's editor: the widget is shown (offscreen), so the document is laid
// out as it changes.
void BM_WidgetCalc(benchmark::State& state) {
    EnsureApplication();
    const std::u16string text = Note(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<NoteTextEdit>();
        edit->resize(600, 400);
        edit->NoteEditor().InsertText(0, text, TMemoryNote::DefaultFormat());
        edit->show();
        QApplication::processEvents();
        TStrParser parser(&edit->NoteEditor());
        state.ResumeTiming();
        parser.Parse();
        QApplication::processEvents(); // the repaint after the calculation
        state.PauseTiming();
        Check(parser, state);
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
BENCHMARK(BM_WidgetCalc)->Arg(1000)->Arg(10000)->ArgName("lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCalc)->Arg(1000)->Arg(10000)->ArgName("lines")->Unit(benchmark::kMillisecond);

} // namespace
