// The layout of the 38 children from a client size.
#include "records/layout.h"

#include <benchmark/benchmark.h>

static void BM_ComputeLayout(benchmark::State& state)
{
    LayoutMetricsRecord m{};
    m.BorderX = m.BorderY = 1;
    int w = 392;
    for (auto _ : state) {
        ComputeLayout(&m, w, 304);
        benchmark::DoNotOptimize(m);
        w = w == 392 ? 1900 : 392;
    }
}
BENCHMARK(BM_ComputeLayout);

static void BM_ComputeLayoutBelowSixtyFour(benchmark::State& state)
{
    LayoutMetricsRecord m{};
    m.BorderX = m.BorderY = 1;
    for (auto _ : state) {
        ComputeLayout(&m, 40, 300);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_ComputeLayoutBelowSixtyFour);
