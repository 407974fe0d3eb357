// HighlightLinks runs on every edit pause of a note, so its cost must grow with the
// length of the note and not with the square of it.

#include "util/Links.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::u16string Note(std::int64_t lines) {
    std::u16string text;
    for (std::int64_t i = 0; i < lines; ++i) {
        text += u"Result x := 2*3 = 6, see www.zul.org/page and mail me@zul.org about ";
        text += u"\"/home/user/notes/plan.txt\" today\r\n";
    }
    return text;
}

void BM_HighlightLinks(benchmark::State& state) {
    const std::u16string text = Note(state.range(0));
    zul::PathExistsFn exists = [](std::u16string_view p) { return p.size() == 26; };
    for (auto _ : state)
        benchmark::DoNotOptimize(zul::HighlightLinks(text, exists));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()) * 2);
}
BENCHMARK(BM_HighlightLinks)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

} // namespace
