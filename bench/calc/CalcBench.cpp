// Speed of the note calculation on the in-memory note.
//   BM_SimpleStatements   assignments and "=" lines; items/s = statements per second
//   BM_NoteGrowth/N       a note of N lines; compare the time per line at 1k, 10k, 100k
//   BM_ManyNames/N        N distinct names, each used once more: lookup must not grow
//   BM_ClearResults/N     removing the results of an N-line note
#include "calc/MemoryNote.h"
#include "calc/StrParser.h"
#include "util/Utf8.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace zul;

// Half assignments, half results: "xa := 2*3" and "xa + 1 =".
std::u16string SimpleNote(int lines) {
    std::string text;
    for (int k = 0; k < lines; k += 2) {
        std::string name(1, 'x');
        name += char('a' + k / 2 % 26);
        text.append(name).append(" := 2*3\n").append(name).append(" + 1 =\n");
    }
    return Utf8ToUtf16(text);
}

void RunParse(benchmark::State& state, const std::u16string& text, int statements) {
    TMemoryNote note(text);
    TStrParser parser(&note);
    for (auto _ : state) {
        parser.Parse(); // clears the results of the run before, then calculates again
        benchmark::DoNotOptimize(note.Length());
    }
    state.SetItemsProcessed(state.iterations() * statements);
}

void BM_SimpleStatements(benchmark::State& state) {
    RunParse(state, SimpleNote(10000), 10000);
}
BENCHMARK(BM_SimpleStatements)->Unit(benchmark::kMillisecond);

void BM_NoteGrowth(benchmark::State& state) {
    const int lines = int(state.range(0));
    RunParse(state, SimpleNote(lines), lines);
}
BENCHMARK(BM_NoteGrowth)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ManyNames(benchmark::State& state) {
    const int names = int(state.range(0));
    std::string text;
    for (int k = 0; k < names; ++k)
        text.append("v").append(std::to_string(k)).append(" := 1\n");
    for (int k = 0; k < names; ++k)
        text.append("v").append(std::to_string(k)).append(" =\n");
    RunParse(state, Utf8ToUtf16(text), 2 * names);
}
BENCHMARK(BM_ManyNames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ClearResults(benchmark::State& state) {
    const int lines = int(state.range(0));
    TMemoryNote calculated(SimpleNote(lines));
    TStrParser parser(&calculated);
    parser.Parse();
    for (auto _ : state) {
        state.PauseTiming();
        TMemoryNote copy(calculated); // the calculated note with its formats
        TStrParser clearer(&copy);
        state.ResumeTiming();
        clearer.ClearResults();
        benchmark::DoNotOptimize(copy.Length());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ClearResults)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
