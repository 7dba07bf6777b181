// Figures at icon size through the GDI calls: a 32 x 32 ellipse, rectangle and rounded
// rectangle with an inside-frame pen of width 3 and a solid brush, on a memory context
// holding a 32 x 32 colour bitmap, as the shape tools draw them. Budget: each figure, and a
// wide line across the icon, under 5 us.
#include "win/gdi/gdi.h"

#include <benchmark/benchmark.h>

namespace {

struct IconCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(32, 32, 1, 24, nullptr);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(128, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 128));
    HGDIOBJ oldBitmap = SelectObject(dc, (HGDIOBJ)bitmap);
    HGDIOBJ oldPen = SelectObject(dc, (HGDIOBJ)pen);
    HGDIOBJ oldBrush = SelectObject(dc, (HGDIOBJ)brush);
    ~IconCanvas()
    {
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBitmap);
        DeleteObject((HGDIOBJ)brush);
        DeleteObject((HGDIOBJ)pen);
        DeleteDC(dc);
        DeleteObject((HGDIOBJ)bitmap);
    }
};

void BM_Ellipse32Pen3(benchmark::State& state)
{
    IconCanvas c;
    for (auto _ : state) benchmark::DoNotOptimize(Ellipse(c.dc, 0, 0, 32, 32));
}
BENCHMARK(BM_Ellipse32Pen3);

void BM_Rectangle32Pen3(benchmark::State& state)
{
    IconCanvas c;
    for (auto _ : state) benchmark::DoNotOptimize(Rectangle(c.dc, 0, 0, 32, 32));
}
BENCHMARK(BM_Rectangle32Pen3);

void BM_RoundRect32Pen3(benchmark::State& state)
{
    IconCanvas c;
    for (auto _ : state) benchmark::DoNotOptimize(RoundRect(c.dc, 0, 0, 32, 32, 10, 10));
}
BENCHMARK(BM_RoundRect32Pen3);

void BM_LineWidth3(benchmark::State& state)
{
    IconCanvas c;
    for (auto _ : state) {
        MoveTo(c.dc, 1, 2);
        benchmark::DoNotOptimize(LineTo(c.dc, 30, 27));
    }
}
BENCHMARK(BM_LineWidth3);

}  // namespace
