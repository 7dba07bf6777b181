// Start-up: the window classes, the instance's windows and objects, and the message loop.
// WinMain (app/winmain.cpp) runs these steps in order.
#pragma once

#include "win/windows.h"

// Puts the program-wide records back as they are before WinMain runs: no image and no undo
// copy, the built-in palette, the editor state of the start (ResetEditorState) and the file
// dialog's defaults. For the tests, benchmarks and probes that start the program more than
// once in one process; the windows are theirs to forget.
void ResetProgram();
// The four window classes, made by the first instance only; FALSE when one fails.
BOOL RegisterClasses(HINSTANCE instance);
// The placement, the main window and its children, the blank image, the marquee pen, the
// buttons, the label font, the cursor-refresh hook and the help file's check. FALSE after
// the failing step's message (none for the main window); what was made is then freed.
BOOL InitInstance(HINSTANCE instance);
// Drops the mouse messages queued while the program started, so that early clicks reach
// none of its windows.
void DiscardEarlyMouseMessages();
// Opens the file named on the command line, if any; a name too long for the path buffers
// is refused with the reader's message.
void OpenStartFile(LPCSTR commandLine);
// Runs until the quit message and returns its exit code.
int RunMessageLoop(HINSTANCE instance);
