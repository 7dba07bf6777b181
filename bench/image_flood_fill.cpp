// The flood fill of a whole blank image, the deepest fill there is.
#include "image/pixels.h"

#include <benchmark/benchmark.h>

static void BM_FloodFillBlankImage(benchmark::State& state)
{
    BYTE bits[ICON_BITS_BYTES];
    for (auto _ : state) {
        state.PauseTiming();
        FillBlankBits(bits);
        state.ResumeTiming();
        benchmark::DoNotOptimize(FloodFillBits(bits, 16, 16, 0, 0));
    }
}
BENCHMARK(BM_FloodFillBlankImage);

static void BM_FloodFillAlternating(benchmark::State& state)
{
    // Fills back and forth between two colours: no timing pauses in the loop.
    BYTE bits[ICON_BITS_BYTES];
    FillBlankBits(bits);
    int color = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloodFillBits(bits, 0, 0, color, 0));
        color ^= 15;
    }
}
BENCHMARK(BM_FloodFillAlternating);

static void BM_RotateLeft(benchmark::State& state)
{
    BYTE from[ICON_BITS_BYTES], to[ICON_BITS_BYTES];
    FillBlankBits(from);
    for (auto _ : state) {
        TransformBits(to, from, TRANSFORM_ROTATE_LEFT);
        benchmark::DoNotOptimize(to);
    }
}
BENCHMARK(BM_RotateLeft);
