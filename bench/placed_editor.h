// The editor a canvas benchmark measures: started as WinMain starts it, on a host and USER
// the caller has just started, in a program folder of the benchmark program's own, then its
// main window placed as a user would drag it to the place and size measured.
#pragma once

#include "harness/editor_start.h"

// False when the editor did not start, or its queue did not run dry after the move.
inline bool StartPlacedEditor(int x, int y, int width, int height)
{
    static ProgramFolder program;
    ResetEditorRun(program.Program().c_str(), program.folder.c_str());
    AddEditorResources();
    if (!BeginEditor()) return false;
    ShowEditor();
    MoveWindow(MainWindow, x, y, width, height, TRUE);
    return HeadlessRunUntilIdle();
}
