// The editor started in process as WinMain starts it, for tests, benchmarks and probes that
// start it more than once in one process, in steps that each may time or act between: a
// fresh host and USER, the program's records as before WinMain, its resources,
// RegisterClasses and InitInstance, the window shown; and the stop that frees the run.
#pragma once

#include "app/startup.h"
#include "harness/run_until_idle.h"
#include "image/image.h"
#include "palette/tools.h"
#include "records/state.h"
#include "resources/resources.h"
#include "win/host/headless/headless.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

// A temporary folder of its own holding the program file and its help file (a copy of the
// file named, or a one-topic help file), removed with everything in it at the end.
struct ProgramFolder {
    std::filesystem::path folder;  // empty when none could be made

    explicit ProgramFolder(const std::filesystem::path& helpSource = {})
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvane-program-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder = pattern;
        std::ofstream(folder / "morvane") << "";
        std::error_code ignored;
        if (helpSource.empty() || !std::filesystem::copy_file(helpSource, folder / "morvanik.hlp", ignored))
            std::ofstream(folder / "morvanik.hlp") << "@topic index Help\nText.\n";
    }
    ~ProgramFolder()
    {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string Program() const { return (folder / "morvane").string(); }
};

// The host given, already started (the X11 host, once for a process), and a fresh USER on it.
inline void StartUserOn(const HostDriver* host)
{
    SetHost(host);
    UserReset();
}

// A fresh headless host with a screen of that size, run through the copy of its driver
// given (whose hooks the caller may then replace), and a fresh USER.
inline void StartHeadlessHost(HostDriver* driver, int screenWidth, int screenHeight)
{
    HeadlessOptions options;
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    *driver = *HeadlessStart(options);
    StartUserOn(driver);
}

// The program-wide records as they are before WinMain: no windows, the tool table empty,
// no pointer-refresh hook, and what ResetProgram puts back.
inline void ResetEditorRecords()
{
    MainWindow = EditWindow = SampleWindow = ScreenWindow = nullptr;
    ResetProgram();
    for (ToolSlot& slot : ToolTable) slot = ToolSlot{};
    CursorRefreshHook = [] {};
}

// The KERNEL started for the program file in its start folder, and the records as before
// WinMain.
inline void ResetEditorRun(const char* programFile, const char* startFolder)
{
    KernelStartup(programFile, startFolder);
    ResetEditorRecords();
}

// WinMain's first step: the program's resources made known for its instance.
inline void AddEditorResources()
{
    AppInstance = KernelProgramInstance();
    AddProgramResources(AppInstance);
}

// The first instance's classes and the instance's windows and objects.
inline BOOL BeginEditor() { return RegisterClasses(AppInstance) && InitInstance(AppInstance); }

// WinMain's steps after InitInstance up to its message loop, and the loop's first idle:
// every window shown and painted.
inline void ShowEditor(int showCommand = SW_SHOWNORMAL)
{
    DiscardEarlyMouseMessages();
    ShowWindow(MainWindow, showCommand);
    UpdateWindow(MainWindow);
    HeadlessRunUntilIdle();
}

// The main window destroyed (which frees the objects of the run), the image freed and the
// queue emptied of what the end posted.
inline void StopEditor()
{
    if (MainWindow) DestroyWindow(MainWindow);
    MainWindow = nullptr;
    EmptyImageSlot(&WorkImage);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ;
}
