// The edit window's budgets on the headless host: a pencil move at 400 x 350 from the input
// event to the presented pixels, a rubber-band move (the preview erased and drawn again), a
// shape's commit, and the grid's whole repaint at the largest cell size of 1920 x 1080.
#include "canvas/canvas.h"
#include "canvas/shapes.h"
#include "harness/run_until_idle.h"
#include "image/image.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/state.h"
#include "tests/support/edit_window_classes.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/windows.h"

#include <string>
#include <benchmark/benchmark.h>

namespace {

LRESULT CALLBACK SampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    LockedBlock bits(WorkImage.bits), header(WorkImage.header);
    SetDIBitsToDevice(dc, 0, 0, 32, 32, 0, 0, 0, 32, bits.bytes, (const BITMAPINFO*)header.bytes, DIB_RGB_COLORS);
    EndPaint(window, &paint);
    return 0;
}

// A main window of the given outer size with the edit and sample windows where the layout
// puts them, the pencil's flags, and the colour brushes.
void Start(int width, int height)
{
    HeadlessOptions screen;
    screen.screenWidth = 2000;
    screen.screenHeight = 1200;
    SetHost(HeadlessStart(screen));
    KernelStartup("/tmp/morvane-bench/morvane", "/tmp");
    EmptyImageSlot(&WorkImage);
    CreateBlankImage();
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterEditWindowClasses("BenchMain", SampleProc, "BenchSample");
    }
    if (MainWindow) DestroyWindow(MainWindow);
    MainWindow = CreateWindow("BenchMain", "Morvane", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
        KernelProgramInstance(), nullptr);
    RECT client;
    GetClientRect(MainWindow, &client);
    LayoutMetrics.BorderX = LayoutMetrics.BorderY = 1;
    ComputeLayout(&LayoutMetrics, client.right, client.bottom);
    ChildPlace e = ChildRect(LayoutMetrics, CHILD_EDIT), s = ChildRect(LayoutMetrics, CHILD_SAMPLE);
    EditWindow = CreateWindow("OrvEdit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, e.x, e.y, e.width, e.height, MainWindow,
        nullptr, KernelProgramInstance(), nullptr);
    SampleWindow = CreateWindow("BenchSample", "", WS_CHILD | WS_VISIBLE | WS_BORDER, s.x, s.y, s.width, s.height,
        MainWindow, nullptr, KernelProgramInstance(), nullptr);
    ToolTable[2].flags = TF_SELECTED | TF_LINEWIDTH | TF_WIDTHCURSOR;
    ToolTable[14].flags = ToolTable[10].flags = TF_LINEWIDTH;
    EditorState.LeftBrush = CreateSolidBrush(ColorTable[0]);
    EditorState.RightBrush = CreateSolidBrush(ColorTable[15]);
    EditorState.ScreenBrush = CreateSolidBrush(ColorTable[7]);
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    HeadlessRunUntilIdle();
}

void Use(int tool)
{
    EditorState.CurrentTool = (SHORT)tool;
    EditorState.SelectedSlot = (SHORT)(tool - IDT_LINE);
}

POINT ScreenOfCell(int cx, int cy)
{
    int cell = LayoutMetrics.CellSize;
    POINT p{cx * cell + cell / 2, cy * cell + cell / 2};
    ClientToScreen(EditWindow, &p);
    return p;
}

}  // namespace

// Each move goes to another cell, so that every one paints: the host's event, the message,
// the image, the sample, the grid, and the present.
static void BM_PencilMove400x350(benchmark::State& state)
{
    Start(400, 350);
    Use(IDT_PENCIL);
    EditorState.LineWidth = (SHORT)state.range(0);
    POINT start = ScreenOfCell(16, 16);
    HeadlessMoveMouse(start.x, start.y);
    HeadlessPressButton(HostLeft);
    HeadlessRunUntilIdle();
    int presents = HeadlessPresentCount(), i = 0;
    for (auto _ : state) {
        POINT p = ScreenOfCell(4 + i % 24, 4 + (i / 24) % 24);
        ++i;
        HeadlessMoveMouse(p.x, p.y);
        HeadlessRunUntilIdle();
    }
    HeadlessReleaseButton(HostLeft);
    HeadlessRunUntilIdle();
    state.SetLabel(std::to_string((double)(HeadlessPresentCount() - presents) / (double)i) + " presents per move");
}
BENCHMARK(BM_PencilMove400x350)->Arg(0)->Arg(2);

// A move of the drag: the old preview erased and the new one drawn on the edit window.
static void BM_RubberBandMove(benchmark::State& state)
{
    Start(400, 350);
    Use((int)state.range(0));
    int cell = LayoutMetrics.CellSize;
    RubberBandStart(EditWindow, MK_LBUTTON, 3 * cell, 3 * cell, 1);
    int i = 0;
    for (auto _ : state) {
        int c = 20 + i++ % 10;
        RubberBandTrack(EditWindow, MK_LBUTTON, c * cell + 1, (c - 4) * cell + 2);
    }
    RubberBandFinish(EditWindow, 0, 0, 0, 2);  // another button: the drag stays, nothing commits
    EditorState.DragButton = 0;
}
BENCHMARK(BM_RubberBandMove)->Arg(IDT_SQUARE)->Arg(IDT_LINE)->Arg(IDT_CIRCLE)->Arg(IDT_FRNDSQU);

// The commit of a large figure: coverage pass and the image's pixels.
static void BM_CommitShape(benchmark::State& state)
{
    Start(400, 350);
    Use((int)state.range(0));
    EditorState.LineWidth = 2;
    int cell = LayoutMetrics.CellSize;
    SHORT band[4] = {(SHORT)(2 * cell), (SHORT)(1 * cell), (SHORT)(30 * cell), (SHORT)(29 * cell)};
    ShapeDrawer drawer = state.range(0) == IDT_CIRCLE ? DrawEllipseShape
                         : state.range(0) == IDT_LINE ? DrawLineShape
                                                      : DrawRectShape;
    int i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) EditorState.RubberBand[k] = band[k];
        CommitShape(i++ & 15, state.range(0) == IDT_FSQUARE, drawer);
    }
    HeadlessRunUntilIdle();
}
BENCHMARK(BM_CommitShape)->Arg(IDT_LINE)->Arg(IDT_SQUARE)->Arg(IDT_FSQUARE)->Arg(IDT_CIRCLE);

// The whole grid painted at the largest cell size a 1920 x 1080 window gives.
static void BM_GridRepaint1920x1080(benchmark::State& state)
{
    Start(1920, 1080);
    for (auto _ : state) {
        InvalidateRect(EditWindow, nullptr, FALSE);
        UpdateWindow(EditWindow);
        HeadlessRunUntilIdle();  // and presented
    }
    // A label, not a counter: the CSV report wants the same counters in every run.
    state.SetLabel("cell size " + std::to_string(LayoutMetrics.CellSize));
}
BENCHMARK(BM_GridRepaint1920x1080);
