// The editor on the headless host, in process: from the start of WinMain's steps to the
// first idle (every window shown and painted), and a whole repaint of the main window with
// all of its children at 400 x 350 and at 1920 x 1080.
// Budgets: first idle under 10 ms; repaints under 0.5 ms and 5 ms.
#include "app/frame.h"
#include "app/startup.h"
#include "harness/run_until_idle.h"
#include "image/image.h"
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

// The program file lies in a folder of its own with its help file beside it.
struct ProgramFolder {
    fs::path folder;
    ProgramFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "morvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            folder = pattern;
            std::ofstream(folder / "morvane") << "";
            fs::copy_file(fs::path(MORVANE_SOURCE_DIR) / "resources" / "morvanik.hlp", folder / "morvanik.hlp");
        }
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

void FreshHost(const ProgramFolder& program, int width, int height)
{
    HeadlessOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    SetHost(HeadlessStart(options));
    UserReset();
    KernelStartup((program.folder / "morvane").c_str(), program.folder.c_str());
    MainWindow = EditWindow = SampleWindow = ScreenWindow = nullptr;
    ResetProgram();
}

// WinMain's steps up to its message loop, and the loop's first idle.
bool StartEditor()
{
    AppInstance = KernelProgramInstance();
    AddProgramResources(AppInstance);
    if (!RegisterClasses(AppInstance) || !InitInstance(AppInstance)) return false;
    DiscardEarlyMouseMessages();
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    UpdateWindow(MainWindow);
    HeadlessRunUntilIdle();
    return true;
}

void StopEditor()
{
    DestroyWindow(MainWindow);
    MainWindow = nullptr;
    EmptyImageSlot(&WorkImage);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}

void StartToFirstIdle(benchmark::State& state)
{
    ProgramFolder program;
    for (auto _ : state) {
        state.PauseTiming();
        FreshHost(program, 1024, 768);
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
    ProgramFolder program;
    FreshHost(program, width, height);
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
