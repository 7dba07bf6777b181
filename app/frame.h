// The program's frame: the main window procedure, the command dispatcher, the line width
// and the About box.
#pragma once

#include "win/windows.h"

// The main window procedure: routes every message of the main window.
LRESULT CALLBACK APPWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs one command of the menu bar, the accelerators or a command button.
void DispatchCommand(HWND mainWindow, int command);
// Moves the Options menu's check mark to commandId (273..275) and sets LineWidth to width.
void SetLineWidth(int commandId, int width);
// The program's version, shown in the About box and by --version; the build sets it from
// the project's one version (CMakeLists.txt).
constexpr float ProgramVersion = MORVANE_VERSION_NUMBER;
// The About box's dialog procedure.
BOOL CALLBACK APPABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
