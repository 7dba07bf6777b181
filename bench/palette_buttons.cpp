// The palette and the toolbox on the headless host, in process: a click on a colour button,
// from the input event to the indicator's pixels presented, and a full redraw of the 35
// buttons of the toolbox and the palette.
// Budgets: each under 0.2 ms.
#include "harness/editor_start.h"
#include "palette/palette.h"
#include "records/layout.h"

#include <benchmark/benchmark.h>

namespace {

// The editor started as WinMain starts it, in a program folder of its own, and stopped.
struct Editor {
    ProgramFolder program;
    HostDriver driver;
    bool started = false;

    Editor()
    {
        if (program.folder.empty()) return;
        StartHeadlessHost(&driver, 1024, 768);
        ResetEditorRun(program.Program().c_str(), program.folder.c_str());
        AddEditorResources();
        if (!BeginEditor()) return;
        ShowEditor();
        started = true;
    }
    ~Editor() { StopEditor(); }
};

POINT CentreOf(int child)
{
    ChildPlace r = ChildRect(LayoutMetrics, child);
    POINT p{r.x + r.width / 2, r.y + r.height / 2};
    ClientToScreen(MainWindow, &p);
    return p;
}

// Two colour buttons in turn, so that every click changes the left colour.
void ColorButtonClick(benchmark::State& state)
{
    Editor editor;
    if (!editor.started) {
        state.SkipWithError("the editor did not start");
        return;
    }
    POINT red = CentreOf(CHILD_COLOR0 + 9), blue = CentreOf(CHILD_COLOR0 + 12);
    bool toRed = true;
    for (auto _ : state) {
        POINT p = toRed ? red : blue;
        HeadlessClick(p.x, p.y);
        HeadlessRunUntilIdle();
        toRed = !toRed;
    }
    if (EditorState.LeftColor != 9 && EditorState.LeftColor != 12) state.SkipWithError("the clicks chose no colour");
}
BENCHMARK(ColorButtonClick)->Unit(benchmark::kMicrosecond);

// Every button of the toolbox and the palette asked to redraw, and the redraw presented.
void ToolboxAndPaletteRedraw(benchmark::State& state)
{
    Editor editor;
    if (!editor.started) {
        state.SkipWithError("the editor did not start");
        return;
    }
    int presented = HeadlessPresentCount();
    for (auto _ : state) {
        for (HWND indicator : {LeftIndicator, RightIndicator, ScreenIndicator})
            InvalidateRect(indicator, nullptr, FALSE);
        for (HWND button : ColorButtons) InvalidateRect(button, nullptr, FALSE);
        for (const ToolSlot& slot : ToolTable) InvalidateRect(slot.window, nullptr, FALSE);
        HeadlessRunUntilIdle();
    }
    if (HeadlessPresentCount() == presented) state.SkipWithError("nothing was presented");
}
BENCHMARK(ToolboxAndPaletteRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
