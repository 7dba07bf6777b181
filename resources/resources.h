// The program's resources: menus, accelerators, dialog templates, bitmaps, cursors and the
// icon, as tables linked into the program and made known to USER at start-up.
#pragma once

#include "win/windows.h"

// Makes every resource of the program known for its instance; WinMain calls it first.
void AddProgramResources(HINSTANCE instance);

// Each group of resources, kept beside the windows that use it.
void AddFrameResources(HINSTANCE instance);       // OrvMenu, OrvAccel, orv_about, OrvIcon
void AddToolResources(HINSTANCE instance);        // the tool faces and the tools' cursors
void AddToolCursors(HINSTANCE instance);          // the tools' cursors alone
void AddFileDialogResources(HINSTANCE instance);  // FILE_SELECT
void AddClipboardResources(HINSTANCE instance);   // STRETCH_CLIP and the "box" cursor
