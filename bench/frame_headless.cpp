// The editor on the headless host, in process: from the start of WinMain's steps to the
// first idle (every window shown and painted), and a whole repaint of the main window with
// all of its children at 400 x 350 and at 1920 x 1080.
// Budgets: first idle under 10 ms; repaints under 0.5 ms and 5 ms.
#include "harness/editor_start.h"

#include <benchmark/benchmark.h>

namespace {

const std::filesystem::path kHelpFile = std::filesystem::path(MORVANE_SOURCE_DIR) / "resources" / "morvanik.hlp";

HostDriver Driver;

// The host, USER and the program's records made fresh, untimed: the start is timed from
// WinMain's first step.
void FreshRun(const ProgramFolder& program, int width, int height)
{
    StartHeadlessHost(&Driver, width, height);
    ResetEditorRun(program.Program().c_str(), program.folder.c_str());
}

// WinMain's steps up to its message loop, and the loop's first idle.
bool StartEditor()
{
    AddEditorResources();
    if (!BeginEditor()) return false;
    ShowEditor();
    return true;
}

void StartToFirstIdle(benchmark::State& state)
{
    ProgramFolder program(kHelpFile);
    for (auto _ : state) {
        state.PauseTiming();
        FreshRun(program, 1024, 768);
        state.ResumeTiming();
        if (!StartEditor()) {
            state.SkipWithError("the editor did not start");
            return;
        }
        state.PauseTiming();
        StopEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToFirstIdle)->Unit(benchmark::kMillisecond);

// The main window at its outer size, on a screen just large enough.
void WholeRepaint(benchmark::State& state)
{
    int width = (int)state.range(0), height = (int)state.range(1);
    ProgramFolder program(kHelpFile);
    FreshRun(program, width, height);
    if (!StartEditor()) {
        state.SkipWithError("the editor did not start");
        return;
    }
    MoveWindow(MainWindow, 0, 0, width, height, TRUE);
    HeadlessRunUntilIdle();
    for (auto _ : state) {
        InvalidateRect(MainWindow, nullptr, TRUE);
        HeadlessRunUntilIdle();
    }
    StopEditor();
}
BENCHMARK(WholeRepaint)->Args({400, 350})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace
