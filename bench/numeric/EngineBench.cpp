// Throughput of the calculator engine: scalar operations through ExecOp, and the display
// texts in each mode.

#include "numeric/ComplexVariant.h"
#include "numeric/HPCalc.h"

#include <benchmark/benchmark.h>

namespace zul {
namespace {

// Push two scalars and combine them: one statement's worth of engine work.
void ExecOpScalar(benchmark::State& state, THPOperation op, bool complex) {
    THPCalc calc('.');
    const Variant y = complex ? ComplexValue(1.25, -0.5) : Variant(1.25);
    const Variant x = complex ? ComplexValue(0.75, 2) : Variant(0.75);
    for (auto _ : state) {
        calc.Push(y);
        calc.Push(x);
        calc.ExecOp(op);
        benchmark::DoNotOptimize(calc.StackEntry(0));
        calc.Pop();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ExecOpAddComplex(benchmark::State& s) {
    ExecOpScalar(s, hpAdd, true);
}
void BM_ExecOpMulComplex(benchmark::State& s) {
    ExecOpScalar(s, hpMul, true);
}
void BM_ExecOpAddReal(benchmark::State& s) {
    ExecOpScalar(s, hpAdd, false);
}
void BM_ExecOpMulReal(benchmark::State& s) {
    ExecOpScalar(s, hpMul, false);
}
BENCHMARK(BM_ExecOpAddComplex);
BENCHMARK(BM_ExecOpMulComplex);
BENCHMARK(BM_ExecOpAddReal);
BENCHMARK(BM_ExecOpMulReal);

// Display of one scalar; the scalar stays on the stack, a tag is pushed back for the next
// round.
void DisplayScalar(benchmark::State& state, THPMode mode, bool killZeros, const Variant& value) {
    THPCalc calc('.');
    calc.Mode = mode;
    calc.KillZeros = killZeros;
    calc.Push(value);
    for (auto _ : state) {
        calc.PushTypeInfo(tiDouble);
        benchmark::DoNotOptimize(calc.Display());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DisplayFix(benchmark::State& s) {
    DisplayScalar(s, hpFix, false, ComplexValue(1234.5678));
}
void BM_DisplayFixTrimmed(benchmark::State& s) {
    DisplayScalar(s, hpFix, true, ComplexValue(2.5));
}
void BM_DisplayFixLarge(benchmark::State& s) {
    DisplayScalar(s, hpFix, false, ComplexValue(6.02e23));
}
void BM_DisplaySci(benchmark::State& s) {
    DisplayScalar(s, hpSci, false, ComplexValue(1234.5678));
}
void BM_DisplayEng(benchmark::State& s) {
    DisplayScalar(s, hpEng, false, ComplexValue(0.0123456));
}
void BM_DisplayComplex(benchmark::State& s) {
    DisplayScalar(s, hpFix, false, ComplexValue(1.5, -0.25));
}
BENCHMARK(BM_DisplayFix);
BENCHMARK(BM_DisplayFixTrimmed);
BENCHMARK(BM_DisplayFixLarge);
BENCHMARK(BM_DisplaySci);
BENCHMARK(BM_DisplayEng);
BENCHMARK(BM_DisplayComplex);

// A 10 x 10 matrix text: 100 elements in FIX.
void BM_DisplayMatrix10(benchmark::State& state) {
    THPCalc calc('.');
    const TComplexMatrix m = NewMatrix(10, 10, ComplexValue(3.14159));
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc.DisplayMatrix(m));
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DisplayMatrix10);

} // namespace
} // namespace zul
