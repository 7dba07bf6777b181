// Screen capture's and paste's budgets, on the editor's own frame at 400 x 350. One capture
// sample: 32 x 32 screen pixels read, mapped onto the palette and drawn magnified into the
// edit window, then presented; on the headless host, and on X11 when $DISPLAY is set or
// MORVANE_BENCH_XVFB=1 starts a private Xvfb. A paste of a 1024 x 768 picture stretched into
// the whole grid, selected as a user selects it, from the clipboard's answer (the bitmap in
// hand) to the repaint of the edit and sample windows, and the whole Paste command with its
// dialog answered by Enter.
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_canvas_capture
#include "bench/bench_display.h"
#include "bench/pictures.h"
#include "bench/placed_editor.h"
#include "canvas/canvas.h"
#include "canvas/selection.h"
#include "image/image.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "records/state.h"
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"
#include "win/host/png_internal.h"
#include "win/host/x11/bmp_image.h"
#include "win/host/x11/x11.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

HostDriver Driver;

// The editor at 400 x 350 with its main window at (300, 200), so that the desktop left of it
// is what a capture samples; on a fresh headless host of 1024 x 768, or on the X11 host given.
// The run before it stopped first. False when it did not start.
bool Start(const HostDriver* x11 = nullptr)
{
    StopEditor();
    if (x11)
        StartUserOn(x11);
    else
        StartHeadlessHost(&Driver, 1024, 768);
    return StartPlacedEditor(300, 200, 400, 350);
}

// Samples at alternating places, so that each reads the screen anew (the grid drawn in
// between is a write, which the display context's cache notices).
void Samples(benchmark::State& state)
{
    BeginCapture();
    int i = 0;
    for (auto _ : state) {
        int x = -200 + (i++ % 2) * 40;  // left of the main window, over the desktop
        CaptureSample(MainWindow, x, 60);
        PresentAll();
    }
    EndCapture();
    HeadlessRunUntilIdle();
}

void BM_CaptureSampleHeadless(benchmark::State& state)
{
    if (!Start()) return state.SkipWithError("the editor did not start");
    Samples(state);
}
BENCHMARK(BM_CaptureSampleHeadless);

void BM_CaptureSampleX11(benchmark::State& state)
{
    X11Bench* b = X11Setup();
    if (!b->host) {
        state.SkipWithError(b->why.c_str());
        return;
    }
    if (!Start(b->host)) return state.SkipWithError("the editor did not start");
    Samples(state);
}
BENCHMARK(BM_CaptureSampleX11);

// A 1024 x 768 picture, left half red, right half blue, as a paste receives it.
HBITMAP BigPicture()
{
    HostImage image{1024, 768, std::vector<HostPixel>(1024 * 768)};
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) image.pixels[(size_t)y * 1024 + x] = x < 512 ? 0xFF0000 : 0x0000FF;
    return GdiCreateBitmapFromImage(image);
}

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

// The whole grid selected as a user selects it, by a click on the select tool and a drag from
// the first cell to the last, and the paste set to stretch, the Paste Options dialog's first
// answer. False when the selection is not the whole grid.
bool SelectWholeGrid()
{
    POINT tool = ScreenPoint(ToolTable[IDT_SELECT - IDT_LINE].window, 2, 2);
    HeadlessClick(tool.x, tool.y);
    int last = 32 * LayoutMetrics.CellSize - 1;
    POINT from = ScreenPoint(EditWindow, 0, 0), to = ScreenPoint(EditWindow, last, last);
    HeadlessMoveMouse(from.x, from.y);
    HeadlessPressButton();
    HeadlessMoveMouse(to.x, to.y);
    HeadlessReleaseButton();
    HeadlessRunUntilIdle();
    EditorState.PasteMode = 2;
    SelectionCells cells = CurrentSelectionCells();
    return SelectionExists() && cells.width == 32 && cells.height == 32;
}

// The editor started on the headless host with the whole grid selected.
bool StartSelected(benchmark::State& state)
{
    if (Start() && SelectWholeGrid()) return true;
    state.SkipWithError("the editor did not start with the whole grid selected");
    return false;
}

void BM_PasteStretch1024x768(benchmark::State& state)
{
    if (!StartSelected(state)) return;
    HBITMAP picture = BigPicture();
    HDC sample = GetDC(SampleWindow);
    HDC memory = CreateCompatibleDC(sample);
    HGDIOBJ old = SelectObject(memory, picture);
    SelectionCells cells = CurrentSelectionCells();
    for (auto _ : state) {
        PasteCells(sample, memory, 1024, 768, cells);
        RepaintImage(false);
        HeadlessRunUntilIdle();
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(SampleWindow, sample);
    DeleteObject(picture);
}
BENCHMARK(BM_PasteStretch1024x768);

// The same paste from the bytes of a PNG or a BMP as the X11 host receives them from
// another program: decoded, made a bitmap, pasted and repainted; for PNG, with pictures of
// three kinds, and the decode alone by our reader and by libpng's for comparison.
void PasteFromBytes(
    benchmark::State& state, const X11Bytes& bytes, bool (*decode)(const uint8_t*, size_t, long long, HostImage*))
{
    if (!StartSelected(state)) return;
    SelectionCells cells = CurrentSelectionCells();
    HDC sample = GetDC(SampleWindow);
    for (auto _ : state) {
        HostImage image;
        if (!decode(bytes.data(), bytes.size(), 4096 * 4096, &image)) {
            state.SkipWithError("the picture did not decode");
            break;
        }
        int width = image.width, height = image.height;
        HBITMAP picture = GdiCreateBitmapFromImage(std::move(image));  // as USER makes the clipboard's bitmap
        HDC memory = CreateCompatibleDC(sample);
        HGDIOBJ old = SelectObject(memory, picture);
        PasteCells(sample, memory, width, height, cells);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(picture);
        RepaintImage(false);
        HeadlessRunUntilIdle();
    }
    ReleaseDC(SampleWindow, sample);
}

void BM_PasteStretch1024x768FromPng(benchmark::State& state, PictureKind kind)
{
    X11Bytes png;
    EncodePng(BenchPicture(kind), &png);
    PasteFromBytes(state, png, DecodePng);
    // A label, not a counter: the CSV report wants the same counters in every run.
    state.SetLabel(std::to_string(png.size()) + " PNG bytes");
}
BENCHMARK_CAPTURE(BM_PasteStretch1024x768FromPng, halves, PictureKind::Halves);
BENCHMARK_CAPTURE(BM_PasteStretch1024x768FromPng, screenshot, PictureKind::Screenshot);
BENCHMARK_CAPTURE(BM_PasteStretch1024x768FromPng, photo, PictureKind::Photo);

void BM_DecodePng1024x768(benchmark::State& state, PictureKind kind, bool ours)
{
    X11Bytes png;
    EncodePng(BenchPicture(kind), &png);
    for (auto _ : state) {
        HostImage image;
        bool decoded = ours ? DecodePng(png.data(), png.size(), 4096 * 4096, &image)
                            : DecodePngWithLibpng(png.data(), png.size(), 4096 * 4096, &image);
        if (!decoded) state.SkipWithError("the picture did not decode");
    }
}
BENCHMARK_CAPTURE(BM_DecodePng1024x768, screenshot_ours, PictureKind::Screenshot, true);
BENCHMARK_CAPTURE(BM_DecodePng1024x768, screenshot_libpng, PictureKind::Screenshot, false);
BENCHMARK_CAPTURE(BM_DecodePng1024x768, photo_ours, PictureKind::Photo, true);
BENCHMARK_CAPTURE(BM_DecodePng1024x768, photo_libpng, PictureKind::Photo, false);

// The photograph as other programs may write it: RGB or RGBA rows, each with the one filter
// given, which our encoder (libpng's choice, here Average) does not show.
void Collect(png_structp png, png_bytep data, size_t size)
{
    auto* out = static_cast<X11Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void NoFlush(png_structp) {}

// The rows are the caller's, so that a long jump out of this frame leaves nothing behind.
bool WriteRows(png_structp png, png_infop info, const HostImage& image, int channels, int filter,
    std::vector<uint8_t>* row, X11Bytes* out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, Collect, NoFlush);
    png_set_filter(png, 0, filter);
    png_set_IHDR(png, info, image.width, image.height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            HostPixel p = image.pixels[(size_t)y * image.width + x];
            uint8_t* q = &(*row)[(size_t)x * channels];
            q[0] = (uint8_t)(p >> 16), q[1] = (uint8_t)(p >> 8), q[2] = (uint8_t)p;
        }
        png_write_row(png, row->data());
    }
    png_write_end(png, nullptr);
    return true;
}

void BM_DecodePhotoFiltered(benchmark::State& state, int channels, int filter)
{
    X11Bytes png;
    HostImage photo = BenchPicture(PictureKind::Photo);
    std::vector<uint8_t> row((size_t)photo.width * channels, 255);  // opaque where there is alpha
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    bool written = info && WriteRows(writer, info, photo, channels, filter, &row, &png);
    png_destroy_write_struct(&writer, info ? &info : nullptr);
    if (!written) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    for (auto _ : state) {
        HostImage image;
        if (!DecodePng(png.data(), png.size(), 4096 * 4096, &image)) state.SkipWithError("the picture did not decode");
    }
}
BENCHMARK_CAPTURE(BM_DecodePhotoFiltered, rgb_sub, 3, PNG_FILTER_SUB);
BENCHMARK_CAPTURE(BM_DecodePhotoFiltered, rgb_paeth, 3, PNG_FILTER_PAETH);
BENCHMARK_CAPTURE(BM_DecodePhotoFiltered, rgba_paeth, 4, PNG_FILTER_PAETH);

// A 24-bit BMP, as the X11 host fetches when another program offers it beside the PNG.
void BM_PasteStretch1024x768FromBmp(benchmark::State& state)
{
    X11Bytes bmp;
    X11EncodeBmp(BenchPicture(PictureKind::Halves), &bmp);
    PasteFromBytes(state, bmp, X11DecodeBmp);
    state.SetLabel(std::to_string(bmp.size()) + " BMP bytes");
}
BENCHMARK(BM_PasteStretch1024x768FromBmp);

void PressEnter() { HeadlessPressKey(VK_RETURN); }

// The whole command: the clipboard opened, the dialog made, answered and gone, the paste.
void BM_PasteCommandWithDialog(benchmark::State& state)
{
    if (!StartSelected(state)) return;
    HeadlessOtherProgramCopiesImage({1024, 768, std::vector<HostPixel>(1024 * 768, 0xFF0000)});
    OpenClipboard(MainWindow);
    GetClipboardData(CF_BITMAP);  // the picture is there before the first paste
    CloseClipboard();
    HeadlessSetIdleHook(PressEnter);
    for (auto _ : state) {
        PasteClipboard(MainWindow);
        HeadlessRunUntilIdle();
    }
    HeadlessSetIdleHook(nullptr);
}
BENCHMARK(BM_PasteCommandWithDialog);

}  // namespace
