// Speed of the numeric core against plain std::complex<double> code doing the same work.
//   bench_numeric --benchmark_min_time=0.2
// The figure to watch: BM_InvertMatrix/300 against BM_PlainGaussJordan/300 (target: within 3x).

#include "numeric/ComplexArrays.h"
#include "numeric/ComplexData.h"
#include "numeric/ComplexVariant.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace zul;

// A well-conditioned complex test matrix: diagonally dominant, reproducible.
double Entry(std::size_t i, std::size_t j, std::size_t n, int part) {
    // Mixes row, column and part (0 real, 1 imaginary) into a 64-bit value; unsigned arithmetic
    // wraps, so equal indices always give equal entries, and both matrix builders see identical
    // numbers.
    std::uint64_t x = (i * 7919 + j * 104729 + static_cast<std::size_t>(part) * 13) ^ 0x9E3779B97F4A7C15u;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 29;
    // x % 2000 is 0..1999, so v runs from -1.0 to 0.999 in steps of 0.001.
    double v = static_cast<double>(x % 2000) / 1000.0 - 1.0; // [-1, 1)
    // Adding n to the real diagonal makes it dominant: for n = 100 the diagonal real part lies in
    // [99, 101), while each of the 99 other entries in its row is below 1 in magnitude.
    if (i == j && part == 0)
        v += static_cast<double>(n);
    return v;
}

TComplexMatrix MakeMatrix(std::size_t n) {
    TComplexMatrix m(n);
    for (std::size_t i = 0; i < n; ++i) {
        m[i] = TComplexArray(n);
        for (std::size_t j = 0; j < n; ++j)
            m[i][j] = ComplexValue(Entry(i, j, n, 0), Entry(i, j, n, 1));
    }
    return m;
}

using PlainMatrix = std::vector<std::vector<std::complex<double>>>;

PlainMatrix MakePlain(std::size_t n) {
    PlainMatrix m(n, std::vector<std::complex<double>>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            m[i][j] = {Entry(i, j, n, 0), Entry(i, j, n, 1)};
    return m;
}

// The peer: the same Gauss-Jordan elimination with full pivoting (pivot on |real part|, ties
// to the last candidate, column swaps at the end), written directly on std::complex<double>.
void PlainGaussJordan(PlainMatrix& a) {
    const std::size_t n = a.size();
    std::vector<std::size_t> indxc(n), indxr(n);
    // ipiv marks columns already used as pivots; rows whose ipiv is 1 are skipped, so each step
    // picks among unused rows and columns.
    std::vector<int> ipiv(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        double big = 0;
        std::size_t irow = 0, icol = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (ipiv[j] == 1)
                continue;
            for (std::size_t k = 0; k < n; ++k)
                if (ipiv[k] == 0 && std::fabs(a[j][k].real()) >= big) {
                    big = std::fabs(a[j][k].real());
                    irow = j;
                    icol = k;
                }
        }
        ++ipiv[icol];
        // The row swap puts the pivot on the diagonal; indxr and indxc record the step so the
        // final loop can undo the column permutation.
        if (irow != icol)
            std::swap(a[irow], a[icol]);
        indxr[i] = irow;
        indxc[i] = icol;
        // Only the real part is tested: a pivot whose real part is at most 1e-15 in magnitude
        // throws, however large its imaginary part.
        if (std::fabs(a[icol][icol].real()) <= 1e-15)
            throw std::runtime_error("singular");
        const std::complex<double> pivinv = 1.0 / a[icol][icol];
        // Setting the pivot to 1 before scaling leaves pivinv in its place, which builds the
        // inverse in the same storage; the zeroing of a[ll][icol] below does the same for the
        // other rows.
        a[icol][icol] = 1;
        for (std::size_t l = 0; l < n; ++l)
            a[icol][l] *= pivinv;
        for (std::size_t ll = 0; ll < n; ++ll) {
            if (ll == icol)
                continue;
            const std::complex<double> dum = a[ll][icol];
            a[ll][icol] = 0;
            for (std::size_t l = 0; l < n; ++l)
                a[ll][l] -= a[icol][l] * dum;
        }
    }
    // Column swaps run in reverse pivot order, since each must be undone after the ones that
    // followed it.
    for (std::size_t l = n; l-- > 0;)
        if (indxr[l] != indxc[l])
            for (std::size_t k = 0; k < n; ++k)
                std::swap(a[k][indxr[l]], a[k][indxc[l]]);
}

void BM_ComplexMultiply(benchmark::State& state) {
    TComplexData z(0.999, 0.001);
    const TComplexData w(0.99999, 0.0001);
    // z is updated in place, so each iteration depends on the previous one and the loop times a
    // chain of dependent multiplies.
    for (auto _ : state) {
        z.DoMultiply(w);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_ComplexMultiply);

void BM_ComplexDivide(benchmark::State& state) {
    TComplexData z(1.5, -0.5);
    const TComplexData w(1.00001, 0.00002);
    for (auto _ : state) {
        z.DoDivide(w);
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_ComplexDivide);

void BM_ComplexSqrt(benchmark::State& state) {
    const TComplexData start(-3, 4);
    for (auto _ : state) {
        // A fresh copy each round keeps the input at -3+4i; the copy falls inside the timed
        // region.
        TComplexData z = start;
        z.DoSqrt();
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_ComplexSqrt);

void BM_VariantMultiply(benchmark::State& state) {
    Variant z = ComplexValue(0.999, 0.001);
    const Variant w = ComplexValue(0.99999, 0.0001);
    // Same operands as BM_ComplexMultiply and BM_PlainMultiply, so the three differ only in the
    // value type.
    for (auto _ : state) {
        z *= w;
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_VariantMultiply);

void BM_PlainMultiply(benchmark::State& state) {
    std::complex<double> z(0.999, 0.001);
    const std::complex<double> w(0.99999, 0.0001);
    for (auto _ : state) {
        z *= w;
        benchmark::DoNotOptimize(z);
    }
}
BENCHMARK(BM_PlainMultiply);

void BM_MatrixProduct(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const TComplexMatrix a = MakeMatrix(n), b = MakeMatrix(n);
    for (auto _ : state) {
        // The result matrix is built and freed inside the timed loop, so allocation is part of the
        // figure.
        TComplexMatrix r = MatrixProduct(a, b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MatrixProduct)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_InvertMatrix(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const TComplexMatrix original = MakeMatrix(n);
    for (auto _ : state) {
        // The copy is untimed; each iteration inverts a fresh copy of the same original.
        state.PauseTiming();
        TComplexMatrix a = CopyMatrix(original);
        state.ResumeTiming();
        InvertMatrix(a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_InvertMatrix)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_PlainGaussJordan(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const PlainMatrix original = MakePlain(n);
    for (auto _ : state) {
        state.PauseTiming();
        PlainMatrix a = original;
        state.ResumeTiming();
        PlainGaussJordan(a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_PlainGaussJordan)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
