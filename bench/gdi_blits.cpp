// GDI's hot paths: the edit grid's magnified paint and a whole-screen fill.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The edit window's paint: a 32 x 32, 4-bit DIB magnified onto 192 x 192 pixels.
void StretchDIBits32To192(benchmark::State& state)
{
    std::vector<uint8_t> info(40 + 64);
    BITMAPINFOHEADER h{40, 32, 32, 1, 4, BI_RGB, 512, 0, 0, 16, 0};
    std::memcpy(info.data(), &h, 40);
    for (int i = 0; i < 16; ++i) info[40 + 4 * i] = (uint8_t)(i * 16);
    std::vector<uint8_t> bits(512);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = (uint8_t)(i * 37);
    HostFramebuffer fb{192, 192, std::vector<HostPixel>(192 * 192)};
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    const BITMAPINFO* bi = reinterpret_cast<const BITMAPINFO*>(info.data());
    for (auto _ : state) {
        StretchDIBits(dc, 0, 0, 192, 192, 0, 0, 32, 32, bits.data(), bi, DIB_RGB_COLORS, SRCCOPY);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
    DeleteDC(dc);
}
BENCHMARK(StretchDIBits32To192)->Unit(benchmark::kMicrosecond);

void FillRect1920x1080(benchmark::State& state)
{
    HostFramebuffer fb{1920, 1080, std::vector<HostPixel>(1920 * 1080)};
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    RECT r = {0, 0, 1920, 1080};
    for (auto _ : state) {
        FillRect(dc, &r, brush);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
    DeleteObject(brush);
    DeleteDC(dc);
}
BENCHMARK(FillRect1920x1080)->Unit(benchmark::kMicrosecond);

// One screen-capture sample: a display context reads a 32 x 32 area pixel by pixel.
void DisplaySample32x32(benchmark::State& state)
{
    HeadlessStart();
    for (auto _ : state) {
        HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        COLORREF sum = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) sum += GetPixel(display, 300 - 16 + x, 200 - 16 + y);
        DeleteDC(display);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(DisplaySample32x32)->Unit(benchmark::kMicrosecond);

// A label drawn in the system font.
void TextOutLabel(benchmark::State& state)
{
    HostFramebuffer fb{200, 40, std::vector<HostPixel>(200 * 40)};
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    SetBkMode(dc, TRANSPARENT);
    for (auto _ : state) {
        TextOut(dc, 2, 2, "Screen", 6);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
    DeleteDC(dc);
}
BENCHMARK(TextOutLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
