// The edit window's budgets on the headless host: a pencil move at 400 x 350 from the input
// event to the presented pixels, a rubber-band move (the preview erased and drawn again), a
// shape's commit, and the grid's whole repaint at the largest cell size of 1920 x 1080.
#include "bench/placed_editor.h"
#include "canvas/canvas.h"
#include "canvas/shapes.h"
#include "records/ids.h"
#include "records/layout.h"

#include <string>
#include <benchmark/benchmark.h>

namespace {

HostDriver Driver;

// The editor started on a screen of 2000 x 1200, its main window at the given outer size;
// the run before it stopped first. False when it did not start.
bool Start(int width, int height)
{
    StopEditor();
    StartHeadlessHost(&Driver, 2000, 1200);
    return StartPlacedEditor(0, 0, width, height);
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
    if (!Start(400, 350)) return state.SkipWithError("the editor did not start");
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
    if (!Start(400, 350)) return state.SkipWithError("the editor did not start");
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
    if (!Start(400, 350)) return state.SkipWithError("the editor did not start");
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
    if (!Start(1920, 1080)) return state.SkipWithError("the editor did not start");
    for (auto _ : state) {
        InvalidateRect(EditWindow, nullptr, FALSE);
        UpdateWindow(EditWindow);
        HeadlessRunUntilIdle();  // and presented
    }
    // A label, not a counter: the CSV report wants the same counters in every run.
    state.SetLabel("cell size " + std::to_string(LayoutMetrics.CellSize));
}
BENCHMARK(BM_GridRepaint1920x1080);
