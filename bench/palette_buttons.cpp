// The palette and the toolbox on the headless host, in process: a click on a colour button,
// from the input event to the indicator's pixels presented, and a full redraw of the 35
// buttons of the toolbox and the palette.
// Budgets: each under 0.2 ms.
#include "app/frame.h"
#include "app/startup.h"
#include "harness/run_until_idle.h"
#include "image/image.h"
#include "palette/palette.h"
#include "palette/tools.h"
#include "records/layout.h"
#include "records/state.h"
#include "resources/resources.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The editor started as WinMain starts it, in a program folder of its own, and stopped.
struct Editor {
    fs::path folder;
    bool started = false;

    Editor()
    {
        std::string pattern = (fs::temp_directory_path() / "morvane-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder = pattern;
        std::ofstream(folder / "morvane") << "";
        std::ofstream(folder / "morvanik.hlp") << "@topic index Help\nText.\n";
        SetHost(HeadlessStart());
        UserReset();
        KernelStartup((folder / "morvane").c_str(), folder.c_str());
        MainWindow = EditWindow = SampleWindow = ScreenWindow = nullptr;
        ResetProgram();
        AppInstance = KernelProgramInstance();
        AddProgramResources(AppInstance);
        if (!RegisterClasses(AppInstance) || !InitInstance(AppInstance)) return;
        ShowWindow(MainWindow, SW_SHOWNORMAL);
        UpdateWindow(MainWindow);
        HeadlessRunUntilIdle();
        started = true;
    }
    ~Editor()
    {
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = nullptr;
        EmptyImageSlot(&WorkImage);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            ;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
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
